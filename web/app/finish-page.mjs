// Makes a built page an installable web app: puts the manifest, the icons and the streamed
// packages beside it, tells the page what it streams, writes the loader script into the page,
// and writes its service worker, named after a hash of every file the page is made of.
//   node web/app/finish-page.mjs PAGE_DIR FILE_DIR...   (every file of each FILE_DIR is copied)
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// The files the page loads, in a fixed order; the service worker keeps exactly these.
export function pageFiles(pageDir) {
  return readdirSync(pageDir)
    .filter((name) => /^(index|menu|play|music|level-\d+)\.|\.png$/.test(name) || name === 'manifest.webmanifest')
    .sort();
}

export function buildHash(pageDir, files) {
  const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');
  const list = files.map((name) => `${name} ${sha(readFileSync(path.join(pageDir, name)))}\n`).join('');
  return sha(list).slice(0, 16);
}

// The streamed packages' loaders in the order the page asks for them: the level selection, what
// every level shares, level 1 (where a child goes first), the music, then the other levels. Each
// level comes after the shared package, so a level whose pictures are in finds the rest of the
// play scene there too.
function streamOrder(pageDir) {
  const number = (name) => Number(/\d+/.exec(name)[0]);
  const levels = readdirSync(pageDir).filter((n) => /^level-\d+\.js$/.test(n)).sort((a, b) => number(a) - number(b));
  const present = (name) => existsSync(path.join(pageDir, name));
  return ['menu.js', 'play.js', ...levels.slice(0, 1), 'music.js', ...levels.slice(1)].filter(present);
}

// The data file each streamed loader fetches, by the loader's name: the page fetches it itself
// (so that it can try again) and hands it to the loader.
function packageData(loaders) {
  return Object.fromEntries(loaders.map((name) => [name, name.replace(/\.js$/, '.data')]));
}

// The loader script, written into the page in place of the tag that fetched it: it then comes
// with the page's own bytes, while the network would otherwise wait a round trip for the
// requests of the page's head, instead of after them.
function inlineLoader(pageDir, page) {
  const loader = path.join(pageDir, 'index.js');
  const tag = /<script[^>]*\ssrc="index\.js"[^>]*><\/script>/;
  if (!existsSync(loader) || !tag.test(page)) return page;
  const code = readFileSync(loader, 'utf8');
  if (/<\/script/i.test(code)) throw new Error('index.js: the loader names a closing script tag and cannot be written into the page');
  rmSync(loader);
  return page.replace(tag, () => `<script>${code}</script>`);
}

// Replaces the value after a /*@NAME@*/ marker in the page (kept, so that it can be done again).
function fillIn(html, name, value) {
  return html.replace(new RegExp(`/\\*@${name}@\\*/(\\{[^}]*\\}|\\[[^\\]]*\\])`), `/*@${name}@*/${JSON.stringify(value)}`);
}

export function finishPage(pageDir, ...fileDirs) {
  copyFileSync(path.join(here, 'manifest.webmanifest'), path.join(pageDir, 'manifest.webmanifest'));
  for (const dir of fileDirs) {
    for (const entry of readdirSync(dir, { withFileTypes: true }).filter((e) => e.isFile())) {
      copyFileSync(path.join(dir, entry.name), path.join(pageDir, entry.name));
    }
  }
  // The loading bar's measure (the code and the first asset package) and the packages that
  // stream in behind the title.
  const html = path.join(pageDir, 'index.html');
  const sizes = Object.fromEntries(['index.wasm', 'index.data'].map((n) => [n, statSync(path.join(pageDir, n)).size]));
  let page = readFileSync(html, 'utf8');
  page = fillIn(page, 'SIZES', sizes);
  const streamed = streamOrder(pageDir);
  page = fillIn(page, 'STREAMED', streamed);
  page = fillIn(page, 'STREAMED_DATA', packageData(streamed));
  page = inlineLoader(pageDir, page);
  writeFileSync(html, page);
  return writeWorker(pageDir, pageFiles(pageDir));
}

// Writes the service worker that keeps `files` of the page in `pageDir`; returns the build's hash.
export function writeWorker(pageDir, files) {
  const build = buildHash(pageDir, files);
  const worker = readFileSync(path.join(here, 'sw.js'), 'utf8')
    .replace('@BUILD@', build)
    .replace('@FILES@', JSON.stringify(files));
  writeFileSync(path.join(pageDir, 'sw.js'), worker);
  return build;
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [pageDir, ...fileDirs] = process.argv.slice(2);
  if (!pageDir || fileDirs.length === 0) {
    console.error('usage: node finish-page.mjs PAGE_DIR FILE_DIR...');
    process.exit(2);
  }
  finishPage(pageDir, ...fileDirs);
}
