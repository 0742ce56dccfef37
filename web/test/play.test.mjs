// Plays the browser build in headless Chromium the way a child does, with touches: the title
// (its music must begin with the first tap), Play, level 1, the nine pieces dragged to their
// places (one of them dropped wrong first), the level-complete popup, next to level 2, a
// piece dragged with the mouse there; and a hidden page stops the clock.
//
//   node --test web/test/play.test.mjs     (web/check builds the page first)
// Environment: NINEPIECE_WEB_PAGE  the test page's folder (default build-web/page/page-test)
//              NINEPIECE_WEB_SHOTS where the screenshots go (default build-web/screens)
//              CHROMIUM            the browser (default: chromium on PATH)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../server.mjs';
import {
  LAUNCH_ARGS, VIEWPORT, browserAudioRule, findChromium, gameState, setPageHidden, shotDir, testPageDir as pageDir,
  waitForFirstFrame,
} from './browser.mjs';
import { Child, settled } from './child.mjs';

let server;
let browser;
let page;
let child;
const consoleLines = [];
let failedEarlier = false;

const state = () => child.state();
const waitFor = (description, predicate, timeoutMs) => child.waitFor(description, predicate, timeoutMs);
const onPage = (at) => child.onPage(at);
const tap = (at) => child.tap(at);
const dragWithTouch = (from, to) => child.drag(from, to);

async function canvasBox(p) {
  return p.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, left: r.left, pixels: [c.width, c.height] };
  });
}

async function dragWithMouse(from, to, steps = 8) {
  const a = await onPage(from);
  const b = await onPage(to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await page.mouse.move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + (i < steps ? 10 : 0));
    await page.waitForTimeout(35);
  }
  await page.mouse.up();
}

async function shoot(name) {
  await page.waitForTimeout(120);  // let a frame with the latest state reach the screen
  await page.screenshot({ path: path.join(shotDir, name) });
}

const touchEndLines = () => consoleLines.filter((l) => l.includes('x==>')).length;

// Each step builds on the one before; after a failure the rest are skipped, not piled up.
function step(name, body) {
  test(name, async (t) => {
    if (failedEarlier) {
      t.skip('an earlier step failed');
      return;
    }
    try {
      await body();
    } catch (error) {
      failedEarlier = true;
      await page?.screenshot({ path: path.join(shotDir, 'failure.png') }).catch(() => {});
      throw error;
    }
  });
}

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  server = await startServer(pageDir, 0);
  browser = await chromium.launch({ executablePath: findChromium(), args: LAUNCH_ARGS });
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await context.addInitScript(browserAudioRule);
  page = await context.newPage();
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
  child = new Child(page, await context.newCDPSession(page));
});

after(async () => {
  await browser?.close();
  server?.close();
});

step('the page loads and draws the title filling the portrait viewport', async () => {
  const response = await page.goto(`http://127.0.0.1:${server.address().port}/`);
  assert.equal(response.status(), 200, `the test page in ${pageDir}`);
  const firstFrame = await waitForFirstFrame(page);
  console.log(`# page load to first frame: ${firstFrame.toFixed(0)} ms`);
  const s = await waitFor('the title', settled('title'));
  // 432 x 768: the fixed-height fit sees 576 x 1024 points.
  assert.deepEqual(s.visible, { w: 576, h: 1024 });
  assert.deepEqual(await canvasBox(page), { w: 432, h: 768, left: 0, pixels: [432, 768] });
  assert.ok(consoleLines.every((l) => !l.startsWith('pageerror')), consoleLines.join('\n'));
  await shoot('01-title.png');
});

step('the title music is silent until the first tap, then plays', async () => {
  await page.waitForTimeout(400);
  let s = await state();
  assert.equal(s.audio.musicPlaying, true, 'the title started its music');
  assert.equal(s.audio.mixedFrames, 0, 'no sound reaches the speakers before a gesture');
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');

  // The first tap lands beside the Play button: the title stays, the sound begins. The touch
  // is seen once, though SDL also makes a mouse click of it.
  const play = s.title.play.at;
  const before = touchEndLines();
  await tap({ x: play.x, y: play.y - 200 });
  s = await waitFor('music reaching the speakers', (x) => x.audio.audibleFrames > 4096, 5000);
  assert.equal(touchEndLines() - before, 1, consoleLines.slice(-5).join('\n'));
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
  assert.equal(s.scene, 'title');
  assert.ok(s.audio.peak > 1000, `the music is audible (peak ${s.audio.peak})`);
  assert.ok(s.audio.limiterFrames >= s.audio.audibleFrames,
    `the sound goes out through the limiter (${s.audio.limiterFrames} of ${s.audio.mixedFrames} frames)`);
});

