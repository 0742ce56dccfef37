// A storm on the play scene in headless Chromium: touches of two to five fingers at once, a
// piece carried home under one of them (its bell and the level-complete sound play), and the
// page hidden and shown between the touches and in the middle of them, some flips back to
// back (the way a page is switched away from and back to in a hurry). Each seed is a fresh
// page. Whatever the storm does, the page must raise no error and log no error line, the
// browser must never call back an audio output the page has let go (that call runs on freed
// memory, and traps only when the memory happens to hold the wrong thing), and after the last
// flip the sound must reach the speakers again.
//
//   node --test web/test/audio-storm.test.mjs     (web/check builds the page first)
// Environment: NINEPIECE_WEB_PAGE     the test page's folder (default build-web/page/page-test)
//              NINEPIECE_STORM_SEEDS  comma-separated seeds (default 1,2,3)
//              CHROMIUM               the browser (default: chromium on PATH)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { startServer } from '../server.mjs';
import {
  LAUNCH_ARGS, VIEWPORT, browserAudioRule, findChromium, gameState, onPage, setPageHidden, testPageDir as pageDir,
  waitForState,
} from './browser.mjs';

const SEEDS = (process.env.NINEPIECE_STORM_SEEDS || '1,2,3').split(',').map(Number);
const ROUNDS = 16;
// What the console may never show: the traps of WebAssembly and the runtime's aborts.
const ERROR_LINE = /RuntimeError|divide by zero|out of bounds|unreachable|Aborted|abort\(|exception/i;

// A small seeded generator (mulberry32): the same seed, the same storm.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { next, int: (n) => Math.floor(next() * n), chance: (p) => next() < p };
}

// Taps the output of the page's audio (SDL plays through a ScriptProcessorNode) with an
// analyser, so the test can read the samples that reach the speakers, and counts the audio
// callbacks the browser makes on an output node the page has since replaced: such a call
// runs SDL's callback for a device that is gone. Runs in the page.
function tapAudioOutput() {
  const Base = window.BaseAudioContext || window.AudioContext;
  if (!Base) return;
  const create = Base.prototype.createScriptProcessor;
  Base.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    const context = this;
    const analyser = this.createAnalyser();
    analyser.fftSize = 2048;
    node.connect(analyser);
    const before = window.ninepieceOutput;
    window.ninepieceOutput = { node, analyser, context, nodes: (before?.nodes ?? 0) + 1, stale: before?.stale ?? 0 };
    node.addEventListener('audioprocess', () => {
      const now = window.ninepieceOutput;
      if (now.node !== node || context.state === 'closed') now.stale += 1;
    });
    return node;
  };
}

// The loudest sample of the last 2048 the page sent to the speakers, its context's state, how
// many output nodes the page made and how many callbacks came on one it had replaced.
async function outputLevel(page) {
  return page.evaluate(() => {
    const out = window.ninepieceOutput;
    if (!out) return { peak: 0, state: 'none', nodes: 0, stale: 0 };
    const samples = new Float32Array(out.analyser.fftSize);
    out.analyser.getFloatTimeDomainData(samples);
    let peak = 0;
    for (const v of samples) peak = Math.max(peak, Math.abs(v));
    return { peak, state: out.context.state, nodes: out.nodes, stale: out.stale };
  });
}

let server;
let browser;

before(async () => {
  server = await startServer(pageDir, 0);
  browser = await chromium.launch({ executablePath: findChromium(), args: LAUNCH_ARGS });
});

after(async () => {
  await browser?.close();
  server?.close();
});

const settled = (scene) => (s) => s.scene === scene && !s.transition;

// One page and its touch screen.
class Phone {
  static async open() {
    const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await context.addInitScript(browserAudioRule);
    await context.addInitScript(tapAudioOutput);
    const phone = new Phone(context, await context.newPage());
    phone.cdp = await context.newCDPSession(phone.page);
    phone.page.on('console', (m) => phone.lines.push(`${m.type()}: ${m.text()}`));
    phone.page.on('pageerror', (e) => phone.lines.push(`pageerror: ${e.message}`));
    const response = await phone.page.goto(`http://127.0.0.1:${server.address().port}/`);
    assert.equal(response.status(), 200, `the test page in ${pageDir}`);
    return phone;
  }

  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.lines = [];
    this.flipCount = 0;
  }

  state() { return gameState(this.page); }
  waitFor(description, predicate, timeoutMs) { return waitForState(this.page, description, predicate, timeoutMs); }

  // Fingers 1..n at these page points; an empty list lifts them all.
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(at) {
    await this.touch('touchStart', [await onPage(this.page, at)]);
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd', []);
  }

  // A few quick trips to the background: each a hide and a show, back to back in one task
  // of the page or a moment apart.
  async flips(rng) {
    for (let n = 1 + rng.int(4); n > 0; n--) {
      if (rng.chance(0.4)) {
        await setPageHidden(this.page, true, false);
      } else {
        await setPageHidden(this.page, true);
        if (rng.chance(0.5)) await this.page.waitForTimeout(rng.int(40));
        await setPageHidden(this.page, false);
      }
      this.flipCount += 1;
    }
  }

  // Back to a play scene from wherever the storm left the game.
  async toPlay() {
    for (let tries = 0; tries < 6; tries++) {
      const s = await this.state();
      if (s.transition) await this.page.waitForTimeout(150);
      else if (s.scene === 'play' && !s.play.popup) return s;
      else if (s.scene === 'play') await this.tap(s.play.popup.button.at);
      else if (s.scene === 'levels') await this.tap(s.levels.thumbnails[0].at);
      else if (s.scene === 'title') await this.tap(s.title.play.at);
      await this.page.waitForTimeout(700);  // the 0.5 s fade
    }
    return this.waitFor('a play scene', (s) => settled('play')(s) && !s.play.popup);
  }

  async close() { await this.context.close(); }
}

