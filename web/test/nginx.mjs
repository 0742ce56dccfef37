// Debian's nginx serving a folder on a free local port, with the rules a real host is given
// (web/host/nginx-site.conf), for as long as a test needs it.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { repo } from './browser.mjs';

const BROTLI_MODULE = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    }).on('error', reject);
  });
}

async function answers(url, tries = 100) {
  for (let i = 0; i < tries; i++) {
    try {
      await fetch(url, { method: 'HEAD' });
      return true;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  return false;
}

// Serves `root` on `port` (0: a free one). Resolves to { url, port, stop() }.
export async function startNginx(root, port = 0) {
  const work = mkdtempSync(path.join(tmpdir(), 'ninepiece-nginx-'));
  port = port || await freePort();
  const temp = (name) => `${name}_temp_path ${path.join(work, name)};`;
  const config = [
    `load_module ${BROTLI_MODULE};`,
    'daemon off;',
    'worker_processes 1;',
    `pid ${path.join(work, 'nginx.pid')};`,
    `error_log ${path.join(work, 'error.log')} warn;`,
    // As root, nginx would hand its workers to "nobody"; they serve the caller's files.
    process.getuid?.() === 0 ? 'user root;' : '',
    'events { worker_connections 256; }',
    'http {',
    '  access_log off;',
    ...['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((n) => `  ${temp(n)}`),
    '  server {',
    `    listen 127.0.0.1:${port};`,
    `    root ${root};`,
    `    include ${path.join(repo, 'web/host/nginx-site.conf')};`,
    '  }',
    '}',
  ].join('\n');
  writeFileSync(path.join(work, 'nginx.conf'), config);
  const nginx = spawn('nginx', ['-p', work, '-c', path.join(work, 'nginx.conf')], { stdio: ['ignore', 'ignore', 'pipe'] });
  let said = '';
  nginx.stderr.on('data', (d) => { said += d; });
  const url = `http://127.0.0.1:${port}/`;
  const stop = () => new Promise((resolve) => {
    if (nginx.exitCode !== null) {
      rmSync(work, { recursive: true, force: true });
      resolve();
      return;
    }
    nginx.once('exit', () => {
      rmSync(work, { recursive: true, force: true });
      resolve();
    });
    nginx.kill('SIGTERM');
  });
  if (!await answers(url)) {
    let log = '';
    try {
      log = readFileSync(path.join(work, 'error.log'), 'utf8');
    } catch {
      // nginx never got as far as its log
    }
    await stop();
    throw new Error(`nginx did not start on port ${port}: ${said}${log}`);
  }
  return { url, port, stop };
}
