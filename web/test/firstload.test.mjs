// The first load as a phone on a slow network sees it (1.6 Mbit/s down, 150 ms latency): the
// time from the start of the navigation to the title's first frame, and the bytes the network
// carried until then. Reported, not judged: the run's load decides the figure. While it loads,
// the bar fills up and never goes back. The title waits for nothing but the code and its own
// package: what the rest of the game needs streams in behind it, and waits where it is needed.
//   node --test web/test/firstload.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { startServer } from '../server.mjs';
import path from 'node:path';
import {
  LAUNCH_ARGS, VIEWPORT, browserAudioRule, findChromium, pageDir, shotDir, testPageDir, waitForFirstFrame,
} from './browser.mjs';
import { Child, settled } from './child.mjs';

export const SLOW_NETWORK = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6 * 1000 * 1000) / 8,
  uploadThroughput: (750 * 1000) / 8,
};

let server;
let browser;

// When the page asked for each file, and when it was all there, by the page's clock.
function resourceTiming(page) {
  return page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
    .map((e) => [new URL(e.name).pathname.slice(1), { start: e.startTime, end: e.responseEnd }])));
}

before(async () => {
  server = await startServer(pageDir, 0);
  browser = await chromium.launch({ executablePath: findChromium(), args: LAUNCH_ARGS });
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the first load on a slow network reaches the title', async () => {
  const context = await browser.newContext({ viewport: { width: 432, height: 768 }, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', SLOW_NETWORK);
    const received = new Map();
    cdp.on('Network.responseReceived', (e) => received.set(e.requestId, { url: e.response.url, bytes: 0 }));
    cdp.on('Network.loadingFinished', (e) => {
      const r = received.get(e.requestId);
      if (r) r.bytes = e.encodedDataLength;
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const bar = [];
    let shot = false;
    while (!(await page.evaluate(() => Module.firstFrameAt !== undefined))) {
      const filled = await page.evaluate(() => parseFloat(document.getElementById('fill').style.width) || 0);
      if (filled !== bar[bar.length - 1]) bar.push(filled);
      if (!shot && filled > 40) {
        await page.screenshot({ path: path.join(shotDir, 'loading.png') });
        shot = true;
      }
      await page.waitForTimeout(250);
    }
    const firstFrame = await waitForFirstFrame(page);
    // The title's package and picture were asked for before the page itself had all come (the
    // loader script is a part of it), and the code before the package had come.
    const timing = await resourceTiming(page);
    const pageEnd = await page.evaluate(() => performance.getEntriesByType('navigation')[0].responseEnd);
    for (const file of ['index.data', 'mainscreen_bg_1.png']) {
      assert.ok(timing[file].start < pageEnd, `${file} asked for at once: ${pageEnd} ${JSON.stringify(timing)}`);
    }
    assert.ok(timing['index.wasm'].start < timing['index.data'].end, `the code asked for at once: ${JSON.stringify(timing)}`);
    const files = [...received.values()].filter((r) => r.bytes > 0);
    const bytes = files.reduce((sum, r) => sum + r.bytes, 0);
    const detail = files.map((r) => `${new URL(r.url).pathname} ${(r.bytes / 1024).toFixed(0)} KiB`).join(', ');
    console.log(`# slow network, first load to the title's first frame: ${(firstFrame / 1000).toFixed(1)} s,` +
      ` ${(bytes / 1024).toFixed(0)} KiB transferred (${detail})`);
    console.log(`# the loading bar went ${bar.map((b) => b.toFixed(0)).join(' ')} %`);
    assert.ok(bar.length >= 4, `the bar moved: ${bar.join(', ')}`);
    assert.deepEqual(bar, [...bar].sort((a, b) => a - b), 'the bar never goes back');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
  } finally {
    await context.close();
  }
});

test('the title needs only the page\'s own package; Play and the music wait for theirs', async () => {
  const testServer = await startServer(testPageDir, 0);
  const context = await browser.newContext({ viewport: VIEWPORT, hasTouch: true, isMobile: true });
  const held = new Map();  // package -> let it through
  try {
    await context.addInitScript(browserAudioRule);
    for (const name of ['menu', 'music']) {
      let release;
      const through = new Promise((resolve) => { release = resolve; });
      held.set(name, release);
      await context.route(`**/${name}.data`, async (route) => {
        await through;
        await route.continue();
      });
    }
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`http://127.0.0.1:${testServer.address().port}/`);
    const firstFrame = await waitForFirstFrame(page);
    const child = new Child(page, await context.newCDPSession(page));
    let s = await child.waitFor('the title', settled('title'));

    const timing = await resourceTiming(page);
    const early = Object.keys(timing).filter((f) => timing[f].start < firstFrame && /\.(data|js)$/.test(f));
    assert.deepEqual(early, ['index.data'], 'nothing streamed came before the first frame');

    // The first tap lets sound play, but the music is not there yet; Play waits for the
    // level selection's pictures.
    await child.tap({ x: s.title.play.at.x, y: s.title.play.at.y - 200 });
    await child.tap(s.title.play.at);
    await page.waitForTimeout(1500);  // longer than the fade
    s = await child.state();
    assert.ok(settled('title')(s), 'the title stays until the level selection can show');
    assert.equal(s.audio.musicPlaying, false, 'no music before its file');
    held.get('menu')();
    await child.waitFor('level selection', settled('levels'));
    held.get('music')();
    const tapped = (await child.state()).audio.audibleFrames;
    await child.waitFor('music reaching the speakers', (x) => x.audio.musicPlaying && x.audio.audibleFrames > tapped + 44100, 10000);
    assert.deepEqual(lines.filter((l) => l.includes('missing or broken asset')), []);
  } finally {
    for (const release of held.values()) release();
    await context.close();
    testServer.close();
  }
});