// One round: fingers go down one after another, move about (one carries a piece to its place)
// and lift together; the page may be flipped before and after, and in half the rounds during
// the gesture too. (A trip to the background takes every finger away, so a piece carried
// through a flip goes home: the calm rounds are where pieces reach their places and ring.)
async function round(phone, rng, s) {
  const pieces = s.play.pieces;
  const targets = pieces.map((p) => p.target.at);
  const box = {
    left: Math.min(...targets.map((t) => t.x)), right: Math.max(...targets.map((t) => t.x)),
    top: Math.min(...targets.map((t) => t.y)), bottom: Math.max(...targets.map((t) => t.y)),
  };
  const onBoard = () => ({ x: box.left + rng.next() * (box.right - box.left), y: box.top + rng.next() * (box.bottom - box.top) });
  const waiting = pieces.filter((p) => !p.placed);
  const carried = waiting.length ? waiting[rng.int(waiting.length)] : null;
  const fingers = 2 + rng.int(4);
  const from = [carried ? carried.small.at : onBoard()];
  const to = [carried ? carried.target.at : onBoard()];
  for (let i = 1; i < fingers; i++) {
    from.push(onBoard());
    to.push(onBoard());
  }
  const start = await Promise.all(from.map((p) => onPage(phone.page, p)));
  const end = await Promise.all(to.map((p) => onPage(phone.page, p)));

  await phone.flips(rng);
  const flipsDuring = rng.chance(0.5);
  for (let n = 1; n <= fingers; n++) {
    await phone.touch('touchStart', start.slice(0, n));
    if (flipsDuring && rng.chance(0.3)) await phone.flips(rng);
    await phone.page.waitForTimeout(15);
  }
  const steps = 6;
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await phone.touch('touchMove', start.map((a, f) => ({ x: a.x + (end[f].x - a.x) * t, y: a.y + (end[f].y - a.y) * t })));
    if (flipsDuring && rng.chance(0.5)) await phone.flips(rng);
    await phone.page.waitForTimeout(30);
  }
  await phone.touch('touchEnd', []);
  await phone.flips(rng);
}

for (const seed of SEEDS) {
  test(`a storm of touches and page flips leaves the sound playing (seed ${seed})`, async () => {
    const rng = generator(seed);
    const phone = await Phone.open();
    try {
      await phone.page.waitForFunction(() => window.Module && Module.firstFrameAt !== undefined, null, { timeout: 30000 });
      let s = await phone.waitFor('the title', settled('title'));
      // The first tap, beside Play, lets the page's sound begin.
      await phone.tap({ x: s.title.play.at.x, y: s.title.play.at.y - 200 });
      await phone.waitFor('the music reaching the speakers', (x) => x.audio.audibleFrames > 4096, 5000);

      let placed = 0;
      for (let r = 0; r < ROUNDS; r++) {
        s = await phone.toPlay();
        const before = s.play.pieces.filter((p) => p.placed).length;
        await round(phone, rng, s);
        const now = await phone.state();
        if (now.scene === 'play') placed += Math.max(0, now.play.pieces.filter((p) => p.placed).length - before);
      }
      await phone.flips(rng);  // the last flips: the page is shown from here on

      const shown = await phone.state();
      assert.equal(shown.background, false);
      assert.equal(shown.music, 1, 'the storm never reached the sound switch');
      const back = await phone.waitFor('sound mixed after the last flip',
        (x) => x.audio.audibleFrames > shown.audio.audibleFrames + 8192 && x.frames > shown.frames + 10, 5000);
      let level = await outputLevel(phone.page);
      for (let i = 0; i < 40 && !(level.peak > 0.02 && level.state === 'running'); i++) {
        await phone.page.waitForTimeout(50);
        level = await outputLevel(phone.page);
      }
      console.log(`# seed ${seed}: ${ROUNDS} rounds of 2-5 fingers, ${phone.flipCount} flips, ${placed} pieces placed; ` +
        `after the last flip the context is ${level.state}, output peak ${level.peak.toFixed(3)}, ` +
        `mixer peak ${back.audio.peak}; ${level.nodes} output node(s), ${level.stale} call(s) on a replaced one`);
      const bad = phone.lines.filter((l) => l.startsWith('pageerror') || l.startsWith('error') || ERROR_LINE.test(l));
      assert.deepEqual(bad, [], 'the page raised or logged errors');
      assert.equal(level.stale, 0, 'the browser called back an audio output the page had let go');
      assert.ok(placed > 0, 'effects played: at least one piece rang its bell');
      assert.equal(level.state, 'running', 'the audio context runs after the last flip');
      assert.ok(level.peak > 0.02, `sound reaches the speakers after the last flip (peak ${level.peak})`);
    } finally {
      await phone.close();
    }
  });
}