step('Play leads to level selection', async () => {
  const s = await state();
  await tap(s.title.play.at);
  const levels = await waitFor('level selection', settled('levels'));
  assert.equal(levels.levels.page, 1);
  await shoot('02-levels.png');
});

step('the first thumbnail starts level 1', async () => {
  const s = await state();
  assert.equal(s.levels.thumbnails[0].visible, true);
  await tap(s.levels.thumbnails[0].at);
  const play = await waitFor('level 1', settled('play'));
  assert.equal(play.play.level, 1);
  assert.equal(play.play.popup, null);
  assert.ok(play.play.pieces.every((p) => !p.placed && p.small.visible));
  await shoot('03-level1.png');
});

step('a hidden page stops the clock and the music; visible again, both go on', async () => {
  // Wait for a clock tick to pass, so that none is due right at the moment of hiding.
  const start = await state();
  const ticked = await waitFor('a clock tick', (x) => x.play.timeLeft < start.play.timeLeft, 2500);
  await setPageHidden(page, true);
  const hidden = await state();
  assert.equal(hidden.background, true);
  assert.equal(hidden.animating, false, 'the frame loop is stopped');
  assert.equal(hidden.audio.musicPaused, true, 'the music is paused');
  await page.waitForTimeout(2500);
  const stillHidden = await state();
  assert.equal(stillHidden.play.timeLeft, hidden.play.timeLeft, 'no clock tick while hidden');
  assert.equal(stillHidden.play.clock, hidden.play.clock);
  assert.equal(stillHidden.gameSeconds, hidden.gameSeconds, 'no game time passes while hidden');

  const shownAt = Date.now();
  await setPageHidden(page, false);
  const back = await waitFor('frames again', (x) => x.frames > stillHidden.frames + 5);
  const sinceShown = (Date.now() - shownAt) / 1000;
  assert.equal(back.animating, true);
  assert.equal(back.audio.musicPaused, false, 'the music goes on');
  // The 2.5 s away are not counted: game time runs on only from the return.
  const gained = back.gameSeconds - hidden.gameSeconds;
  assert.ok(gained <= sinceShown + 0.1, `game time went on by ${gained} s in ${sinceShown} s since the return`);
  assert.ok(back.play.timeLeft >= ticked.play.timeLeft - 1, `clock ${ticked.play.clock} -> ${back.play.clock}`);
});

step('the nine pieces dragged to their places, one dropped wrong first', async () => {
  let s = await state();
  // Piece 5 let go on piece 1's place goes home to its tray slot.
  const five = s.play.pieces[4];
  await dragWithTouch(five.small.at, s.play.pieces[0].target.at);
  s = await waitFor('piece 5 back in the tray', (x) => {
    const p = x.play.pieces[4];
    return !p.placed && Math.abs(p.small.at.x - p.tray.x) < 1 && Math.abs(p.small.at.y - p.tray.y) < 1;
  }, 3000);

  for (let n = 1; n <= 9; n++) {
    const piece = s.play.pieces[n - 1];
    await dragWithTouch(piece.small.at, piece.target.at);
    s = await waitFor(`piece ${n} placed`, (x) => x.play.pieces[n - 1].placed, 3000);
    const placed = s.play.pieces[n - 1];
    assert.equal(placed.big.visible, true, `piece ${n}'s big part shows on the board`);
    assert.ok(s.play.pieces.filter((p) => p.placed).length === n, `pieces 1..${n} placed, no others`);
    if (n === 5) await shoot('04-level1-half.png');
  }
});

step('the level-complete popup opens and pauses the board', async () => {
  const s = await waitFor('the level-complete popup', (x) => x.play.popup !== null, 3000);
  assert.equal(s.play.popup.title, 'level-complete.png');
  assert.equal(s.play.boardInputPaused, true);
  assert.ok(s.play.timeLeft > 0, 'done before time was up');
  await shoot('05-level-complete.png');
});

