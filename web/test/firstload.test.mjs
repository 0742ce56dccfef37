// The first load as a phone on a slow network sees it (1.6 Mbit/s down, 150 ms latency): the
// time from the start of the navigation to the title's first frame, and the bytes the network
// carried until then. Reported, not judged: the run's load decides the figure. While it loads,
// the bar fills up and never goes back.
//   node --test web/test/firstload.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { startServer } from '../server.mjs';
import path from 'node:path';
import { LAUNCH_ARGS, findChromium, pageDir, shotDir, waitForFirstFrame } from './browser.mjs';

export const SLOW_NETWORK = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6 * 1000 * 1000) / 8,
  uploadThroughput: (750 * 1000) / 8,
};

let server;
let browser;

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
