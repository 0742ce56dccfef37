// What the browser tests share: the Chromium they drive, the flags that keep it quiet, and
// the folders of the built pages.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
// The test page (the game plus its state hook) and, beside it, the page as it is served.
export const testPageDir = process.env.NINEPIECE_WEB_PAGE || path.join(repo, 'build-web/page/page-test');
export const pageDir = path.join(path.dirname(testPageDir), 'page');
export const shotDir = process.env.NINEPIECE_WEB_SHOTS || path.join(repo, 'build-web/screens');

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
