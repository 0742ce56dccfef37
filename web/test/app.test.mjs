// The page as an installed app on a phone: Chromium finds it installable, it plays with the
// network gone, a second build's service worker replaces the first's cache whole (each of the
// three served by the development server and, as the site folder a real host is given, by
// Debian's nginx), the site folder's caching and compression, a reload costs almost nothing, a level whose pictures are still streaming in opens only once they are
// there, and turning the phone mid-level leaves the game whole (and a pinch zooms nothing).
//   node --test web/test/app.test.mjs     (web/check builds the pages first)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { HASHED, makeSite } from '../app/bundle.mjs';
import { finishPage } from '../app/finish-page.mjs';
import { startServer } from '../server.mjs';
import { LAUNCH_ARGS, findChromium, pageDir, shotDir, siteOf, testPageDir, waitForFirstFrame } from './browser.mjs';
import { Child, settled } from './child.mjs';
import { startNginx } from './nginx.mjs';

const PHONE = { viewport: { width: 432, height: 768 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const scratch = mkdtempSync(path.join(tmpdir(), 'ninepiece-app-'));
const secondBuild = path.join(scratch, 'second');
const secondSite = path.join(scratch, 'second-site');
let browser;

// A server of `root` that counts what it sends; `port` 0 takes any free one.
async function serve(root, port = 0) {
  const server = await startServer(root, port);
  server.sent = { bytes: 0, requests: [] };
  server.prependListener('request', (req, res) => {
    let length = 0;
    const writeHead = res.writeHead;
    res.writeHead = function (status, headers, ...rest) {
      length = Number(headers?.['Content-Length'] || 0);
      return writeHead.call(this, status, headers, ...rest);
    };
    res.on('finish', () => {
      server.sent.bytes += req.method === 'HEAD' ? 0 : length;
      server.sent.requests.push(`${req.url} ${res.statusCode}`);
    });
  });
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// Where the app is tried: the development server with the built pages, and nginx with the
// site folders made from them. Each host starts on a port (0: any free one) and gives back
// { url, port, stop() }.
const HOSTS = [
  {
    name: 'the development server',
    page: () => pageDir,
    testPage: () => testPageDir,
    secondBuild: () => secondBuild,
    start: async (root, port = 0) => {
      const server = await serve(root, port);
      return { url: server.url, port: server.address().port, stop: () => stop(server) };
    },
  },
  {
    name: 'nginx',
    page: () => siteOf(pageDir),
    testPage: () => siteOf(testPageDir),
    secondBuild: () => secondSite,
    start: startNginx,
  },
];

// The page's service worker once it has taken over, with the caches the origin holds.
async function activeWorker(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return { script: registration.active.scriptURL, caches: await caches.keys() };
  });
}

// The share of the game's box that is near black in a screenshot of the page.
async function blackShare(page, box) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, box }) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const { data } = g.getImageData(Math.round(box.x), Math.round(box.y), Math.round(box.width), Math.round(box.height));
    let black = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] < 12 && data[i + 1] < 12 && data[i + 2] < 12) black++;
    return black / (data.length / 4);
  }, { png, box });
}

async function gameBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
}

// Waits until `read()` gives a value that `done` accepts, and returns it (or the last one).
async function poll(read, done, tries = 300) {
  let value = await read();
  for (let i = 0; i < tries && !done(value); i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    value = await read();
  }
  return value;
}

// A phone that has opened the page of `root` and seen its first frame; `body` gets the server,
// the context and the page (and may put another server in the place of the first).
async function onPhone(root, body, host = HOSTS[0]) {
  const site = { server: await host.start(root) };
  site.context = await browser.newContext(PHONE);
  try {
    site.page = await site.context.newPage();
    await site.page.goto(site.server.url);
    await waitForFirstFrame(site.page);
    await body(site);
  } finally {
    await site.context.close();
    await site.server.stop();
  }
}

