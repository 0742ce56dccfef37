// Lighthouse's mobile profile (its own simulated phone and network) once on the page: the four
// category scores, the metrics behind the performance score and every audit that lost points.
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { findChromium } from '../test/browser.mjs';

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'];

export async function runLighthouse(url) {
  const chrome = await chromeLauncher.launch({
    chromePath: findChromium(),
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu-sandbox', '--disable-quic'],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'silent', onlyCategories: CATEGORIES });
    const lhr = result.lhr;
    const scores = Object.fromEntries(CATEGORIES.map((c) => [c, lhr.categories[c].score === null ? null : Math.round(lhr.categories[c].score * 100)]));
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
      `## Lighthouse ${lhr.lighthouseVersion}, mobile profile`,
      `scores: ${CATEGORIES.map((c) => `${c} ${scores[c] ?? 'none'}`).join(', ')}`,
      `metrics: ${METRICS.map((m) => `${m} ${metrics[m]}`).join(', ')}`,
      ...(lhr.runtimeError ? [`runtime error: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`] : []),
      ...lost.map((l) => `  lost points: ${l}`),
    ].join('\n');
    return { version: lhr.lighthouseVersion, scores, metrics, lost, text };
  } finally {
    chrome.kill();
  }
}
