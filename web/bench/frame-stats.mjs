// Frame figures of one stretch of a run: the gaps between animation frames and the long tasks
// that began inside it.

// `frames` are animation-frame times and `longTasks` [start, duration] pairs, both in the
// page's milliseconds; the stretch is [start, end].
export function frameStats(frames, longTasks, start, end) {
  const gaps = [];
  for (let i = 1; i < frames.length; i++) {
    if (frames[i] > start && frames[i] <= end) gaps.push(frames[i] - frames[i - 1]);
  }
  const sorted = [...gaps].sort((a, b) => a - b);
  const at = (q) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)] : 0);
  const tasks = longTasks.filter(([t]) => t >= start && t <= end).map(([, d]) => d);
  return {
    frames: gaps.length,
    median: at(0.5),
    p95: at(0.95),
    worst: sorted.length ? sorted[sorted.length - 1] : 0,
    over33: gaps.filter((g) => g > 33).length,
    over50: gaps.filter((g) => g > 50).length,
    longTasks: tasks.length,
    longestTask: tasks.length ? Math.max(...tasks) : 0,
  };
}

// The rows as a Markdown table.
export function formatTable(rows) {
  const ms = (v) => v.toFixed(1);
  const lines = [
    '| stretch | frames | median ms | p95 ms | worst ms | > 33 ms | > 50 ms | long tasks (longest ms) |',
    '|---|---:|---:|---:|---:|---:|---:|---:|',
  ];
  for (const r of rows) {
    lines.push(`| ${r.name} | ${r.frames} | ${ms(r.median)} | ${ms(r.p95)} | ${ms(r.worst)} | ${r.over33} | ${r.over50} | ` +
      `${r.longTasks}${r.longTasks ? ` (${r.longestTask.toFixed(0)})` : ''} |`);
  }
  return lines.join('\n');
}
