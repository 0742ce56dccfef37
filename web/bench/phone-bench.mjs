// The browser build as a mid-range phone runs it, measured: Chromium through Playwright and the
// DevTools protocol, 412 x 915 CSS pixels at a device pixel ratio of 2.625, touch, the CPU
// slowed 4x and 6x, and for the first load Lighthouse's mobile network (150 ms, 1.6 Mbit/s
// down, 750 kbit/s up, no cache). It reports, it does not judge:
//   - the time from navigation to the title's first frame and the bytes carried until then,
//     with when each file's request went out and its last byte came (the median, fastest and
//     slowest of N first loads, each in a browser context of its own, with --loads N);
//   - frames (median, p95, worst, how many over 33 and 50 ms) and long tasks on the title, in a
//     5 s drag of a piece across the board and in each scene change on a child's road through
//     the game (title, level selection, level 1, its completion, level 2, home);
//   - the wasm heap at the end;
// and then Lighthouse's mobile scores for the same page (the median of N runs, default 3).
//
//   web/phone-bench [--page DIR] [--cpu 4,6] [--compositing gpu|software] [--loads N]
//                   [--lighthouse-runs N] [--no-lighthouse] [--json FILE]
// DIR is a built test page (default build-web/page/page-test): it needs the state hook. It is
// served compressed as a host serves the site folder (Brotli at its best), and every file is
// compressed once before the first load, so that a load waits for the network, not for the
// server's compressor.
// A phone's Chromium composites the page on its GPU; headless Chromium on a machine without one
// composites in software and reads the whole WebGL canvas back on the page's main thread every
// changed frame, a cost no phone pays and the CPU throttle multiplies. So by default the bench
// composites on the GPU as a phone does, with SwiftShader standing in for the GPU;
// `--compositing software` measures headless Chromium's own path instead.
import { mkdirSync, existsSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { SITE_BROTLI, startServer } from '../server.mjs';
import { LAUNCH_ARGS, browserAudioRule, findChromium, repo, waitForFirstFrame } from '../test/browser.mjs';
import { Child, settled } from '../test/child.mjs';
import { frameStats, formatTable } from './frame-stats.mjs';
import { runLighthouse } from './lighthouse.mjs';

export const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };
export const MOBILE_NETWORK = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6 * 1000 * 1000) / 8,
  uploadThroughput: (750 * 1000) / 8,
};
const NO_THROTTLING = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const AFTER_CHANGE_MS = 500;  // frames counted after a scene has settled
const COMPOSITING = {
  gpu: ['--ignore-gpu-blocklist', '--enable-gpu-compositing', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  software: [],
};
const USAGE = 'usage: web/phone-bench [--page DIR] [--cpu 4,6] [--compositing gpu|software] [--loads N] ' +
  '[--lighthouse-runs N] [--no-lighthouse] [--json FILE]';

function parseArguments(args) {
  const options = {
    page: path.join(repo, 'build-web/page/page-test'), cpu: [4, 6], compositing: 'gpu', loads: 1, lighthouse: 3, json: null,
  };
  for (let i = 0; i < args.length; i++) {
    const a = args[i];
    if (a === '--page') options.page = path.resolve(args[++i] ?? '');
    else if (a === '--cpu') options.cpu = String(args[++i] ?? '').split(',').map(Number);
    else if (a === '--compositing') options.compositing = String(args[++i] ?? '');
    else if (a === '--loads') options.loads = Number(args[++i]);
    else if (a === '--no-lighthouse') options.lighthouse = 0;
    else if (a === '--lighthouse-runs') options.lighthouse = Number(args[++i]);
    else if (a === '--json') options.json = path.resolve(args[++i] ?? '');
    else throw new Error(`unknown option ${a}\n${USAGE}`);
  }
  if (!options.cpu.length || options.cpu.some((r) => !(r >= 1))) throw new Error('--cpu takes rates of 1 or more, e.g. 4,6');
  if (!(options.compositing in COMPOSITING)) throw new Error(`--compositing takes gpu or software\n${USAGE}`);
  if (!Number.isInteger(options.loads) || options.loads < 1) throw new Error('--loads takes a whole number of 1 or more');
  if (!Number.isInteger(options.lighthouse) || options.lighthouse < 0) throw new Error('--lighthouse-runs takes a whole number');
  if (!existsSync(path.join(options.page, 'index.html'))) throw new Error(`no page in ${options.page} (web/build makes one)`);
  return options;
}

// Runs in the page before its scripts: every animation frame's time and every long task.
function recordFrames() {
  window.__bench = { frames: [], longTasks: [] };
  const tick = (t) => {
    window.__bench.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__bench.longTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
}

const pageNow = (page) => page.evaluate(() => performance.now());

// The bytes the network carried for each request, as the DevTools protocol reports them.
function watchTransfers(cdp) {
  const requests = new Map();
  cdp.on('Network.requestWillBeSent', (e) => {
    if (!requests.has(e.requestId)) requests.set(e.requestId, { url: e.request.url, bytes: 0, done: false });
  });
  cdp.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r && !r.done) r.bytes += e.encodedDataLength;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) Object.assign(r, { bytes: e.encodedDataLength, done: true });
  });
  return requests;
}

