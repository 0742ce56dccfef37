// The page recovers from what a child's day does to it: hidden and shown before the first tap
// (the browser still holds the sound back), the network lost just as the levels begin to
// stream, and the phone turned while a finger is down. After each the game must go on
// drawing, answer taps, and say nothing alarming on the console.
//
//   node --test web/test/recovery.test.mjs     (web/check builds the page first)
// Environment: NINEPIECE_WEB_PAGE  the test page's folder (default build-web/page/page-test)
//              CHROMIUM            the browser (default: chromium on PATH)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../server.mjs';
import {
  LAUNCH_ARGS, VIEWPORT, browserAudioRule, findChromium, setPageHidden, shotDir, testPageDir as pageDir,
  waitForFirstFrame,
} from './browser.mjs';
import { Child, settled } from './child.mjs';

let server;
let browser;

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  server = await startServer(pageDir, 0);
  browser = await chromium.launch({ executablePath: findChromium(), args: LAUNCH_ARGS });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh phone under the browser's gesture rule that has seen the page's first frame; `body`
// gets the context, the page, a child's hands on it and the console's lines so far.
async function onPhone(body, { beforeLoad } = {}) {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  try {
    await context.addInitScript(browserAudioRule);
    if (beforeLoad) await beforeLoad(context);
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForFirstFrame(page);
    await body({ context, page, child: new Child(page, await context.newCDPSession(page)), lines });
  } finally {
    // A page stuck in its script may never let its context close: the browser's own close
    // (after the last test) ends it then.
    await Promise.race([context.close(), new Promise((resolve) => setTimeout(resolve, 5000).unref())]);
  }
}

// What `work` gives, or a failure when the page stops answering within `ms` (a main thread
// stuck in JavaScript never gets to the question).
async function answered(work, ms, what) {
  let timer;
  const stuck = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`the page stopped answering ${what}`)), ms);
  });
  try {
    return await Promise.race([work, stuck]);
  } finally {
    clearTimeout(timer);
  }
}

// How many animation frames the page draws in `ms`.
function framesIn(page, ms) {
  return answered(page.evaluate((ms) => new Promise((resolve) => {
    let frames = 0;
    const until = performance.now() + ms;
    const next = () => {
      frames += 1;
      if (performance.now() < until) requestAnimationFrame(next);
      else resolve(frames);
    };
    requestAnimationFrame(next);
  }), ms), ms + 4000, 'while it should be drawing');
}

test('hidden and shown before the first tap, the page goes on drawing and sounds at the first tap', () =>
  onPhone(async ({ page, child, lines }) => {
    await answered(setPageHidden(page, true), 4000, 'when hidden');
    await answered(setPageHidden(page, false), 4000, 'when shown');
    const frames = await framesIn(page, 1000);
    assert.ok(frames > 10, `${frames} frames in a second after the page came back`);
    const before = await child.waitFor('the title', settled('title'));
    assert.equal(before.audio.mixedFrames, 0, 'no sound before the first gesture');

    await child.tap({ x: before.title.play.at.x, y: before.title.play.at.y - 200 });
    await child.waitFor('sound reaching the speakers', (s) => s.audio.audibleFrames > 4096, 5000);
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
    const after = await child.state();
    assert.ok(after.frames > before.frames, 'the game loop runs');
    assert.deepEqual(lines.filter((l) => l.startsWith('pageerror')), []);
  }));

