// The page server answers only for files below its folder.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { resolveRequest, startServer } from '../server.mjs';

const root = mkdtempSync(path.join(tmpdir(), 'ninepiece-serve-'));
const site = path.join(root, 'site');
let server;
let base;

before(async () => {
  mkdirSync(path.join(site, 'sub'), { recursive: true });
  writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
  writeFileSync(path.join(site, 'index.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(path.join(root, 'secret.txt'), 'outside');
  server = await startServer(site, 0);
  base = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
  server?.close();
  rmSync(root, { recursive: true, force: true });
});

test('request paths map to files below the folder, and nothing else', () => {
  const cases = [
    ['/', path.join(site, 'index.html')],
    ['/index.wasm?v=2', path.join(site, 'index.wasm')],
    ['/sub/', path.join(site, 'sub', 'index.html')],
    ['/../secret.txt', path.join(site, 'secret.txt')],  // normalised inside, never above
    ['/%2e%2e/secret.txt', path.join(site, 'secret.txt')],
    ['/sub/..%2f..%2fsecret.txt', path.join(site, 'secret.txt')],
    ['/a%00.html', null],
    ['/%E0%A4%A', null],  // malformed escape
  ];
  for (const [url, expected] of cases) assert.equal(resolveRequest(site, url), expected, url);
});

test('the server sends files with their types and refuses the rest', async () => {
  const page = await fetch(`${base}/`);
  assert.equal(page.status, 200);
  assert.match(page.headers.get('content-type'), /^text\/html/);
  assert.equal(await page.text(), '<p>page</p>');

  const wasm = await fetch(`${base}/index.wasm`);
  assert.equal(wasm.headers.get('content-type'), 'application/wasm');

  for (const url of ['/missing.js', '/sub', '/%2e%2e/secret.txt']) {
    assert.equal((await fetch(base + url)).status, 404, url);
  }
  assert.equal((await fetch(`${base}/`, { method: 'POST', body: 'x' })).status, 405);
});