async function firstLoad(page, cdp, url) {
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', MOBILE_NETWORK);
  const requests = watchTransfers(cdp);
  await page.goto(url);
  const firstFrameMs = await waitForFirstFrame(page, 120000);
  // What the page asked for before its first frame, by its own clock; what each cost, by the
  // protocol's count (the page's own figure leaves out what the worker served).
  const asked = new Map(await page.evaluate((until) => {
    const navigation = performance.getEntriesByType('navigation')[0];
    return [navigation, ...performance.getEntriesByType('resource')].filter((e) => e.startTime < until)
      .map((e) => [e.name, { startMs: e.startTime, endMs: e.responseEnd }]);
  }, firstFrameMs));
  const before = [...requests.values()].filter((r) => asked.has(r.url) && r.bytes > 0);
  const files = before.map((r) => ({
    file: new URL(r.url).pathname.replace(/^\//, '') || 'index.html', bytes: r.bytes, ...asked.get(r.url),
  }));
  await cdp.send('Network.emulateNetworkConditions', NO_THROTTLING);
  return { firstFrameMs, bytes: files.reduce((sum, f) => sum + f.bytes, 0), files };
}

// Everything the page fetches after its first frame is in and its worker holds it, so that the
// frames measured are the game's own.
async function waitForQuiet(page) {
  await page.waitForFunction(() => Module.levelsStreamed === true, null, { timeout: 120000 });
  await page.evaluate(() => Promise.race([
    navigator.serviceWorker ? navigator.serviceWorker.ready : Promise.resolve(),
    new Promise((r) => setTimeout(r, 20000)),
  ]));
  await page.waitForTimeout(1000);
}

class Recorder {
  constructor(page) {
    this.page = page;
    this.rows = [];
  }

  async measure(name, body) {
    const start = await pageNow(this.page);
    await body();
    const end = await pageNow(this.page);
    const { frames, longTasks } = await this.page.evaluate(() => window.__bench);
    this.rows.push({ name, ...frameStats(frames, longTasks, start, end) });
  }
}

// A piece held for `ms` and carried to and fro across the board, along a row of places that is
// not its own, then let go there (it goes back to the tray).
async function dragAcrossBoard(child, piece, board, ms) {
  const from = await child.onPage(piece.small.at);
  const row = board.filter((p) => Math.abs(p.target.at.y - piece.target.at.y) > 40)[0].target.at.y;
  const xs = board.map((p) => p.target.at.x);
  const left = await child.onPage({ x: Math.min(...xs), y: row });
  const right = await child.onPage({ x: Math.max(...xs), y: row });
  await child.touch('touchStart', [from]);
  const started = Date.now();
  while (Date.now() - started < ms) {
    const phase = ((Date.now() - started) / 1000) % 2;  // one sweep across and back every 2 s
    const k = phase < 1 ? phase : 2 - phase;
    await child.touch('touchMove', [{ x: left.x + (right.x - left.x) * k, y: left.y }]);
    await child.page.waitForTimeout(16);
  }
  await child.touch('touchEnd', []);
}

async function settle(page, ms = AFTER_CHANGE_MS) {
  await page.waitForTimeout(ms);
}

async function phoneContext(browser) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(browserAudioRule);
  await context.addInitScript(recordFrames);
  return context;
}

