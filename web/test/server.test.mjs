// The page server answers only for files below its folder (symbolic links included) and only
// to its own host names, streams what it sends as it is, compresses the rest, answers a reload
// of an unchanged file with a 304, and takes a port it can use or says why not.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, truncateSync, utimesSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chooseEncoding, listen, parseArguments, resolveRequest, startServer } from '../server.mjs';

const serverScript = fileURLToPath(new URL('../server.mjs', import.meta.url));
const root = mkdtempSync(path.join(tmpdir(), 'ninepiece-serve-'));
const site = path.join(root, 'site');
const script = 'var game = "' + 'nine pieces, '.repeat(400) + '";\n';
let server;
let base;

before(async () => {
  mkdirSync(path.join(site, 'sub'), { recursive: true });
  writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
  writeFileSync(path.join(site, 'index.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(path.join(site, 'index.js'), script);
  writeFileSync(path.join(site, 'picture.png'), Buffer.alloc(2048, 7));
  writeFileSync(path.join(root, 'secret.txt'), 'outside');
  symlinkSync(path.join(root, 'secret.txt'), path.join(site, 'outside.txt'));
  symlinkSync(root, path.join(site, 'above'));
  symlinkSync(path.join(site, 'index.js'), path.join(site, 'sub', 'again.js'));
  // Larger than any buffer Node makes (2 GiB): sent only if it streams. Sparse: no disk used.
  writeFileSync(path.join(site, 'huge.wasm'), '');
  truncateSync(path.join(site, 'huge.wasm'), 3 * 2 ** 30);
  server = await startServer(site, 0, '127.0.0.1', { names: ['ninepiece.test'] });
  base = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
  server?.close();
  rmSync(root, { recursive: true, force: true });
});

// One request as a browser makes it, with the body as it came over the wire.
function get(urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(base + urlPath, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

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

test('a symbolic link is followed only to a file inside the folder', async () => {
  const cases = [
    ['/outside.txt', 404],
    ['/above/secret.txt', 404],
    ['/sub/again.js', 200],
  ];
  for (const [url, status] of cases) assert.equal((await get(url)).status, status, url);
  assert.equal((await get('/sub/again.js')).body.toString(), script);
});

// The status line and headers of a request, without reading more of the body than its start.
function head(urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.get(base + urlPath, { headers }, (res) => {
      res.once('data', (chunk) => {
        resolve({ status: res.statusCode, headers: res.headers, first: chunk });
        req.destroy();
      });
      res.once('end', () => resolve({ status: res.statusCode, headers: res.headers, first: null }));
    });
    req.on('error', (error) => { if (!req.destroyed) reject(error); });
  });
}

test('a file sent as it is streams from the disk, however large', async () => {
  const r = await head('/huge.wasm');
  assert.equal(r.status, 200);
  assert.equal(Number(r.headers['content-length']), 3 * 2 ** 30);
  assert.ok(r.first.length > 0 && r.first.every((b) => b === 0));
  const asked = await fetch(`${base}/huge.wasm`, { method: 'HEAD' });
  assert.equal(asked.status, 200);
  assert.equal(Number(asked.headers.get('content-length')), 3 * 2 ** 30);
});

// The status the server gives a request with this Host header (none: an HTTP/1.0 request
// without one).
function statusForHost(host) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.address().port, '127.0.0.1', () => {
      socket.write(host === null ? 'GET / HTTP/1.0\r\n\r\n' : `GET / HTTP/1.1\r\nHost: ${host}\r\nConnection: close\r\n\r\n`);
    });
    let text = '';
    socket.on('data', (d) => { text += d; });
    socket.on('end', () => resolve(Number(/^HTTP\/1\.\d (\d{3})/.exec(text)?.[1])));
    socket.on('error', reject);
  });
}

test('a request for a host name other than the server\'s own is refused', async () => {
  const port = server.address().port;
  const cases = [
    [`127.0.0.1:${port}`, 200],
    [`localhost:${port}`, 200],
    ['LOCALHOST', 200],
    ['localhost.', 200],
    [`ninepiece.test:${port}`, 200],  // named with --host
    [`evil.example:${port}`, 403],
    ['evil.example', 403],
    [`127.0.0.1.evil.example:${port}`, 403],
    [`localhost.evil.example`, 403],
    [`[::1]:${port}`, 403],
    ['localhost:80:80', 403],
    ['', 403],
    [null, 403],
  ];
  for (const [host, status] of cases) assert.equal(await statusForHost(host), status, String(host));
});

