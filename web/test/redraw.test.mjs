// The canvas keeps its pixels between frames, and each frame redraws only what changed there:
// the picture those frames leave must be the one a frame drawn whole shows. On the title (its
// bubbles), in level 1 with a piece held in the middle of a drag, and under the completion
// popup, the game loop is held still, the canvas read, the same frame drawn whole and read
// again: no pixel may differ.
//
//   node --test web/test/redraw.test.mjs     (web/check builds the page first)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../server.mjs';
import { LAUNCH_ARGS, VIEWPORT, findChromium, shotDir, testPageDir as pageDir, waitForFirstFrame } from './browser.mjs';
import { Child, settled } from './child.mjs';

let server;
let browser;
let page;
let child;

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  server = await startServer(pageDir, 0);
  browser = await chromium.launch({ executablePath: findChromium(), args: LAUNCH_ARGS });
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  page = await context.newPage();
  child = new Child(page, await context.newCDPSession(page));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await waitForFirstFrame(page);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The canvas's pixels at the next animation frame, kept in the page under `name`.
function readCanvas(name) {
  return page.evaluate((key) => new Promise((resolve) => requestAnimationFrame(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const g = copy.getContext('2d');
    g.drawImage(canvas, 0, 0);
    window.__pictures = window.__pictures || {};
    window.__pictures[key] = { pixels: g.getImageData(0, 0, copy.width, copy.height).data, png: copy.toDataURL() };
    resolve();
  })), name);
}

// How many pixels the two pictures differ in, and the first that does.
function compare(a, b) {
  return page.evaluate(([ka, kb]) => {
    const x = window.__pictures[ka].pixels;
    const y = window.__pictures[kb].pixels;
    const w = document.getElementById('canvas').width;
    let differing = 0;
    let first = null;
    let lit = 0;
    for (let i = 0; i < x.length; i += 4) {
      if (x[i] || x[i + 1] || x[i + 2]) lit++;
      if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2]) {
        differing++;
        if (!first) first = { x: (i / 4) % w, y: Math.floor(i / 4 / w), parts: [...x.slice(i, i + 3)], whole: [...y.slice(i, i + 3)] };
      }
    }
    return { differing, first, lit: lit / (x.length / 4) };
  }, [a, b]);
}

async function savePicture(key, file) {
  const png = await page.evaluate((k) => window.__pictures[k].png, key);
  writeFileSync(path.join(shotDir, file), Buffer.from(png.split(',')[1], 'base64'));
}

// Holds the game still, reads what the frames drawn in parts left, draws the frame whole and
// compares.
async function holdAndCompare(name, partsBefore) {
  const s = await child.state();
  assert.ok(s.framesDrawnInParts > partsBefore, `frames of ${name} were drawn in parts (${s.framesDrawnInParts})`);
  await page.evaluate(() => Module.ccall('ninepiece_test_hold', null, ['number'], [1]));
  try {
    await page.waitForTimeout(100);
    await readCanvas('parts');
    const shown = (await child.state()).framesShown;
    await page.evaluate(() => Module.ccall('ninepiece_test_repaint_whole', null, [], []));
    await child.waitFor('the frame drawn whole', (x) => x.framesShown > shown, 3000);
    await readCanvas('whole');
    const { differing, first, lit } = await compare('parts', 'whole');
    // A canvas that did not keep its pixels reads empty between frames.
    assert.ok(lit > 0.9, `${name}: the canvas kept its picture (${(lit * 100).toFixed(1)} % of it lit)`);
    if (differing) {
      await savePicture('parts', `picture-${name}-parts.png`);
      await savePicture('whole', `picture-${name}-whole.png`);
    }
    assert.equal(differing, 0, `${name}: ${differing} pixels differ, the first ${JSON.stringify(first)}`);
  } finally {
    await page.evaluate(() => Module.ccall('ninepiece_test_hold', null, ['number'], [0]));
  }
}

test('frames drawn in parts leave the picture a whole frame draws', async (t) => {
  const title = await child.waitFor('the title', settled('title'));
  await t.test('the title with its bubbles rising', async () => {
    await page.waitForTimeout(1500);
    await holdAndCompare('title', title.framesDrawnInParts);
  });

  await t.test('level 1 with a piece held in the middle of a drag', async () => {
    const s = await child.openLevelOne();
    const piece = s.play.pieces[0];
    const from = await child.onPage(piece.small.at);
    const to = await child.onPage(piece.target.at);
    await child.touch('touchStart', [from]);
    for (let i = 1; i <= 6; i++) {
      await child.touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / 12, y: from.y + ((to.y - from.y) * i) / 12 }]);
      await page.waitForTimeout(40);
    }
    try {
      await holdAndCompare('drag', s.framesDrawnInParts);
    } finally {
      await child.touch('touchEnd', []);
    }
  });

  await t.test('the level-complete popup over the finished picture', async () => {
    await page.waitForTimeout(1000);  // the piece let go has jumped back to the tray
    const before = await child.state();
    await child.placePieces(1, 9);
    await child.waitFor('the level-complete popup', (x) => x.play.popup !== null, 3000);
    await page.waitForTimeout(800);  // the popup's own animation is over
    await holdAndCompare('popup', before.framesDrawnInParts);
  });
});
