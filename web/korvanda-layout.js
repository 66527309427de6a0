// SPDX-License-Identifier: LGPL-3.0-or-later
// Layout and scaling. The program's 640x480 canvas is shown as it is, at a
// whole number of device pixels per screen pixel, scaled by the browser's
// compositor with nearest-neighbour sampling: no page script copies or
// resamples a pixel, so a keystroke costs only the changed boxes the program
// puts on the canvas, and every stroke keeps the same weight. Never below
// one device pixel per screen pixel (a narrower map pans instead; the words
// are in the panel). The map can be magnified by pinching, dragging, the +,
// - and Fit buttons and a double tap, and the panel of words sits beside the
// map or under it, in the visual viewport (what a phone's keyboard leaves).
// The FR | EN switch stands at the panel's top, by the heading, or, where
// the zoom buttons make a row under the map, at the left of that row, so it
// takes none of the room under it; where room is tight it gives way to the
// question and the answer, as the heading does.

const PANEL_BESIDE_MIN = 280;   // CSS px of panel beside the map
const PANEL_BELOW_MIN = 230;    // CSS px under the map: question, answer and keys
const PANEL_BELOW_LEAST = 110;  // ... or at least the answer's field and a line
const GAP = 8;
const KEY = 44;                 // a zoom button's side; GAP between them
const TAP_SLOP = 10;            // CSS px a tap may move
const DOUBLE_TAP_MS = 350;

