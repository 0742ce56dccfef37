// Makes the folder a family or a school puts on any static web host: the finished page with a
// content hash in the name of every file that changes from build to build (so a host may keep
// them for a year), the page, its manifest and its service worker under their own names
// (revalidated on every start), Brotli and gzip copies beside every file worth compressing,
// and a `_headers` file that says which is which (web/host/nginx.conf has the same rules for
// nginx).
//   node web/app/bundle.mjs PAGE_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { pageFiles, writeWorker } from './finish-page.mjs';

// Files that keep their names: the address a child opens, what the browser asks for by name.
const STABLE = new Set(['index.html', 'manifest.webmanifest', 'sw.js']);
// Files whose text names other files, rewritten once those have their new names.
const TEXT = /\.(html|js|webmanifest)$/;
const COMPRESSIBLE = /\.(html|js|wasm|data|webmanifest)$/;
export const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// `text` with every whole mention of a renamed file ("index.wasm", also at the end of a path)
// replaced by its new name.
function rename(text, renames) {
  for (const [from, to] of renames) {
    text = text.replace(new RegExp(`(?<![A-Za-z0-9_.-])${escape(from)}(?![A-Za-z0-9_-])`, 'g'), to);
  }
  return text;
}

function hashedName(name, bytes) {
  const hash = createHash('sha256').update(bytes).digest('hex').slice(0, 12);
  const dot = name.indexOf('.');
  return `${name.slice(0, dot)}.${hash}${name.slice(dot)}`;
}

export function headersFile(names) {
  const lines = ['/*', '  X-Content-Type-Options: nosniff', ''];
  for (const stable of ['/', '/index.html', '/manifest.webmanifest', '/sw.js']) {
    lines.push(stable, '  Cache-Control: no-cache', '');
  }
  for (const name of names.filter((n) => HASHED.test(n))) {
    lines.push(`/${name}`, '  Cache-Control: public, max-age=31536000, immutable', '');
  }
  return lines.join('\n');
}

function compress(siteDir, name) {
  const file = path.join(siteDir, name);
  const bytes = readFileSync(file);
  const copies = {
    br: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
    gz: gzipSync(bytes, { level: 9 }),
  };
  for (const [ext, packed] of Object.entries(copies)) {
    if (packed.length < bytes.length) writeFileSync(`${file}.${ext}`, packed);
  }
}

export function makeSite(pageDir, siteDir) {
  rmSync(siteDir, { recursive: true, force: true });
  mkdirSync(siteDir, { recursive: true });
  const files = pageFiles(pageDir);
  const renames = new Map();
  // Leaves first (pictures, code, data), then the loaders that name them.
  const named = files.filter((n) => n !== 'index.html');
  const order = [...named.filter((n) => !TEXT.test(n)), ...named.filter((n) => TEXT.test(n))];
  for (const name of order) {
    let bytes = readFileSync(path.join(pageDir, name));
    if (TEXT.test(name)) bytes = Buffer.from(rename(bytes.toString('utf8'), renames));
    const target = STABLE.has(name) ? name : hashedName(name, bytes);
    if (target !== name) renames.set(name, target);
    writeFileSync(path.join(siteDir, target), bytes);
  }
  // The page last: it names the loaders too.
  const html = rename(readFileSync(path.join(pageDir, 'index.html'), 'utf8'), renames);
  writeFileSync(path.join(siteDir, 'index.html'), html);
  const kept = files.map((n) => renames.get(n) || n);
  const build = writeWorker(siteDir, kept);
  const names = [...kept, 'sw.js'];
  for (const name of names.filter((n) => COMPRESSIBLE.test(n) || n === 'sw.js')) compress(siteDir, name);
  writeFileSync(path.join(siteDir, '_headers'), headersFile(names));
  return { build, renames };
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [pageDir, siteDir] = process.argv.slice(2);
  if (!pageDir || !siteDir) {
    console.error('usage: node bundle.mjs PAGE_DIR SITE_DIR');
    process.exit(2);
  }
  makeSite(pageDir, siteDir);
}
