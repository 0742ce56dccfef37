// A small static file server for the built page, on the loopback address only.
//   node web/server.mjs DIR [--port N] [--host NAME]...
//   (no port: the first free one from 8000 up; 0: any)
// Prints "Ninepiece is served at http://127.0.0.1:PORT/" once it listens. Serves files below
// DIR and nothing else: GET and HEAD only, no directory listings, no paths outside DIR, not
// even through a symbolic link. It answers only requests addressed to 127.0.0.1, localhost or
// a name given with --host (one that leads here, such as a name in /etc/hosts), so that a
// web page elsewhere cannot reach it through a name of its own that it points here.
// What it sends is compressed when the browser takes it, and carries validators, so that a
// reload costs a few hundred bytes a file; a file sent as it is streams from the disk.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { pipeline } from 'node:stream/promises';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// PNG and MP3 are compressed already: another pass gains nothing and costs time.
const INCOMPRESSIBLE = new Set(['.png', '.mp3', '.jpg', '.webp']);
// A compressed copy is made in memory and kept; a file larger than this (the page's largest
// is a few megabytes) is sent as it is.
const COMPRESSED_AT_MOST = 32 * 2 ** 20;

export const FIRST_PORT = 8000;
const PORTS_TRIED = 100;

// The file below `root` that a request path names, or null for anything else.
export function resolveRequest(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(new URL(urlPath, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  const base = path.resolve(root);
  return file.startsWith(base + path.sep) ? file : null;
}

// The host names every server answers to, besides those it is given.
export const LOOPBACK_NAMES = ['127.0.0.1', 'localhost'];

// The host name of a Host header ("localhost:8000" -> "localhost", "[::1]:80" -> "[::1]"), in
// lower case and without a final dot, or null for a header that names none.
export function hostName(header) {
  const text = String(header ?? '').trim().toLowerCase();
  let name;
  if (text.startsWith('[')) {
    const end = text.indexOf(']');
    name = end > 0 && /^(:\d*)?$/.test(text.slice(end + 1)) ? text.slice(0, end + 1) : '';
  } else {
    name = text.replace(/:\d*$/, '');
    if (name.includes(':')) name = '';
  }
  return name.replace(/\.$/, '') || null;
}

// The best encoding of ours that an Accept-Encoding header allows, or null for none.
export function chooseEncoding(acceptEncoding) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  for (const name of ['br', 'gzip']) {
    const q = accepted.has(name) ? accepted.get(name) : accepted.get('*');
    if (q > 0) return name;
  }
  return null;
}

const compressors = {
  br: promisify(zlib.brotliCompress),
  gzip: promisify(zlib.gzip),
};
// Brotli at 9 takes a tenth of a second for the code; at 11, as the site folder's copies
// are made (app/bundle.mjs) and a host sends them, it takes over a second and a half and
// sends 10 % fewer bytes.
export const QUICK_BROTLI = 9;
export const SITE_BROTLI = 11;

// Compressed copies, made once per file version and encoding.
class CompressedCache {
  #entries = new Map();
  #options;

  constructor(brotliQuality) {
    this.#options = {
      br: { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: brotliQuality } },
      gzip: { level: 9 },
    };
  }

  get(file, stat, encoding) {
    const key = `${encoding}:${file}`;
    const version = `${stat.size}:${stat.mtimeMs}`;
    const entry = this.#entries.get(key);
    if (entry && entry.version === version) return entry.body;
    const body = fs.readFile(file).then((raw) => compressors[encoding](raw, this.#options[encoding]));
    this.#entries.set(key, { version, body });
    body.catch(() => this.#entries.delete(key));
    return body;
  }
}

// Streams the file from the disk (a whole copy in memory for each of many requests at once
// would be more than the machine has). The length and the bytes are those of the file opened,
// whatever happens to the name meanwhile; a validator made from the name's stat before then
// may describe an older version, which at worst costs one more download.
async function sendAsItIs(req, res, file, headers) {
  let handle;
  try {
    handle = await fs.open(file, 'r');
    const stat = await handle.stat();
    if (!stat.isFile()) throw new Error('not a file');
    res.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    const stream = handle.createReadStream();
    handle = null;  // the stream closes it
    await pipeline(stream, res);
  } catch {
    if (!res.headersSent) notFound(res);
    else res.destroy();  // the browser sees a cut-off body, never a short one taken as whole
  } finally {
    await handle?.close();
  }
}

// A validator that changes whenever the file does.
function entityTag(stat, encoding) {
  const base = `${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}`;
  return `"${encoding ? `${base}-${encoding}` : base}"`;
}

function isFresh(req, etag, stat) {
  const match = req.headers['if-none-match'];
  if (match) return match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag || t.trim() === '*');
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

// The real path (symbolic links followed) of `file`, or null for one that is not there or
// lies, in truth, outside the folder `root`.
async function realFileBelow(root, file) {
  try {
    const [realRoot, real] = await Promise.all([fs.realpath(root), fs.realpath(file)]);
    return real.startsWith(realRoot + path.sep) ? real : null;
  } catch {
    return null;
  }
}

function notFound(res) {
  res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
}

// `names`: the host names answered besides LOOPBACK_NAMES; `brotliQuality`: SITE_BROTLI sends
// what a host sends (the bench), QUICK_BROTLI answers a file's first request sooner.
export function startServer(root, port = 0, host = '127.0.0.1', { names = [], brotliQuality = QUICK_BROTLI } = {}) {
  const compressed = new CompressedCache(brotliQuality);
  const answered = new Set([...LOOPBACK_NAMES, ...names].map((n) => hostName(n)));
  const server = createServer(async (req, res) => {
    if (!answered.has(hostName(req.headers.host))) {
      res.writeHead(403, { 'Content-Type': 'text/plain; charset=utf-8' }).end('this server does not answer to that host name\n');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const below = resolveRequest(root, req.url || '/');
    const file = below ? await realFileBelow(root, below) : null;
    let stat = null;
    if (file) {
      try {
        stat = await fs.stat(file);
      } catch {
        stat = null;
      }
    }
    if (!stat || !stat.isFile()) {
      notFound(res);
      return;
    }
    const ext = path.extname(file);
    const compressible = !INCOMPRESSIBLE.has(ext) && stat.size <= COMPRESSED_AT_MOST;
    const encoding = compressible ? chooseEncoding(req.headers['accept-encoding']) : null;
    const etag = entityTag(stat, encoding);
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // Kept, but asked about again each time: a new build shows at once, and an unchanged
      // file costs a 304.
      'Cache-Control': 'no-cache',
      ETag: etag,
      'Last-Modified': new Date(stat.mtimeMs).toUTCString(),
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (isFresh(req, etag, stat)) {
      res.writeHead(304, headers).end();
      return;
    }
    if (encoding) {
      let body;
      try {
        body = await compressed.get(file, stat, encoding);
      } catch {
        notFound(res);
        return;
      }
      headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    await sendAsItIs(req, res, file, headers);
  });
  return new Promise((resolve, reject) => {
    const onError = (error) => {
      server.off('listening', onListening);
      reject(error);
    };
    const onListening = () => {
      server.off('error', onError);
      resolve(server);
    };
    server.once('error', onError);
    server.once('listening', onListening);
    server.listen(port, host);
  });
}

// The folder, the port and the extra host names the command line names: { root, port, names }
// with port null for the first free one from FIRST_PORT up, or { error } with the line to print.
export function parseArguments(args) {
  const usage = 'usage: node server.mjs DIR [--port N] [--host NAME]...';
  let root = null;
  let portText = null;
  const names = [];
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg === '--port') {
      if (i + 1 >= args.length) return { error: '--port needs a number (0 to 65535)' };
      portText = args[++i];
    } else if (arg.startsWith('--port=')) {
      portText = arg.slice('--port='.length);
    } else if (arg === '--host' || arg.startsWith('--host=')) {
      const name = arg === '--host' ? args[++i] : arg.slice('--host='.length);
      if (!name || !hostName(name) || hostName(name) !== name.toLowerCase()) {
        return { error: `--host needs a host name without a port (${name ?? 'none given'})` };
      }
      names.push(name);
    } else if (arg.startsWith('-')) {
      return { error: `unknown option ${arg}; ${usage}` };
    } else if (root === null) {
      root = arg;
    } else if (portText === null) {
      portText = arg;  // the older form: DIR PORT
    } else {
      return { error: usage };
    }
  }
  if (root === null) return { error: usage };
  if (portText === null) return { root, port: null, names };
  if (!/^[0-9]{1,5}$/.test(portText) || Number(portText) > 65535) {
    return { error: `--port ${portText}: not a port number (0 to 65535)` };
  }
  return { root, port: Number(portText), names };
}

// Listens on the named port, or on the first free one from FIRST_PORT up. Throws an Error whose
// message is the one line to print when it cannot.
export async function listen(root, port, { host = '127.0.0.1', first = FIRST_PORT, names = [] } = {}) {
  const why = (error, p) => {
    if (error.code === 'EADDRINUSE') return `port ${p} is in use by another program`;
    if (error.code === 'EACCES') return `port ${p} needs privileges this user does not have`;
    return `port ${p}: ${error.message}`;
  };
  if (port !== null) {
    try {
      return await startServer(root, port, host, { names });
    } catch (error) {
      throw new Error(`${why(error, port)}; name another with --port N, or leave it out to take the first free one`);
    }
  }
  for (let p = first; p < first + PORTS_TRIED && p <= 65535; p++) {
    try {
      return await startServer(root, p, host, { names });
    } catch (error) {
      if (error.code !== 'EADDRINUSE') throw new Error(why(error, p));
    }
  }
  throw new Error(`ports ${first} to ${first + PORTS_TRIED - 1} are all in use; name a free one with --port N`);
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const checkOnly = process.argv[2] === '--check-arguments';
  const parsed = parseArguments(process.argv.slice(checkOnly ? 3 : 2));
  if (parsed.error) {
    console.error(`serve: ${parsed.error}`);
    process.exit(2);
  }
  if (!checkOnly) {
    try {
      const server = await listen(parsed.root, parsed.port, { names: parsed.names });
      console.log(`Ninepiece is served at http://127.0.0.1:${server.address().port}/`);
    } catch (error) {
      console.error(`serve: ${error.message}`);
      process.exit(1);
    }
  }
}