export class Layout {
  constructor({ page, view, screen, panel, zoomKeys, masthead, languageKeys, telemetry, onTap }) {
    Object.assign(this, { page, view, screen, panel, zoomKeys, masthead, languageKeys, telemetry, onTap });
    this.fitZoom = 1;
    this.zoom = null;      // device px per screen px; null while fitted
    this.panX = 0;         // the canvas's offset in the view, CSS px
    this.panY = 0;
    this.pointers = new Map();
    this.gesture = null;
    this.lastTap = null;
    this.full = false;     // the panel alone, at full width (end page, failures)

    window.addEventListener('resize', () => this.fit());
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', () => this.fit());
      window.visualViewport.addEventListener('scroll', () => this.fit());
    }
    // A change of device pixel ratio (browser zoom, another monitor).
    this.watchRatio();
    view.addEventListener('pointerdown', (event) => this.pointerDown(event));
    view.addEventListener('pointermove', (event) => this.pointerMove(event));
    view.addEventListener('pointerup', (event) => this.pointerUp(event));
    view.addEventListener('pointercancel', (event) => this.pointerUp(event, true));
    view.addEventListener('wheel', (event) => this.wheel(event), { passive: false });
  }

  watchRatio() {
    if (!window.matchMedia) return;
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    const changed = () => {
      query.removeEventListener('change', changed);
      this.fit();
      this.watchRatio();
    };
    query.addEventListener('change', changed);
  }

  visibleArea() {
    const vv = window.visualViewport;
    if (vv) return { width: vv.width, height: vv.height, left: vv.offsetLeft, top: vv.offsetTop };
    return { width: window.innerWidth, height: window.innerHeight, left: 0, top: 0 };
  }

  showPanelOnly(full) {
    this.full = full;
    this.fit();
  }

  // Places the map and the panel in what can be seen.
  fit() {
    const area = this.visibleArea();
    const style = this.page.style;
    style.left = `${area.left}px`;
    style.top = `${area.top}px`;
    style.width = `${area.width}px`;
    style.height = `${area.height}px`;
    const padding = getComputedStyle(this.page);
    const inner = {
      left: parseFloat(padding.paddingLeft) || 0,
      top: parseFloat(padding.paddingTop) || 0,
    };
    inner.width = area.width - inner.left - (parseFloat(padding.paddingRight) || 0);
    inner.height = area.height - inner.top - (parseFloat(padding.paddingBottom) || 0);
    const ratio = window.devicePixelRatio || 1;
    const panel = this.panel.style;

    if (this.full) {
      this.view.hidden = true;
      this.zoomKeys.hidden = true;
      Object.assign(panel, { left: `${inner.left}px`, top: `${inner.top}px`, width: `${inner.width}px`,
        height: `${inner.height}px` });
      this.telemetry.layout = 'panel';
      this.placeLanguageKeys(null);
      this.page.classList.add('placed');
      return;
    }
    this.view.hidden = false;
    // The device pixels a screen pixel takes when the map fills its room,
    // never fewer than one. Shown nearest-neighbour, so every stroke keeps
    // fully lit device pixels at any such scale; a scale just above a whole
    // one becomes that whole one, whose pixels are all of one size, for
    // little loss of room. On a phone, a whole factor alone would leave the
    // map at half the screen's width.
    const factorFor = (width, height) => {
      const fit = Math.min(Math.floor(width) * ratio / 640, Math.floor(height) * ratio / 480);
      if (fit <= 1) return 1;
      const whole = Math.floor(fit);
      return fit < whole * 1.1 ? whole : fit;
    };
    // Beside, on a screen wider than tall with room for a panel; else below.
    // Beside the map, the zoom buttons stand in a column of their own, a
    // key wide; a label wider than a key and a gap (another edition's
    // words) widens the column by the difference.
    const widest = Math.max(0, ...[...this.zoomKeys.children].map((key) => key.offsetWidth));
    const extra = Math.max(0, widest - KEY - GAP);
    const besideWidth = inner.width - Math.max(PANEL_BESIDE_MIN, inner.width * 0.22) - 3 * GAP - KEY - extra;
    const beside = inner.width > inner.height * 1.15 && besideWidth * ratio >= 640;
    let viewWidth;
    let viewHeight;
    let zoomRow = false;
    if (beside) {
      const factor = factorFor(besideWidth, inner.height);
      viewWidth = Math.min(besideWidth, 640 * factor / ratio);
      viewHeight = Math.min(inner.height, 480 * factor / ratio);
      this.fitZoom = factor;
    } else {
      viewWidth = inner.width;
      // A smaller panel rather than a map cut short, down to the answer's field.
      const whole = 480 / ratio;
      const below = inner.height - PANEL_BELOW_MIN >= whole || inner.height - PANEL_BELOW_LEAST < whole
        ? PANEL_BELOW_MIN : inner.height - Math.ceil(whole);
      const room = Math.max(120, inner.height - below);
      const factor = factorFor(viewWidth, Math.min(room, viewWidth * 0.75));
      this.fitZoom = factor;
      viewHeight = Math.min(room, Math.max(480 * factor / ratio, Math.min(room, viewWidth * 0.75)));
      viewHeight = Math.min(viewHeight, Math.ceil(480 * factor / ratio));
      // No margin at the map's right for the zoom buttons, or a map too low
      // for their column (it would run into the panel): their row under it
      // takes from the map, not from the question and answer.
      zoomRow = (viewWidth - 640 * factor / ratio) / 2 < KEY + GAP + extra || viewHeight < 3 * KEY + 3 * GAP;
      if (zoomRow) viewHeight = Math.min(viewHeight, Math.max(120, inner.height - below - KEY - GAP));
    }
    // Whole CSS pixels, and never less than the fitted map, which a scale
    // that is not whole can leave a fraction of a pixel wide.
    viewWidth = Math.min(Math.floor(inner.width), Math.ceil(viewWidth - 1e-6));
    viewHeight = Math.min(Math.floor(inner.height), Math.ceil(viewHeight - 1e-6));
    this.telemetry.layout = beside ? 'beside' : 'below';
    this.telemetry.fitZoom = this.fitZoom;
    // Whole device pixels for the view's corner, so the canvas's pixels
    // fall on the device's.
    const snap = (value) => Math.round(value * ratio) / ratio;
    const view = this.view.style;
    const left = snap(inner.left);
    const top = snap(inner.top);
    Object.assign(view, { left: `${left}px`, top: `${top}px`, width: `${viewWidth}px`, height: `${viewHeight}px` });
    // The zoom buttons: a column right of the map beside it, or in the
    // margin the map leaves at its right under it; else a row under the map.
    this.zoomKeys.classList.toggle('row', zoomRow);
    let zoomLeft = left + viewWidth - KEY - GAP - extra;
    let zoomTop = top + GAP;
    let panelLeft = inner.left;
    let panelTop = top + viewHeight + 4;
    if (beside) {
      zoomLeft = left + viewWidth + GAP;
      zoomTop = top;
      panelLeft = zoomLeft + KEY + 2 * GAP + extra;
    } else if (zoomRow) {
      // As wide as its buttons are, which their labels may make wider than keys.
      const rowWidth = Math.max(3 * KEY + 2 * GAP, this.zoomKeys.offsetWidth);
      zoomLeft = inner.left + inner.width - rowWidth;
      zoomTop = top + viewHeight + 4;
      panelTop = zoomTop + KEY + GAP;
    }
    Object.assign(this.zoomKeys.style, { left: `${zoomLeft}px`, top: `${zoomTop}px` });
    if (beside) {
      Object.assign(panel, { left: `${panelLeft}px`, top: `${inner.top}px`,
        width: `${inner.left + inner.width - panelLeft}px`, height: `${inner.height}px` });
    } else {
      Object.assign(panel, { left: `${panelLeft}px`, top: `${panelTop}px`, width: `${inner.width}px`,
        height: `${inner.top + inner.height - panelTop}px` });
    }
    this.placeLanguageKeys(zoomRow ? { left: inner.left, top: zoomTop, room: zoomLeft - inner.left - GAP } : null);
    this.page.classList.toggle('beside', beside);
    this.page.classList.add('placed');
    // Where room is tight (a phone's keyboard up), the heading, and the
    // switch unless it stands in the zoom row, give theirs to the question.
    this.tightByHeight = (beside ? inner.height : inner.top + inner.height - panelTop) < 330;
    this.checkRoom();
    this.viewWidth = viewWidth;
    this.viewHeight = viewHeight;
    if (this.zoom !== null && this.zoom <= this.fitZoom) this.zoom = null;
    this.place();
  }

  // Tight also where the panel's words and controls do not fit it (a
  // narrow panel beside the map, another edition's longer labels): the
  // field and the keys stay in view, the words scroll.
  checkRoom() {
    const page = this.page;
    page.classList.toggle('tight', Boolean(this.tightByHeight));
    if (!this.tightByHeight && !this.full && this.panel.scrollHeight > this.panel.clientHeight + 1) {
      page.classList.add('tight');
    }
  }

  // The switch in the zoom row's line at `row` (its place, and the room left
  // of the zoom buttons), when it fits there; else by the heading.
  placeLanguageKeys(row) {
    const keys = this.languageKeys;
    if (!keys) return;
    // Its width as last seen: by a hidden heading it has none.
    if (keys.offsetWidth > 0) this.languageKeysWidth = keys.offsetWidth;
    const inRow = row !== null && (this.languageKeysWidth || 0) <= row.room;
    const home = inRow ? this.page : this.masthead;
    if (keys.parentElement !== home) home.prepend(keys);
    keys.classList.toggle('row', inRow);
    Object.assign(keys.style, inRow ? { left: `${row.left}px`, top: `${row.top}px` } : { left: '', top: '' });
  }

  currentZoom() {
    return this.zoom === null ? this.fitZoom : this.zoom;
  }

  maxZoom() {
    return Math.max(4, this.fitZoom + 2);
  }

  // Sizes and moves the canvas: centred where it is smaller than the view,
  // kept over it where larger.
  place() {
    const ratio = window.devicePixelRatio || 1;
    const zoom = this.currentZoom();
    const width = 640 * zoom / ratio;
    const height = 480 * zoom / ratio;
    const clamp = (pan, size, room) => (size <= room ? (room - size) / 2 : Math.min(0, Math.max(room - size, pan)));
    this.panX = clamp(this.panX, width, this.viewWidth);
    this.panY = clamp(this.panY, height, this.viewHeight);
    const rect = this.view.getBoundingClientRect();
    const align = (corner, pan) => Math.round((corner + pan) * ratio) / ratio - corner;
    const x = align(rect.left + this.view.clientLeft, this.panX);
    const y = align(rect.top + this.view.clientTop, this.panY);
    // Sized by a scale, not a CSS width: layout keeps sizes in 64ths of a
    // pixel, which cannot hold 640 device pixels at most ratios (213.33 CSS
    // px at 3), and a hair less than a whole factor drops a column.
    this.screen.style.transform = `translate(${x}px, ${y}px) scale(${zoom / ratio})`;
    this.shownAt = { x, y, scale: zoom / ratio };
    this.telemetry.zoom = zoom;
    this.telemetry.fitted = this.zoom === null;
    this.view.classList.toggle('pannable', width > this.viewWidth + 0.5 || height > this.viewHeight + 0.5);
    if (this.onPlaced) this.onPlaced();
  }

  // Shows the screen point (x, y) in the middle of the view at `zoom`
  // device px per screen px (within the fitted and the largest).
  lookAt(x, y, zoom) {
    const next = Math.min(this.maxZoom(), Math.max(this.fitZoom, zoom));
    const scale = next / (window.devicePixelRatio || 1);
    this.zoom = next <= this.fitZoom ? null : next;
    this.panX = this.viewWidth / 2 - x * scale;
    this.panY = this.viewHeight / 2 - y * scale;
    this.place();
  }

  // Zooms to `zoom` device px per screen px, keeping the screen point under
  // (clientX, clientY) where it is (the view's centre by default).
  zoomTo(zoom, clientX, clientY) {
    const rect = this.view.getBoundingClientRect();
    const anchorX = clientX === undefined ? rect.left + this.viewWidth / 2 : clientX;
    const anchorY = clientY === undefined ? rect.top + this.viewHeight / 2 : clientY;
    const before = this.currentZoom();
    const next = Math.min(this.maxZoom(), Math.max(this.fitZoom, zoom));
    const scale = next / before;
    this.panX = anchorX - rect.left - (anchorX - rect.left - this.panX) * scale;
    this.panY = anchorY - rect.top - (anchorY - rect.top - this.panY) * scale;
    this.zoom = next <= this.fitZoom ? null : next;
    this.place();
  }

  zoomIn(clientX, clientY) {
    this.zoomTo(Math.floor(this.currentZoom()) + 1, clientX, clientY);
  }

  // A double tap's closer look: about twice the size, at a whole factor.
  magnify(clientX, clientY) {
    const zoom = this.currentZoom();
    this.zoomTo(Math.max(Math.floor(zoom) + 1, Math.round(zoom * 2)), clientX, clientY);
  }

  zoomOut() {
    this.zoomTo(Math.ceil(this.currentZoom()) - 1);
  }

  fitWhole() {
    this.zoom = null;
    this.place();
  }

  // A point of the page in the screen's own pixels.
  screenPoint(clientX, clientY) {
    const rect = this.screen.getBoundingClientRect();
    return { x: (clientX - rect.left) * 640 / rect.width, y: (clientY - rect.top) * 480 / rect.height };
  }

  pointerDown(event) {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    this.pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    try {
      this.view.setPointerCapture(event.pointerId);
    } catch {
      // not a pointer that can be captured
    }
    if (this.pointers.size === 1) {
      this.gesture = { kind: 'press', startX: event.clientX, startY: event.clientY, panX: this.panX, panY: this.panY,
        at: event.timeStamp };
    } else if (this.pointers.size === 2) {
      const [a, b] = [...this.pointers.values()];
      this.gesture = { kind: 'pinch', distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, zoom: this.currentZoom() };
    }
  }

  pointerMove(event) {
    const pointer = this.pointers.get(event.pointerId);
    if (!pointer || !this.gesture) return;
    pointer.x = event.clientX;
    pointer.y = event.clientY;
    const gesture = this.gesture;
    if (gesture.kind === 'pinch' && this.pointers.size >= 2) {
      const [a, b] = [...this.pointers.values()];
      const distance = Math.hypot(a.x - b.x, a.y - b.y);
      this.zoomTo(gesture.zoom * distance / gesture.distance, (a.x + b.x) / 2, (a.y + b.y) / 2);
      return;
    }
    const dx = event.clientX - gesture.startX;
    const dy = event.clientY - gesture.startY;
    if (gesture.kind === 'press' && Math.hypot(dx, dy) > TAP_SLOP) gesture.kind = 'drag';
    if (gesture.kind === 'drag') {
      this.panX = gesture.panX + dx;
      this.panY = gesture.panY + dy;
      this.place();
    }
  }

  pointerUp(event, cancelled = false) {
    if (!this.pointers.delete(event.pointerId)) return;
    const gesture = this.gesture;
    if (!gesture) return;
    if (gesture.kind === 'pinch') {
      if (this.pointers.size === 0) {
        this.settle();
        this.gesture = null;
      }
      return;
    }
    this.gesture = null;
    if (cancelled || gesture.kind !== 'press') return;
    const last = this.lastTap;
    const double = last !== null && event.timeStamp - last.at < DOUBLE_TAP_MS &&
      Math.hypot(event.clientX - last.x, event.clientY - last.y) < 30;
    this.lastTap = double ? null : { at: event.timeStamp, x: event.clientX, y: event.clientY };
    this.onTap(event.clientX, event.clientY, double);
  }

  // A trackpad's pinch arrives as a wheel with Ctrl: the map's, not the page's.
  wheel(event) {
    if (!event.ctrlKey) return;
    event.preventDefault();
    this.zoomTo(this.currentZoom() * Math.exp(-event.deltaY / 200), event.clientX, event.clientY);
    clearTimeout(this.wheelSettle);
    this.wheelSettle = setTimeout(() => this.settle(), 250);
  }

  // After a pinch: a whole factor, sharp, every stroke alike; or, below the
  // first whole factor above the fit, the fitted view itself (the fit is
  // seldom whole: rounded, it would stop short of it or pass it).
  settle() {
    const zoom = this.currentZoom();
    if (this.zoom === null || zoom < Math.ceil(this.fitZoom - 1e-6) || Math.round(zoom) <= this.fitZoom) this.fitWhole();
    else this.zoomTo(Math.round(zoom));
  }
}
