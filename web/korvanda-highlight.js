// SPDX-License-Identifier: LGPL-3.0-or-later
// Where to look on the map. A highlight the program draws (a waterway in
// yellow) can be a few pixels wide: at a phone's fitted size it cannot be
// seen. The page finds it in the frame itself, as the pixels that turned
// yellow since the frame before (words drawn in yellow aside), and marks it
// over the map, never in the program's pixels: a ring around a highlight
// shown smaller than RING_BELOW CSS px, pulsing briefly, and a "Show me"
// button that magnifies the map onto it. Both go when the highlight goes.

const WIDTH = 640;
const HEIGHT = 480;
export const RING_BELOW = 64;   // CSS px: a highlight shown smaller than this gets a ring
const RING_MARGIN = 6;          // CSS px between the highlight and the ring's inner edge
const RING_LEAST = 18;          // CSS px, the smallest inner radius
const RING_BORDER = 3;
const SHOW_ME_SHARE = 0.4;      // of the view's smaller side the highlight may take when shown

// The yellow of palette index 14 as the canvas holds it (R, G, B, A in memory).
const BLACK = new Uint32Array(new Uint8Array([0, 0, 0, 0xff]).buffer)[0];
const lineKey = (line) => `${line.left} ${line.top} ${line.text}`;

const YELLOW = new Uint32Array(new Uint8Array([0xff, 0xff, 0x55, 0xff]).buffer)[0];

export class Highlight {
  // `texts` are the page's words in its edition (korvanda-texts.js).
  constructor({ view, layout, bar, after, telemetry, texts }) {
    Object.assign(this, { view, layout, telemetry });
    this.yellow = new Uint8Array(WIDTH * HEIGHT);    // yellow in the frame last shown
    this.marked = new Uint8Array(WIDTH * HEIGHT);    // the highlight's pixels
    this.count = 0;
    this.box = null;                                 // [left, top, right, bottom], inclusive
    this.fresh = [];                                 // pixels just turned yellow
    this.lost = false;
    this.lines = [];
    this.drawn = [];            // lines new at this wait
    this.settleQueued = false;
    this.telemetry.highlight = null;

    this.ring = document.createElement('div');
    this.ring.id = 'ring';
    this.ring.setAttribute('aria-hidden', 'true');
    this.ring.hidden = true;
    view.appendChild(this.ring);

    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'show-me';
    button.textContent = texts.showMe;
    button.setAttribute('aria-label', texts.showMeLabel);
    button.hidden = true;
    // Pressed by a finger or the mouse, it leaves the focus where it is:
    // a phone's keyboard stays up and the next keys go to the answer.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => this.showMe());
    if (after && after.parentNode === bar) after.after(button);
    else bar.appendChild(button);
    this.button = button;
  }

  // The canvas's changed boxes (top, bottom, left, right, inclusive) after
  // a frame was put on it; `rgba` is the whole frame.
  frameChanged(rgba, boxes) {
    const pixels = new Uint32Array(rgba.buffer, rgba.byteOffset, WIDTH * HEIGHT);
    this.pixels = pixels;
    for (let b = 0; b < boxes.length; b += 4) {
      const [top, bottom, left, right] = [boxes[b], boxes[b + 1], boxes[b + 2], boxes[b + 3]];
      for (let y = top; y <= bottom; ++y) {
        for (let i = y * WIDTH + left, end = y * WIDTH + right; i <= end; ++i) {
          const now = pixels[i] === YELLOW ? 1 : 0;
          if (now === this.yellow[i]) continue;
          this.yellow[i] = now;
          if (now) {
            this.fresh.push(i);
          } else if (this.marked[i]) {
            this.marked[i] = 0;
            --this.count;
            this.lost = true;
          }
        }
      }
    }
    this.queueSettle();
  }

  // The screen's lines at the same wait: those just drawn in yellow are
  // words, not a highlight.
  screenText(lines) {
    const before = new Set(this.lines.map(lineKey));
    this.drawn = lines.filter((line) => !before.has(lineKey(line)));
    this.lines = lines;
    this.queueSettle();
  }

  closed() {
    this.yellow.fill(0);
    this.marked.fill(0);
    this.count = 0;
    this.fresh = [];
    this.lost = true;
    this.queueSettle();
  }

  // Once the program has run on to its wait (its words are told after its frame).
  queueSettle() {
    if (this.settleQueued) return;
    this.settleQueued = true;
    Promise.resolve().then(() => {
      this.settleQueued = false;
      this.settle();
    });
  }