// A first load alone, in a context of its own (nothing kept from an earlier one).
async function loadOnly(browser, url, rate) {
  const context = await phoneContext(browser);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    return await firstLoad(page, cdp, url);
  } finally {
    await context.close();
  }
}

// One run at one CPU rate: the load, then the road through the game.
async function runPhone(browser, url, rate) {
  const context = await phoneContext(browser);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    const load = await firstLoad(page, cdp, url);
    if (!(await page.evaluate(() => typeof Module._ninepiece_test_state === 'function'))) {
      throw new Error('the page has no state hook: pass a test page (page-test), not the page as served');
    }
    await waitForQuiet(page);

    const child = new Child(page, cdp);
    const rec = new Recorder(page);
    let s = await child.waitFor('the title', settled('title'), 30000);
    await rec.measure('title, 10 s', () => settle(page, 10000));
    await rec.measure('title -> level selection', async () => {
      await child.tap(s.title.play.at);
      s = await child.waitFor('level selection', settled('levels'), 30000);
      await settle(page);
    });
    await rec.measure('level selection -> level 1', async () => {
      await child.tap(s.levels.thumbnails[0].at);
      s = await child.waitFor('level 1', (x) => settled('play')(x) && x.play.level === 1, 30000);
      await settle(page);
    });
    await rec.measure('drag across the board, 5 s', () => dragAcrossBoard(child, s.play.pieces[0], s.play.pieces, 5000));
    s = await child.waitFor('piece 1 back in the tray', (x) => !x.play.pieces[0].placed && x.play.selectedPiece <= 0, 10000);
    s = await child.placePieces(1, 8);
    await rec.measure('level 1 -> completion popup', async () => {
      const nine = s.play.pieces[8];
      await child.drag(nine.small.at, nine.target.at);
      s = await child.waitFor('the level-complete popup', (x) => x.play.popup !== null, 30000);
      await settle(page, 1000);  // the popup's own entrance
    });
    await rec.measure('completion -> level 2', async () => {
      await child.tap(s.play.popup.button.at);
      s = await child.waitFor('level 2', (x) => settled('play')(x) && x.play.level === 2 && x.play.popup === null, 30000);
      await settle(page);
    });
    await rec.measure('level 2 -> home (title)', async () => {
      await child.tap(s.play.home.at);
      s = await child.waitFor('the title', settled('title'), 30000);
      await settle(page);
    });
    const heap = await page.evaluate(() => Module.HEAPU8.length);
    return { rate, load, rows: rec.rows, wasmHeap: heap, errors };
  } finally {
    await context.close();
  }
}

// What the browser composites with, as chrome://gpu reports it ("Hardware accelerated" or
// "Software only..."), and the WebGL renderer a page gets: proof that the flags took.
async function graphicsInfo(browser) {
  const page = await browser.newPage();
  try {
    await page.goto('chrome://gpu');
    await page.waitForFunction(() => /Compositing:/.test(document.querySelector('info-view')?.shadowRoot?.textContent ?? ''),
      null, { timeout: 10000 });
    const status = await page.evaluate(() => document.querySelector('info-view').shadowRoot.textContent);
    const compositor = (status.match(/\bCompositing:\s*([^*\n]*?)\s*(?:\*|\n|$)/) ?? [])[1] ?? 'unknown';
    const webgl = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      if (!gl) return 'none';
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
    });
    return { compositor, webgl };
  } catch (error) {
    return { compositor: `unknown (chrome://gpu: ${error.message.split('\n')[0]})`, webgl: 'unknown' };
  } finally {
    await page.close();
  }
}

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const seconds = (ms) => (ms / 1000).toFixed(2);