step('next leads to level 2, where the mouse drags a piece home', async () => {
  let s = await state();
  await tap(s.play.popup.button.at);
  s = await waitFor('level 2', (x) => settled('play')(x) && x.play.level === 2 && x.play.popup === null);
  assert.ok(s.play.pieces.every((p) => !p.placed));
  await shoot('06-level2.png');
  const one = s.play.pieces[0];
  await dragWithMouse(one.small.at, one.target.at);
  s = await waitFor('piece 1 of level 2 placed with the mouse', (x) => x.play.pieces[0].placed, 3000);
  assert.ok(consoleLines.every((l) => !l.startsWith('pageerror')), consoleLines.join('\n'));
  await shoot('07-level2-mouse.png');
});

step('the Back key (Escape) leads from play to level selection', async () => {
  await page.keyboard.press('Escape');
  const s = await waitFor('level selection', settled('levels'));
  assert.equal(s.levels.page, 1);
  assert.ok(consoleLines.every((l) => !l.startsWith('pageerror')), consoleLines.join('\n'));
});

test('the canvas fills the viewport in portrait, at the device\'s pixel density', async (t) => {
  const cases = [
    // viewport, pixel ratio -> canvas (CSS), drawing buffer, design points seen
    { name: 'phone 9:16 at 3x', viewport: { width: 360, height: 640 }, dpr: 3,
      canvas: { w: 360, h: 640, left: 0 }, pixels: [1080, 1920], visible: { w: 576, h: 1024 } },
    { name: 'tablet 3:4', viewport: { width: 768, height: 1024 }, dpr: 1,
      canvas: { w: 768, h: 1024, left: 0 }, pixels: [768, 1024], visible: { w: 768, h: 1024 } },
    // A landscape window shows the game at most as wide as a 3:4 tablet, centred.
    { name: 'landscape desktop', viewport: { width: 1280, height: 720 }, dpr: 1,
      canvas: { w: 540, h: 720, left: 370 }, pixels: [540, 720], visible: { w: 768, h: 1024 } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await browser.newContext({ viewport: c.viewport, deviceScaleFactor: c.dpr });
      try {
        const p = await context.newPage();
        const response = await p.goto(`http://127.0.0.1:${server.address().port}/`);
        assert.equal(response.status(), 200, `the test page in ${pageDir}`);
        await waitForFirstFrame(p);
        const s = await gameState(p);
        assert.deepEqual(s.visible, c.visible);
        const box = await canvasBox(p);
        assert.deepEqual({ w: box.w, h: box.h, left: box.left }, c.canvas);
        assert.deepEqual(box.pixels, c.pixels);
      } finally {
        await context.close();
      }
    });
  }
});

test('a parent\'s start address: ?no-clock plays without the clock, ?kiosk goes fullscreen at a tap', async () => {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  try {
    const p = await context.newPage();
    const errors = [];
    p.on('pageerror', (e) => errors.push(e.message));
    const response = await p.goto(`http://127.0.0.1:${server.address().port}/?no-clock&kiosk`);
    assert.equal(response.status(), 200, `the test page in ${pageDir}`);
    await waitForFirstFrame(p);
    const fullscreen = () => p.evaluate(() => document.fullscreenElement !== null);
    assert.equal(await fullscreen(), false, 'nothing goes fullscreen before a tap');
    const kid = new Child(p, await context.newCDPSession(p));
    await kid.openLevelOne();
    assert.equal(await fullscreen(), true, 'a tap in kiosk mode made the page fullscreen');
    const s = await kid.state();
    assert.equal(s.play.clock, '', 'no clock is shown');
    await p.waitForTimeout(2500);
    const later = await kid.state();
    assert.equal(later.play.timeLeft, s.play.timeLeft, 'nothing counts down');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('without WebGL the page still shows the title, drawn in software', async () => {
  const noGl = await chromium.launch({ executablePath: findChromium(), args: [...LAUNCH_ARGS, '--disable-webgl', '--disable-3d-apis'] });
  try {
    const p = await noGl.newPage({ viewport: VIEWPORT });
    const lines = [];
    p.on('console', (m) => lines.push(m.text()));
    const response = await p.goto(`http://127.0.0.1:${server.address().port}/`);
    assert.equal(response.status(), 200, `the test page in ${pageDir}`);
    await waitForFirstFrame(p);
    const s = await gameState(p);
    assert.equal(s.scene, 'title');
    assert.ok(lines.some((l) => l.includes('no WebGL renderer')), lines.join('\n'));
    await p.screenshot({ path: path.join(shotDir, '08-title-software.png') });
  } finally {
    await noGl.close();
  }
});