test('the encoding follows what the browser accepts', () => {
  const cases = [
    ['gzip, deflate, br, zstd', 'br'],
    ['gzip, deflate', 'gzip'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['*', 'br'],
    ['*;q=0', null],
    ['identity', null],
    ['', null],
    [undefined, null],
  ];
  for (const [header, expected] of cases) assert.equal(chooseEncoding(header), expected, String(header));
});

test('text is sent compressed and arrives whole; pictures are sent as they are', async () => {
  for (const [encoding, inflate] of [['br', zlib.brotliDecompressSync], ['gzip', zlib.gunzipSync]]) {
    const r = await get('/index.js', { 'accept-encoding': encoding });
    assert.equal(r.headers['content-encoding'], encoding);
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.equal(Number(r.headers['content-length']), r.body.length);
    assert.ok(r.body.length < script.length / 10, `${encoding}: ${r.body.length} bytes for ${script.length}`);
    assert.equal(inflate(r.body).toString(), script);
  }
  const plain = await get('/index.js');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.body.toString(), script);
  const picture = await get('/picture.png', { 'accept-encoding': 'br, gzip' });
  assert.equal(picture.headers['content-encoding'], undefined);
  assert.equal(picture.body.length, 2048);
});

test('an unchanged file is answered with a 304; a changed one is sent again', async () => {
  const first = await get('/index.js', { 'accept-encoding': 'br' });
  assert.equal(first.status, 200);
  assert.equal(first.headers['cache-control'], 'no-cache');
  const { etag } = first.headers;
  const lastModified = first.headers['last-modified'];
  assert.ok(etag && lastModified);

  const cases = [
    [{ 'if-none-match': etag, 'accept-encoding': 'br' }, 304],
    [{ 'if-none-match': `W/${etag}`, 'accept-encoding': 'br' }, 304],
    [{ 'if-none-match': etag, 'accept-encoding': 'gzip' }, 200],  // another encoding, another entity
    [{ 'if-none-match': '"other"', 'if-modified-since': lastModified }, 200],  // the tag wins
    [{ 'if-modified-since': lastModified, 'accept-encoding': 'br' }, 304],
    [{ 'if-modified-since': 'Thu, 01 Jan 1970 00:00:00 GMT' }, 200],
  ];
  for (const [headers, status] of cases) {
    const r = await get('/index.js', headers);
    assert.equal(r.status, status, JSON.stringify(headers));
    if (status === 304) assert.equal(r.body.length, 0);
  }

  writeFileSync(path.join(site, 'index.js'), script + '// the next build\n');
  const later = new Date(Date.now() + 5000);
  utimesSync(path.join(site, 'index.js'), later, later);
  const changed = await get('/index.js', { 'if-none-match': etag, 'accept-encoding': 'br' });
  assert.equal(changed.status, 200);
  assert.notEqual(changed.headers.etag, etag);
  assert.match(zlib.brotliDecompressSync(changed.body).toString(), /the next build/);
});

test('the command line names a folder and a port, or gets one line saying what is wrong', () => {
  const usage = 'usage: node server.mjs DIR [--port N] [--host NAME]...';
  const cases = [
    [['dir'], { root: 'dir', port: null, names: [] }],
    [['dir', '--port', '8123'], { root: 'dir', port: 8123, names: [] }],
    [['--port=0', 'dir'], { root: 'dir', port: 0, names: [] }],
    [['dir', '9000'], { root: 'dir', port: 9000, names: [] }],
    [['dir', '--host', 'ninepiece.test', '--host=Pad.local'], { root: 'dir', port: null, names: ['ninepiece.test', 'Pad.local'] }],
    [['dir', '--port'], { error: '--port needs a number (0 to 65535)' }],
    [['dir', '--port', '65536'], { error: '--port 65536: not a port number (0 to 65535)' }],
    [['dir', '--port', '80a'], { error: '--port 80a: not a port number (0 to 65535)' }],
    [['dir', '--port', '-1'], { error: '--port -1: not a port number (0 to 65535)' }],
    [['dir', '--host'], { error: '--host needs a host name without a port (none given)' }],
    [['dir', '--host', 'pad.local:8000'], { error: '--host needs a host name without a port (pad.local:8000)' }],
    [['dir', '--bind', 'x'], { error: `unknown option --bind; ${usage}` }],
    [[], { error: usage }],
  ];
  for (const [args, expected] of cases) assert.deepEqual(parseArguments(args), expected, args.join(' '));
});

test('without a named port the first free one is taken; a named busy port is refused', async () => {
  const busy = server.address().port;
  const next = await listen(site, null, { first: busy });
  try {
    assert.ok(next.address().port > busy, `took ${next.address().port} after the busy ${busy}`);
  } finally {
    next.close();
  }
  await assert.rejects(listen(site, busy), {
    message: `port ${busy} is in use by another program; name another with --port N, or leave it out to take the first free one`,
  });
});

test('the command prints one line and exits non-zero for a port it cannot use', () => {
  const busy = String(server.address().port);
  const cases = [
    [['--port', busy], 1, `serve: port ${busy} is in use by another program; name another with --port N, or leave it out to take the first free one`],
    [['--port', 'eighty'], 2, 'serve: --port eighty: not a port number (0 to 65535)'],
  ];
  for (const [args, status, line] of cases) {
    const run = spawnSync(process.execPath, [serverScript, site, ...args], { encoding: 'utf8', timeout: 20000 });
    assert.equal(run.status, status, args.join(' '));
    assert.equal(run.stderr, `${line}\n`);
    assert.equal(run.stdout, '');
  }
});