  settle() {
    const boxes = this.drawn.filter((line) => this.inYellow(line))
      .map((line) => [line.left, line.top, line.right, line.bottom]);
    const inWords = (x, y) => boxes.some(([l, t, r, b]) => x >= l && x <= r && y >= t && y <= b);
    let changed = this.lost;
    for (const i of this.fresh) {
      if (!this.yellow[i] || this.marked[i]) continue;
      const x = i % WIDTH;
      const y = (i - x) / WIDTH;
      if (inWords(x, y)) continue;
      this.marked[i] = 1;
      ++this.count;
      changed = true;
    }
    this.fresh = [];
    this.drawn = [];
    this.lost = false;
    if (!changed) return;
    this.box = this.count > 0 ? this.bounds() : null;
    this.telemetry.highlight = this.box ? { box: this.box, pixels: this.count } : null;
    this.place(true);
  }

  // Whether a line is drawn in yellow: its box holds yellow and nothing
  // but black besides (a line in another colour over a highlight holds
  // that colour too).
  inYellow(line) {
    const pixels = this.pixels;
    if (!pixels) return false;
    let yellow = false;
    for (let y = Math.max(0, line.top); y <= Math.min(HEIGHT - 1, line.bottom); ++y) {
      for (let x = Math.max(0, line.left); x <= Math.min(WIDTH - 1, line.right); ++x) {
        const pixel = pixels[y * WIDTH + x];
        if (pixel === YELLOW) yellow = true;
        else if (pixel !== BLACK) return false;
      }
    }
    return yellow;
  }

  bounds() {
    let [left, top, right, bottom] = [WIDTH, HEIGHT, -1, -1];
    for (let y = 0; y < HEIGHT; ++y) {
      const row = y * WIDTH;
      for (let x = 0; x < WIDTH; ++x) {
        if (!this.marked[row + x]) continue;
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        bottom = y;
      }
    }
    return [left, top, right, bottom];
  }

  // Puts the ring and the button where the map now shows the highlight
  // (after a new highlight, a zoom or a pan); `anew` restarts the pulse.
  place(anew = false) {
    const ring = this.ring;
    const shown = this.layout.shownAt;
    if (!this.box || !shown || this.view.hidden) {
      ring.hidden = true;
      this.button.hidden = true;
      return;
    }
    const [left, top, right, bottom] = this.box;
    const s = shown.scale;
    const width = (right - left + 1) * s;
    const height = (bottom - top + 1) * s;
    const cx = shown.x + (left + right + 1) / 2 * s;
    const cy = shown.y + (top + bottom + 1) / 2 * s;
    const small = Math.max(width, height) < RING_BELOW;
    const inView = shown.x + left * s >= 0 && shown.y + top * s >= 0 &&
      shown.x + (right + 1) * s <= this.layout.viewWidth && shown.y + (bottom + 1) * s <= this.layout.viewHeight;
    this.button.hidden = !(small || !inView);
    if (!small) {
      ring.hidden = true;
      return;
    }
    const inner = Math.max(RING_LEAST, Math.hypot(width, height) / 2 + RING_MARGIN);
    const outer = inner + RING_BORDER;
    Object.assign(ring.style, { left: `${cx - outer}px`, top: `${cy - outer}px`, width: `${2 * outer}px`,
      height: `${2 * outer}px`, borderWidth: `${RING_BORDER}px` });
    if (anew || ring.hidden) {
      // A fresh pulse: the animation starts again with the element shown anew.
      ring.classList.remove('pulse');
      ring.hidden = false;
      void ring.offsetWidth;
      ring.classList.add('pulse');
    }
  }

  // Magnifies the map onto the highlight: larger than fitted, the highlight
  // in the middle of the view and within part of it.
  showMe() {
    if (!this.box) return;
    const [left, top, right, bottom] = this.box;
    const layout = this.layout;
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(layout.viewWidth, layout.viewHeight) * SHOW_ME_SHARE * ratio;
    const side = Math.max(right - left + 1, bottom - top + 1);
    const wanted = Math.floor(room / side);
    const zoom = Math.min(layout.maxZoom(), Math.max(Math.floor(layout.fitZoom) + 1, wanted));
    layout.lookAt((left + right + 1) / 2, (top + bottom + 1) / 2, zoom);
  }
}
