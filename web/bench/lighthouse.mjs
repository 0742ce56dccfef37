// Lighthouse's mobile profile (its own simulated phone and network) on the page, `runs` times:
// the four category scores of each run, and of the median run (by performance) the metrics
// behind the performance score and every audit that lost points. Lighthouse simulates its
// slow phone from a run on this machine, so a busy machine lowers the performance score.
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { findChromium } from '../test/browser.mjs';

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'];

async function runOnce(url) {
  const chrome = await chromeLauncher.launch({
    chromePath: findChromium(),
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu-sandbox', '--disable-quic'],
  });
  try {
    return (await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'silent', onlyCategories: CATEGORIES })).lhr;
  } finally {
    chrome.kill();
  }
}

const score = (lhr, c) => (lhr.categories[c].score === null ? null : Math.round(lhr.categories[c].score * 100));

export async function runLighthouse(url, runs = 3) {
  const all = [];
  for (let i = 0; i < runs; i++) all.push(await runOnce(url));
  const byPerformance = [...all].sort((a, b) => (score(a, 'performance') ?? -1) - (score(b, 'performance') ?? -1));
  const lhr = byPerformance[Math.floor((byPerformance.length - 1) / 2)];
  const scores = Object.fromEntries(CATEGORIES.map((c) => [c, score(lhr, c)]));
  const metrics = Object.fromEntries(METRICS.map((m) => [m, lhr.audits[m].displayValue ?? lhr.audits[m].errorMessage ?? '']));
  const lost = [];
  for (const c of CATEGORIES) {
    for (const ref of lhr.categories[c].auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 0.9) lost.push(`${c}: ${ref.id} (${audit.title})`);
      if (audit.scoreDisplayMode === 'error' && ref.weight > 0) lost.push(`${c}: ${ref.id} errored: ${audit.errorMessage}`);
    }
  }
  const text = [
    `## Lighthouse ${lhr.lighthouseVersion}, mobile profile, ${runs} run(s)`,
    ...all.map((r, i) => `run ${i + 1}: ${CATEGORIES.map((c) => `${c} ${score(r, c) ?? 'none'}`).join(', ')}`),
    `median run: ${CATEGORIES.map((c) => `${c} ${scores[c] ?? 'none'}`).join(', ')}`,
    `metrics: ${METRICS.map((m) => `${m} ${metrics[m]}`).join(', ')}`,
    ...(lhr.runtimeError ? [`runtime error: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`] : []),
    ...lost.map((l) => `  lost points: ${l}`),
  ].join('\n');
  return { version: lhr.lighthouseVersion, runs: all.map((r) => Object.fromEntries(CATEGORIES.map((c) => [c, score(r, c)]))), scores, metrics, lost, text };
}
