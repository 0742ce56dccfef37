// A child's hands on the test page: touches on the canvas at the places the state hook names,
// and waits for what the game shows next.
import { gameState, onPage, waitForState } from './browser.mjs';

export const settled = (scene) => (s) => s.scene === scene && !s.transition;

export class Child {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  state() {
    return gameState(this.page);
  }

  waitFor(description, predicate, timeoutMs = 10000) {
    return waitForState(this.page, description, predicate, timeoutMs);
  }

  // A point of the hook (CSS pixels on the canvas) as a page point.
  onPage(at) {
    return onPage(this.page, at);
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(at) {
    const p = await this.onPage(at);
    await this.touch('touchStart', [p]);
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd', []);
  }

  // A drag: down on the piece, a wobbly path in several moves, a rest, and up at `to`.
  async drag(from, to, steps = 9) {
    const a = await this.onPage(from);
    const b = await this.onPage(to);
    await this.touch('touchStart', [a]);
    await this.page.waitForTimeout(50);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      const wobble = i < steps ? Math.sin(t * Math.PI * 3) * 18 : 0;
      await this.touch('touchMove', [{ x: a.x + (b.x - a.x) * t + wobble, y: a.y + (b.y - a.y) * t - wobble / 2 }]);
      await this.page.waitForTimeout(35);
    }
    await this.page.waitForTimeout(80);
    await this.touch('touchEnd', []);
  }

  // From the title through Play and the first thumbnail into level 1.
  async openLevelOne() {
    let s = await this.waitFor('the title', settled('title'));
    await this.tap(s.title.play.at);
    s = await this.waitFor('level selection', settled('levels'));
    await this.tap(s.levels.thumbnails[0].at);
    return this.waitFor('level 1', (x) => settled('play')(x) && x.play.level === 1);
  }

  // Drags the pieces from `first` to `last` (1 to 9) to their places; returns the last state.
  async placePieces(first = 1, last = 9) {
    let s = await this.state();
    for (let n = first; n <= last; n++) {
      const piece = s.play.pieces[n - 1];
      await this.drag(piece.small.at, piece.target.at);
      s = await this.waitFor(`piece ${n} placed`, (x) => x.play.pieces[n - 1].placed, 3000);
    }
    return s;
  }
}