test('the network lost as the levels begin to stream: back again (a busy server refusing one twice), they stream, the worker comes, level 1 opens', async () => {
  // The level packages fail from the first one on, as if the network went just as they begin
  // (after the level selection's and the shared package): the browser goes offline then.
  let down = true;
  let busy = 2;  // and once it is back, the server turns level 3's data away twice, the browser online
  const failed = [];
  let wentOffline = null;
  await onPhone(async ({ context, page, child, lines }) => {
    let s = await child.waitFor('the title', settled('title'));
    await child.tap(s.title.play.at);
    s = await child.waitFor('level selection', settled('levels'));
    const normal = s.levels.thumbnails[0].scale;
    await child.tap(s.levels.thumbnails[0].at);
    await page.waitForTimeout(2000);  // longer than the press and the fade into a level
    s = await child.state();
    assert.ok(settled('levels')(s), 'level 1 waits for its pictures');
    assert.ok(s.levels.thumbnails[0].scale > normal * 1.05, `the tapped level shows it waits (scale ${s.levels.thumbnails[0].scale}, normally ${normal})`);
    assert.ok(failed.length > 0, 'a level package was asked for and failed');
    await page.screenshot({ path: path.join(shotDir, 'level-waits-for-network.png') });

    await wentOffline;
    down = false;
    await context.setOffline(false);
    s = await child.waitFor('level 1', (x) => settled('play')(x) && x.play.level === 1, 10000);
    assert.ok(s.play.pieces.every((p) => p.small.visible), 'level 1 has its pieces');
    await page.waitForFunction(() => Module.levelsStreamed === true, null, { timeout: 20000 });
    assert.equal(busy, 0, 'level 3 was asked for again after each refusal');
    const worker = await page.evaluate(async () => (await navigator.serviceWorker.ready).active.scriptURL);
    assert.ok(worker.endsWith('/sw.js'), worker);
    const missing = lines.filter((l) => l.includes('missing or broken asset') || l.startsWith('pageerror'));
    assert.deepEqual(missing, []);
  }, {
    beforeLoad: (context) => context.route('**/level-*', (route) => {
      if (down) {
        failed.push(route.request().url());
        wentOffline = wentOffline || context.setOffline(true);
        return route.abort('internetdisconnected');
      }
      if (/level-3\.data$/.test(route.request().url()) && busy > 0) {
        busy -= 1;
        return route.fulfill({ status: 503, body: 'busy' });
      }
      return route.continue();
    }),
  });
});

test('turned while fingers are down, the page takes every touch without trying to cancel one it cannot', () =>
  onPhone(async ({ page, child, lines }) => {
    // What became of each touch event on the canvas: could it be cancelled, and was it.
    await page.evaluate(() => {
      window.touchLog = [];
      const canvas = document.getElementById('canvas');
      for (const type of ['touchstart', 'touchmove', 'touchend']) {
        canvas.addEventListener(type, (e) => window.touchLog.push([type, e.cancelable, e.defaultPrevented]));
      }
    });
    const landscape = { width: VIEWPORT.height, height: VIEWPORT.width };
    const fingers = (...points) => child.cdp.send('Input.dispatchTouchEvent', {
      type: points.length ? 'touchStart' : 'touchEnd',
      touchPoints: points.map(([x, y], i) => ({ x, y, id: i + 1 })),
    });
    await child.waitFor('the title', settled('title'));
    // A finger down on the sky of the title, the phone turned, the finger moved, a second one
    // down, both lifted.
    for (let turn = 0; turn < 6; turn++) {
      await fingers([100, 300]);
      await page.setViewportSize(turn % 2 ? VIEWPORT : landscape);
      await child.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 120, y: 310, id: 1 }] });
      await fingers([120, 310], [200, 200]);
      await fingers();
      await page.waitForTimeout(100);
    }
    await page.setViewportSize(VIEWPORT);
    await page.waitForTimeout(300);

    const complaints = lines.filter((l) => /Ignored attempt to cancel/.test(l));
    assert.deepEqual(complaints, [], 'no touch event was cancelled that could not be');
    const log = await page.evaluate(() => window.touchLog);
    assert.ok(log.some(([, cancelable]) => !cancelable), `some touches came while the page turned: ${JSON.stringify(log)}`);
    const kept = log.filter(([type, cancelable, prevented]) => type !== 'touchmove' && cancelable && !prevented);
    assert.deepEqual(kept, [], 'every touch start and end that could be cancelled was (no scrolling, zooming or mouse events)');

    // The game still answers a tap.
    const s = await child.waitFor('the title', settled('title'));
    await child.tap(s.title.play.at);
    await child.waitFor('level selection', settled('levels'));
  }));