function pngSize(file) {
  const bytes = readFileSync(file);
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  // The second build: the test page with one line more, finished as the build finishes a page.
  cpSync(testPageDir, secondBuild, { recursive: true });
  const html = path.join(secondBuild, 'index.html');
  writeFileSync(html, readFileSync(html, 'utf8').replace('</head>', '<meta name="ninepiece-build" content="second">\n</head>'));
  finishPage(secondBuild);
  makeSite(secondBuild, secondSite);
  browser = await chromium.launch({ executablePath: findChromium(), args: LAUNCH_ARGS });
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

for (const host of HOSTS) {
test(`Chromium finds the page installable, with the icons the manifest names (${host.name})`, async () => {
  const server = await host.start(host.page());
  // A profile of its own: Chromium installs nothing from an incognito window.
  const context = await chromium.launchPersistentContext(path.join(scratch, `profile-${host.name}`),
    { ...PHONE, executablePath: findChromium(), args: LAUNCH_ARGS });
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForFirstFrame(page);
    await activeWorker(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    console.log(`# installability errors: ${JSON.stringify(installabilityErrors)}`);
    assert.deepEqual(installabilityErrors, []);
    const { errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);

    const manifest = JSON.parse(readFileSync(path.join(host.page(), 'manifest.webmanifest'), 'utf8'));
    assert.match(manifest.display, /^(fullscreen|standalone)$/);
    assert.equal(manifest.orientation, 'portrait');
    const purposes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(purposes, ['192x192 any', '512x512 any', '512x512 maskable']);
    for (const icon of manifest.icons) assert.equal(pngSize(path.join(host.page(), icon.src)), icon.sizes, icon.src);
  } finally {
    await context.close();
    await server.stop();
  }
});

test(`loaded once, the game starts and plays level 1 to its popup with the network gone (${host.name})`, () =>
  onPhone(host.testPage(), async ({ server, context, page }) => {
    const worker = await activeWorker(page);
    assert.equal(worker.caches.length, 1, JSON.stringify(worker.caches));

    await server.stop();
    await context.setOffline(true);
    await page.reload();
    await waitForFirstFrame(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the service worker');
    const child = new Child(page, await context.newCDPSession(page));
    await child.openLevelOne();
    await child.placePieces();
    const s = await child.waitFor('the level-complete popup', (x) => x.play.popup !== null, 3000);
    assert.equal(s.play.popup.title, 'level-complete.png');
    await page.screenshot({ path: path.join(shotDir, `offline-level-complete-${host.name.replace(/ /g, '-')}.png`) });
    console.log(`# offline (${host.name}): title, level selection, level 1 played to its popup`);
  }, host));
}

test('the site folder: hashed files kept for a year, the rest revalidated, each sent compressed by nginx', async () => {
  const site = siteOf(pageDir);
  const host = await startNginx(site);
  try {
    const names = readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n) && n !== '_headers');
    const headers = readFileSync(path.join(site, '_headers'), 'utf8');
    const stable = ['index.html', 'manifest.webmanifest', 'sw.js'];
    for (const name of names) {
      const hashed = HASHED.test(name);
      assert.ok(hashed || stable.includes(name), `${name} has no content hash in its name`);
      if (hashed) assert.ok(headers.includes(`/${name}\n  Cache-Control: public, max-age=31536000, immutable`), `_headers: ${name}`);
      const response = await fetch(host.url + name, { headers: { 'Accept-Encoding': 'br, gzip' } });
      assert.equal(response.status, 200, name);
      assert.equal(response.headers.get('cache-control'), hashed ? 'public, max-age=31536000, immutable' : 'no-cache', name);
      if (!name.endsWith('.png')) assert.equal(response.headers.get('content-encoding'), 'br', name);
      await response.arrayBuffer();
    }
    const types = { '.wasm': 'application/wasm', '.js': 'application/javascript', '.webmanifest': 'application/manifest+json', '.html': 'text/html' };
    for (const [ext, type] of Object.entries(types)) {
      const name = names.find((n) => n.endsWith(ext));
      assert.equal((await fetch(host.url + name, { method: 'HEAD' })).headers.get('content-type'), type, name);
    }
    // Only the page and the data it was built with: no file names the unhashed code.
    const page = readFileSync(path.join(site, 'index.html'), 'utf8');
    for (const old of ['index.wasm', 'index.data', 'index.js', 'level-1.js']) assert.ok(!page.includes(`'${old}'`) && !page.includes(`"${old}"`), old);
    console.log(`# site: ${names.length} files, ${names.filter((n) => HASHED.test(n)).length} with a content hash`);
  } finally {
    await host.stop();
  }
});

