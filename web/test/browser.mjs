// What the browser tests share: the Chromium they drive, the flags that keep it quiet, the
// folders of the built pages, the phone they play on, the audio rule of a real browser, the
// test page's state hook and the page's visibility.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
// The test page (the game plus its state hook) and, beside it, the page as it is served.
export const testPageDir = process.env.NINEPIECE_WEB_PAGE || path.join(repo, 'build-web/page/page-test');
export const pageDir = path.join(path.dirname(testPageDir), 'page');
// The site folder made from a page for a real web host (page -> site, page-test -> site-test).
export const siteOf = (dir) => path.join(path.dirname(dir), path.basename(dir).replace(/^page/, 'site'));
export const shotDir = process.env.NINEPIECE_WEB_SHOTS || path.join(repo, 'build-web/screens');

// A 9:16 phone, 432 x 768 CSS pixels at one device pixel each (headless Chromium draws WebGL
// in software: more pixels make every frame, and so every touch of the test, slower).
export const VIEWPORT = { width: 432, height: 768 };
export const LAUNCH_ARGS = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic'];

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// The state hook of the test page, as an object.
export async function gameState(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('ninepiece_test_state', 'string', [], [])));
}

export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && Module.firstFrameAt !== undefined, null, { timeout });
  return page.evaluate(() => Module.firstFrameAt);
}

// Headless Chromium lets an AudioContext run before any gesture. A real browser does not:
// a context starts suspended and resume() works only once the player has touched, clicked
// or typed. This puts the page's AudioContext under that rule, so the test sees what a
// player sees. (The page's own navigator.userActivation is no guide here: the test's
// evaluate calls count as gestures.) Runs in the page, before its scripts.
export function browserAudioRule() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  let gestured = false;
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerdown']) {
    window.addEventListener(type, (e) => { if (e.isTrusted) gestured = true; }, true);
  }
  class GestureGatedAudioContext extends Real {
    constructor(...args) {
      super(...args);
      if (!gestured) super.suspend();
    }
    resume() {
      return gestured ? super.resume() : Promise.resolve();
    }
  }
  window.AudioContext = GestureGatedAudioContext;
  window.webkitAudioContext = GestureGatedAudioContext;
}

// The state once `predicate` holds for it; fails the test after `timeoutMs`.
export async function waitForState(page, description, predicate, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await gameState(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(50);
  }
  assert.fail(`timed out waiting for ${description}; last state: ${JSON.stringify(last).slice(0, 600)}`);
}

// Headless Chromium keeps every page visible; the page is told what a browser tells it when
// the player switches tabs or locks the phone. Each entry of `flips` hides (true) or shows
// (false) the page, all within one task of the page, so a hide and a show may come back to back.
export async function setPageHidden(page, ...flips) {
  await page.evaluate((all) => {
    for (const h of all) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }
  }, flips);
}

// A point of the hook (CSS pixels on the canvas) as a page point.
export async function onPage(page, at) {
  const o = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  return { x: o.x + at.x, y: o.y + at.y };
}
