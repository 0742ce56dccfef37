// The page decodes its pictures with a smaller PNG reader than the desktop's libpng: every
// picture of the title, the level selection and level 1, decoded the way the game decodes it,
// is compared pixel for pixel with Chromium's own decode of the same file (no premultiplied
// alpha, no colour conversion, read back through WebGL).
//   node --test web/test/pictures.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../server.mjs';
import { LAUNCH_ARGS, VIEWPORT, findChromium, testPageDir, waitForFirstFrame } from './browser.mjs';

const assetDir = process.env.NINEPIECE_WEB_ASSETS || path.join(testPageDir, '../../assets/assets_out');

let server;
let browser;
let page;

before(async () => {
  server = await startServer(testPageDir, 0);
  browser = await chromium.launch({ executablePath: findChromium(), args: LAUNCH_ARGS });
  page = await browser.newPage({ viewport: VIEWPORT });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await waitForFirstFrame(page);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The first pixel where the game's decode (B, G, R, A bytes) and the browser's (R, G, B, A)
// differ, or null; the browser's decode goes through a WebGL texture so alpha stays straight.
function compareInPage([name, base64]) {
  return (async () => {
    const decoded = JSON.parse(Module.ccall('ninepiece_test_decode', 'string', ['string'], [name]));
    if (decoded.pixels === undefined) return { name, missing: true };
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    window.pictureGl ||= new OffscreenCanvas(1, 1).getContext('webgl2');
    const gl = window.pictureGl;
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    const framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    const browserPixels = new Uint8Array(bitmap.width * bitmap.height * 4);
    gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, browserPixels);
    gl.deleteFramebuffer(framebuffer);
    gl.deleteTexture(texture);
    const size = { game: [decoded.w, decoded.h], browser: [bitmap.width, bitmap.height] };
    if (decoded.w !== bitmap.width || decoded.h !== bitmap.height) return { name, size };
    const game = Module.HEAPU8.subarray(decoded.pixels, decoded.pixels + decoded.w * decoded.h * 4);
    const order = [2, 1, 0, 3];
    for (let i = 0; i < game.length; i += 4) {
      for (let c = 0; c < 4; ++c) {
        if (game[i + c] !== browserPixels[i + order[c]]) {
          const at = i / 4;
          return { name, x: at % decoded.w, y: Math.floor(at / decoded.w),
            game: [game[i + 2], game[i + 1], game[i], game[i + 3]], browser: [...browserPixels.subarray(i, i + 4)] };
        }
      }
    }
    return null;
  })();
}

test('every picture of the title, the level selection and level 1 decodes as the browser decodes it', async () => {
  const names = fs.readdirSync(assetDir).filter((n) => n.endsWith('.png') && (!/^L\d/.test(n) || n.startsWith('L1_')));
  assert.ok(names.length > 40, `pictures found in ${assetDir}: ${names.length}`);
  const problems = [];
  for (const name of names) {
    const base64 = fs.readFileSync(path.join(assetDir, name)).toString('base64');
    let result = await page.evaluate(compareInPage, [name, base64]);
    // Level 1's pictures stream in after the first frame.
    for (let tries = 0; result?.missing && tries < 100; ++tries) {
      await page.waitForTimeout(100);
      result = await page.evaluate(compareInPage, [name, base64]);
    }
    if (result) problems.push(JSON.stringify(result));
  }
  assert.deepEqual(problems, []);
});
