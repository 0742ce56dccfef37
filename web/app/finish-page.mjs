// Makes a built page an installable web app: puts the manifest and the icons beside it and
// writes its service worker, named after a hash of every file the page is made of.
//   node web/app/finish-page.mjs PAGE_DIR ICON_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// The files the page loads, in a fixed order; the service worker keeps exactly these.
export function pageFiles(pageDir) {
  return readdirSync(pageDir)
    .filter((name) => /^index\.|\.png$/.test(name) || name === 'manifest.webmanifest')
    .sort();
}

export function buildHash(pageDir, files) {
  const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');
  const list = files.map((name) => `${name} ${sha(readFileSync(path.join(pageDir, name)))}\n`).join('');
  return sha(list).slice(0, 16);
}

export function finishPage(pageDir, iconDir) {
  copyFileSync(path.join(here, 'manifest.webmanifest'), path.join(pageDir, 'manifest.webmanifest'));
  for (const icon of readdirSync(iconDir).filter((n) => n.endsWith('.png'))) {
    copyFileSync(path.join(iconDir, icon), path.join(pageDir, icon));
  }
  // The loading bar's measure: the sizes of the code and the asset package.
  const html = path.join(pageDir, 'index.html');
  const sizes = Object.fromEntries(['index.wasm', 'index.data'].map((n) => [n, statSync(path.join(pageDir, n)).size]));
  writeFileSync(html, readFileSync(html, 'utf8').replace(/\/\*@SIZES@\*\/\{[^}]*\}/, `/*@SIZES@*/${JSON.stringify(sizes)}`));
  const files = pageFiles(pageDir);
  const build = buildHash(pageDir, files);
  const worker = readFileSync(path.join(here, 'sw.js'), 'utf8')
    .replace('@BUILD@', build)
    .replace('@FILES@', JSON.stringify(files));
  writeFileSync(path.join(pageDir, 'sw.js'), worker);
  return build;
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [pageDir, iconDir] = process.argv.slice(2);
  if (!pageDir || !iconDir) {
    console.error('usage: node finish-page.mjs PAGE_DIR ICON_DIR');
    process.exit(2);
  }
  finishPage(pageDir, iconDir);
}