test('a reload transfers almost nothing, with or without the service worker', async () => {
  const server = await serve(pageDir);
  try {
    for (const serviceWorkers of ['allow', 'block']) {
      server.sent = { bytes: 0, requests: [] };
      const context = await browser.newContext({ ...PHONE, serviceWorkers });
      try {
        const page = await context.newPage();
        await page.goto(server.url);
        await waitForFirstFrame(page);
        await page.waitForFunction(() => Module.levelsStreamed === true);
        if (serviceWorkers === 'allow') await activeWorker(page);
        assert.ok(server.sent.bytes > 1000 * 1000, `the first load sent ${server.sent.bytes} bytes`);
        server.sent = { bytes: 0, requests: [] };
        await page.reload();
        await waitForFirstFrame(page);
        await page.waitForFunction(() => Module.levelsStreamed === true);
        const answers = server.sent.requests.map((r) => r.split(' ')[1]);
        const count = (status) => answers.filter((a) => a === status).length;
        console.log(`# reload (service worker ${serviceWorkers}): ${server.sent.bytes} body bytes sent,` +
          ` ${answers.length} requests (${count('304')} answered 304, ${count('200')} answered 200)`);
        assert.ok(server.sent.bytes < 16 * 1024, `${server.sent.bytes} bytes: ${server.sent.requests.join(', ')}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await stop(server);
  }
});

for (const host of HOSTS) {
  test(`a second build's service worker replaces the first's cache whole, once the first's page is gone (${host.name})`, () =>
  onPhone(host.testPage(), async (site) => {
    const buildOf = (p) => p.evaluate(() => document.querySelector('meta[name="ninepiece-build"]')?.content || 'first');
    const first = await activeWorker(site.page);
    const port = site.server.port;
    await site.server.stop();
    site.server = await host.start(host.secondBuild(), port);
    let page = site.page;
    await page.reload();
    await waitForFirstFrame(page);
    // The running page keeps the first build whole while the second waits.
    const waiting = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.waiting?.state);
    assert.equal(await poll(waiting, (state) => state === 'installed'), 'installed', 'the second build waits');
    assert.equal(await buildOf(page), 'first');
    assert.ok((await page.evaluate(() => caches.keys())).includes(first.caches[0]), 'the first build\'s cache stays');

    // The child closes the app and opens it again: once no page of the first build is open,
    // the second takes over (the browser may take a moment to see the page gone).
    let build = 'first';
    for (let attempt = 0; attempt < 10 && build === 'first'; attempt++) {
      await page.close();
      await new Promise((resolve) => setTimeout(resolve, 300));
      page = await site.context.newPage();
      await page.goto(site.server.url);
      await waitForFirstFrame(page);
      build = await buildOf(page);
    }
    assert.equal(build, 'second');
    const second = await activeWorker(page);
    const caches = await poll(() => page.evaluate(() => caches.keys()), (keys) => keys.length === 1);
    console.log(`# update: caches ${JSON.stringify(first.caches)} -> ${JSON.stringify(caches)}`);
    assert.equal(caches.length, 1);
    assert.notEqual(caches[0], first.caches[0]);
    assert.ok(second.script.endsWith('/sw.js'));
  }, host));
}

test('a level chosen, or reached with Next, while its pictures stream in opens once they are there', async () => {
  const server = await serve(testPageDir);
  const context = await browser.newContext(PHONE);
  const held = new Map();  // level package -> let it through
  for (const level of [1, 2]) {
    let release;
    const through = new Promise((resolve) => { release = resolve; });
    held.set(level, release);
    await context.route(`**/level-${level}.data`, async (route) => {
      await through;
      await route.continue();
    });
  }
  try {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(server.url);
    await waitForFirstFrame(page);
    const child = new Child(page, await context.newCDPSession(page));
    let s = await child.waitFor('the title', settled('title'));
    await child.tap(s.title.play.at);
    s = await child.waitFor('level selection', settled('levels'));
    await child.tap(s.levels.thumbnails[0].at);
    await page.waitForTimeout(1500);  // longer than the fade into a level
    assert.ok(settled('levels')(await child.state()), 'level 1 waits for its pictures');
    held.get(1)();
    s = await child.waitFor('level 1', (x) => settled('play')(x) && x.play.level === 1);

    await child.placePieces();
    s = await child.waitFor('the level-complete popup', (x) => x.play.popup !== null, 3000);
    await child.tap(s.play.popup.button.at);
    await page.waitForTimeout(1500);
    s = await child.state();
    assert.ok(s.scene === 'play' && s.play.popup !== null && !s.transition, 'level 2 waits for its pictures');
    held.get(2)();
    await child.waitFor('level 2', (x) => settled('play')(x) && x.play.level === 2 && x.play.popup === null);
    const missing = lines.filter((l) => l.includes('missing or broken asset'));
    assert.deepEqual(missing, [], 'every picture was there when its level opened');
  } finally {
    for (const release of held.values()) release();
    await context.close();
    await stop(server);
  }
});

test('turned to landscape and back mid-level, the game stays whole with a rotate hint beside it', () =>
  onPhone(testPageDir, async ({ context, page }) => {
    const child = new Child(page, await context.newCDPSession(page));
    const start = await child.openLevelOne();
    await child.placePieces(1, 3);

    const turns = [
      { name: 'landscape', viewport: { width: 768, height: 432 }, box: { width: 243, height: 432 }, hint: true },
      { name: 'portrait', viewport: { width: 432, height: 768 }, box: { width: 432, height: 768 }, hint: false },
    ];
    for (const turn of turns) {
      await page.setViewportSize(turn.viewport);
      await page.waitForTimeout(400);
      const s = await child.waitFor(`the level laid out ${turn.name}`, settled('play'));
      assert.deepEqual(s.visible, start.visible, `${turn.name}: the game sees the same design points`);
      assert.equal(s.play.level, 1);
      const box = await gameBox(page);
      assert.deepEqual({ width: box.width, height: box.height }, turn.box, turn.name);
      assert.equal(await page.evaluate(() => document.getElementById('rotate').classList.contains('shown')), turn.hint);
      const black = await blackShare(page, box);
      await page.screenshot({ path: path.join(shotDir, `rotate-${turn.name}.png`) });
      console.log(`# ${turn.name}: game box ${box.width}x${box.height}, ${(black * 100).toFixed(2)} % of it black`);
      assert.ok(black < 0.01, `${turn.name}: ${(black * 100).toFixed(1)} % of the game is black`);
      if (turn.hint) {
        // Two fingers spread beside the game do not zoom the page.
        const beside = { x: box.x / 2, y: box.height / 2 };
        const fingers = (d) => [{ x: beside.x - d, y: beside.y, id: 1 }, { x: beside.x + d, y: beside.y, id: 2 }];
        await child.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(10) });
        for (let d = 14; d <= 60; d += 4) {
          await child.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
          await page.waitForTimeout(16);
        }
        await child.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await page.waitForTimeout(300);
        assert.equal(await page.evaluate(() => visualViewport.scale), 1, 'a pinch beside the game zooms nothing');
      }
    }
    await child.placePieces(4, 9);
    await child.waitFor('the level-complete popup', (x) => x.play.popup !== null, 3000);
  }));