// The median (the lower middle one of an even count), fastest and slowest of the loads.
function loadSummary(loads) {
  const sorted = [...loads].sort((a, b) => a.firstFrameMs - b.firstFrameMs);
  return { median: sorted[Math.floor((sorted.length - 1) / 2)], fastest: sorted[0], slowest: sorted[sorted.length - 1] };
}

function report(run, compositing, graphics) {
  const lines = [`## CPU ${run.rate}x, 412x915 at 2.625, touch, ${compositing} compositing`,
    `compositing: ${graphics.compositor}; WebGL: ${graphics.webgl}`];
  const { median, fastest, slowest } = loadSummary(run.loads);
  const load = median;
  if (run.loads.length > 1) {
    lines.push(`first frame of ${run.loads.length} first loads: median ${seconds(median.firstFrameMs)} s, ` +
      `fastest ${seconds(fastest.firstFrameMs)} s, slowest ${seconds(slowest.firstFrameMs)} s ` +
      `(${run.loads.map((l) => seconds(l.firstFrameMs)).join(', ')}); the median load:`);
  }
  lines.push(`first frame ${seconds(load.firstFrameMs)} s after navigation on the mobile network, ` +
    `${kib(load.bytes)} transferred before it (asked for at, last byte at, in s):`);
  lines.push(`  ${load.files.map((f) => `${f.file} ${kib(f.bytes)} ${seconds(f.startMs)}-${seconds(f.endMs)}`).join(', ')}`);
  lines.push(formatTable(run.rows));
  lines.push(`wasm heap ${(run.wasmHeap / (1024 * 1024)).toFixed(1)} MiB`);
  if (run.errors.length) lines.push(`page errors: ${run.errors.join(' | ')}`);
  return lines.join('\n');
}

// Asks the server once for every file of the page, compressed, so that it has its copies.
async function compressAhead(dir, url) {
  for (const name of ['', ...readdirSync(dir)]) {
    const response = await fetch(url + name, { headers: { 'Accept-Encoding': 'br' } });
    await response.arrayBuffer();
  }
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const server = await startServer(options.page, 0, '127.0.0.1', { brotliQuality: SITE_BROTLI });
  const url = `http://127.0.0.1:${server.address().port}/`;
  await compressAhead(options.page, url);
  const results = { page: options.page, compositing: options.compositing, graphics: null, runs: [], lighthouse: null };
  try {
    const browser = await chromium.launch({
      executablePath: findChromium(),
      args: [...LAUNCH_ARGS, ...COMPOSITING[options.compositing]],
    });
    try {
      results.graphics = await graphicsInfo(browser);
      for (const rate of options.cpu) {
        const loads = [];
        for (let i = 1; i < options.loads; i++) loads.push(await loadOnly(browser, url, rate));
        const run = await runPhone(browser, url, rate);
        run.loads = [...loads, run.load];
        results.runs.push(run);
        console.log(`${report(run, options.compositing, results.graphics)}\n`);
      }
    } finally {
      await browser.close();
    }
    if (options.lighthouse) {
      results.lighthouse = await runLighthouse(url, options.lighthouse);
      console.log(results.lighthouse.text);
    }
  } finally {
    server.close();
  }
  if (options.json) {
    mkdirSync(path.dirname(options.json), { recursive: true });
    writeFileSync(options.json, JSON.stringify(results, null, 2));
  }
}

main().catch((error) => {
  console.error(`phone-bench: ${error.message}`);
  process.exit(1);
});
