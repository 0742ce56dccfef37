// A small static file server for the built page, on the loopback address only.
//   node web/server.mjs DIR [PORT]     (PORT 0 or absent: any free port)
// Prints "Ninepiece is served at http://127.0.0.1:PORT/" once it listens. Serves files below
// DIR and nothing else: GET and HEAD only, no directory listings, no paths outside DIR.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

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

export function startServer(root, port = 0, host = '127.0.0.1') {
  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolveRequest(root, req.url || '/');
    let stat = null;
    if (file) {
      try {
        stat = await fs.stat(file);
      } catch {
        stat = null;
      }
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 0);
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node server.mjs DIR [PORT]');
    process.exit(2);
  }
  const server = await startServer(root, port);
  console.log(`Ninepiece is served at http://127.0.0.1:${server.address().port}/`);
}
