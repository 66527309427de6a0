// SPDX-License-Identifier: LGPL-3.0-or-later
// What the page's test files share: the site's server and a browser for
// each file, the desktop program to compare with, keys and device profiles.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  canvasRgb, deviceScreenshot, fullyLitStrokes, launchBrowser, requiredEnv, runDesktop, screenDifferences,
  shownScreenPlace, startServer, stats, waitForWaits,
} from './harness.mjs';
export { damageCached } from './harness.mjs';

export const siteDir = requiredEnv('KORVANDA_SITE');
export const replayTool = requiredEnv('KORVANDA_REPLAY');
export const dataDir = requiredEnv('KORVANDA_DATA');
export const webDir = dirname(dirname(fileURLToPath(import.meta.url)));

export const YELLOW = [0xff, 0xff, 0x55];
export const LIGHT_CYAN = [0x55, 0xff, 0xff];
export const WHITE = [0xff, 0xff, 0xff];

export function dataFiles(except = []) {
  const files = {};
  for (const name of ['can.bgi', 'LITT.CHR']) {
    if (!except.includes(name) && existsSync(join(dataDir, name))) files[name] = readFileSync(join(dataDir, name));
  }
  return files;
}

// Playwright key names and the replay tool's script syntax for the same key.
export const SCRIPT_NAMES = {
  Enter: '\n', Escape: '<esc>', Backspace: '<bs>', Tab: '<tab>', Space: ' ', 'Control+c': '<ctrl-c>',
  ArrowUp: '<up>', ArrowDown: '<down>', ArrowLeft: '<left>', ArrowRight: '<right>', Home: '<home>',
  End: '<end>', PageUp: '<pgup>', PageDown: '<pgdn>', Insert: '<ins>', Delete: '<del>', '<': '<lt>',
};
for (let n = 1; n <= 12; ++n) SCRIPT_NAMES[`F${n}`] = `<f${n}>`;

export function scriptOf(keys) {
  return keys.map((key) => {
    if (key in SCRIPT_NAMES) return SCRIPT_NAMES[key];
    if (key.length === 1) return key;
    throw new Error(`no script name for ${key}`);
  }).join('');
}

// A word typed key by key.
export const typed = (text) => [...text].map((ch) => (ch === ' ' ? 'Space' : ch));

export let server;
export let browser;

before(async () => {
  server = await startServer(siteDir);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

export async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// The desktop's frames for `keys`; the last one is where it waits next.
export function desktop(keys, options = {}) {
  const run = runDesktop(replayTool, scriptOf(keys), { dataFiles: dataFiles(), ...options });
  return { ...run, waits: run.frames.filter((frame) => frame.kind !== 'final') };
}

// Presses `keys` (after those already pressed) and checks that the page
// waits where the desktop waits after all of them, showing the same frame.
// With `pause`, the wait checked is instead the first timed pause the keys
// lead to (the desktop goes on past it to its next key wait).
export async function expectDesktopFrame(page, allKeys, newKeys, options = {}) {
  const before = await stats(page);
  await press(page, newKeys);
  return expectDesktopWait(page, allKeys, before, options);
}

// Checks that the page, after whatever gave it the keys since `before`
// (its counters then), waits where the desktop waits after `allKeys`.
export async function expectDesktopWait(page, allKeys, before, { pause = false, ...options } = {}) {
  const run = desktop(allKeys, options);
  const index = pause
    ? run.waits.findIndex((frame, i) => i >= before.waits && frame.kind === 'pause')
    : run.waits.length - 1;
  assert.ok(index >= 0, `the desktop pauses after ${scriptOf(allKeys)}`);
  const expected = run.waits[index];
  const now = await waitForWaits(page, index + 1, expected.kind === 'pause' ? 'pause' : 'key');
  assert.equal(now.waits, index + 1, `waits after ${scriptOf(allKeys)}`);
  const rgb = await canvasRgb(page);
  const diff = screenDifferences(rgb, expected.rgb);
  assert.equal(diff.count, 0, `pixels differing from the desktop after ${JSON.stringify(scriptOf(allKeys))}: ` +
    diff.first.join('; '));
  return rgb;
}

// A start time at which name mode's first pick is `name`, found by asking
// the desktop program which answer it takes as right (CORRECT pauses).
// `options` may name the edition ({ language: 'fr' }).
export function seedWhoseFirstPickIs(name, options = {}) {
  for (let seed = 1; seed < 500; ++seed) {
    const run = desktop(['x', '2', ...typed(name), 'Enter'], { ...options, seed });
    if (run.waits.some((frame) => frame.kind === 'pause' && frame.pauseMs === 2000)) {
      console.log(`# start time ${seed} picks ${name} first`);
      return seed;
    }
  }
  throw new Error(`no start time below 500 picks ${name} first`);
}

// The screen seen on the page: the program's canvas, its size in CSS
// pixels, its device pixels per screen pixel, and where its corner falls.
export function viewSize(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const rect = screen.getBoundingClientRect();
    const view = document.getElementById('view').getBoundingClientRect();
    const panel = document.getElementById('panel').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    const height = window.visualViewport ? window.visualViewport.height : window.innerHeight;
    return {
      css: [rect.width, rect.height], backing: [screen.width, screen.height], ratio,
      factor: rect.width * ratio / 640, corner: [rect.left * ratio, rect.top * ratio],
      view: [view.width, view.height],
      inside: view.left >= 0 && view.top >= 0 && view.right <= window.innerWidth && view.bottom <= height &&
        panel.right <= window.innerWidth + 0.5 && panel.bottom <= height + 0.5 &&
        [...document.querySelectorAll('button, input')].filter((e) => e.offsetParent !== null).every((e) => {
          const box = e.getBoundingClientRect();
          return box.left >= -0.5 && box.right <= Math.min(window.innerWidth, panel.right) + 0.5;
        }),
      scrolls: document.documentElement.scrollWidth > window.innerWidth ||
        document.documentElement.scrollHeight > window.innerHeight,
      fitted: window.Module.korvandaStats.fitted,
      layout: window.Module.korvandaStats.layout,
      // The window's room for the map, from what can be seen and what the
      // page promises the rest: beside the map, a panel of 280 px or 22 %
      // of the width and the zoom column (44 px and three gaps of 8); under
      // it, 230 px of panel and, where the zoom keys are a row, 52 px more.
      room: (() => {
        const page = getComputedStyle(document.getElementById('page'));
        const width = window.innerWidth - parseFloat(page.paddingLeft) - parseFloat(page.paddingRight);
        const inner = height - parseFloat(page.paddingTop) - parseFloat(page.paddingBottom);
        if (window.Module.korvandaStats.layout === 'beside') return [width - Math.max(280, width * 0.22) - 3 * 8 - 44, inner];
        const row = document.getElementById('zoom').classList.contains('row') ? 44 + 8 : 0;
        return [width, inner - 230 - row];
      })(),
    };
  });
}

export async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The map fills its room beside or above the panel: at its fitted size it
// takes the whole width or height the window leaves it (or, within a
// tenth, the whole factor below that), and never less than one device
// pixel a screen pixel, where a narrower view pans it instead.
export function assertFitsItsRoom(size, where) {
  assert.ok(size.factor >= 1 - 1e-3, `${where}: ${size.factor} device px a screen px`);
  if (size.factor <= 1 + 1e-3) return;
  const fill = Math.max(...[0, 1].filter((i) => size.room[i] > 0).map((i) => size.css[i] / size.room[i]));
  assert.ok(size.css[0] <= size.view[0] + 0.5 && size.css[1] <= size.view[1] + 0.5, `${where}: inside its view`);
  const whole = Math.abs(size.factor - Math.round(size.factor)) < 1e-3;
  assert.ok(fill >= 0.995 || (whole && fill >= 1 / 1.1 - 1e-3), `${where}: fills ${fill} of its room ${size.room} at ${size.factor} (${size.layout})`);
}

// The page as shown, against the program's canvas: every screen pixel a
// square of device pixels of its own colour, and the one-pixel strokes lit.
export async function shownAsCanvas(page) {
  const place = await shownScreenPlace(page);
  const shot = await deviceScreenshot(page);
  const screen = await canvasRgb(page);
  // Only what the map's view shows of it (magnified, the rest is cut off).
  const [view, zoomKeys] = await page.evaluate(() => ['view', 'zoom'].map((id) => {
    const rect = document.getElementById(id).getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return [rect.left * ratio, rect.top * ratio, rect.right * ratio, rect.bottom * ratio].map(Math.round);
  }));
  // The zoom buttons lie over the map's corner.
  const under = (i, j) => i >= zoomKeys[0] && i < zoomKeys[2] && j >= zoomKeys[1] && j < zoomKeys[3];
  let wrong = 0;
  let inside = 0;
  // Nearest-neighbour at any scale: a device pixel shows the screen pixel
  // under it, or, where it straddles two, one of those. A blend of them, or
  // a pixel from further off, is wrong.
  const whole = Math.abs(place.scale - Math.round(place.scale)) < 0.005;
  const scale = whole ? Math.round(place.scale) : place.scale;
  const left = Math.round(place.left);
  const top = Math.round(place.top);
  const sources = (offset, count) => {
    const first = Math.floor(offset / scale + 1e-6);
    const last = Math.floor((offset + 1) / scale - 1e-6);
    return [...new Set([first, last])].filter((v) => v >= 0 && v < count);
  };
  const across = Math.round(640 * scale);
  const down = Math.round(480 * scale);
  for (let y = 0; y < down; ++y) {
    const j = top + y;
    if (j < Math.max(0, view[1]) || j >= Math.min(shot.height, view[3])) continue;
    const rows = sources(y, 480);
    for (let x = 0; x < across; ++x) {
      const i = left + x;
      if (i < Math.max(0, view[0]) || i >= Math.min(shot.width, view[2])) continue;
      if (under(i, j)) continue;
      ++inside;
      // The compositor may blend the outermost device pixels of the
      // canvas's edge with what is behind it (at 2.625, half the last column).
      const edge = x < scale || y < scale || x >= 639 * scale || y >= 479 * scale;
      if (edge) continue;
      const d = (j * shot.width + i) * 3;
      const columns = sources(x, 640);
      const matches = rows.some((row) => columns.some((column) => {
        const s = (row * 640 + column) * 3;
        return shot.rgb[d] === screen[s] && shot.rgb[d + 1] === screen[s + 1] && shot.rgb[d + 2] === screen[s + 2];
      }));
      if (!matches) ++wrong;
    }
  }
  return { wrong, inside, place, lit: fullyLitStrokes(shot, screen, place) };
}

export const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
export const TABLET = { viewport: { width: 820, height: 1180 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// A device's own keyboard, as Android's sends it: a keydown 229
// "Unidentified" and then text put into the focused field, or a
// composition that grows and is then committed.
export async function softKeyboard(page) {
  const cdp = await page.context().newCDPSession(page);
  const unidentified = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
  return {
    async insert(text) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...unidentified });
      await cdp.send('Input.insertText', { text });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...unidentified });
    },
    async compose(steps, committed) {
      for (const text of steps) {
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...unidentified });
        await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      }
      await cdp.send('Input.insertText', { text: committed });
    },
    // Enter as a real key of the device's keyboard.
    async enter() {
      const enter = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13, text: '\r' };
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...enter });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...enter });
    },
  };
}

export function screenTextLines(page) {
  return page.locator('#words p, #words li').allTextContents();
}

// Plays by touch, checking each wait against the desktop given the same
// keys: `step(action, keys)` runs an action (taps, soft-keyboard input)
// that should amount to `keys`.
export function touchPlayer(page, options = {}) {
  const keys = [];
  return async (action, newKeys, { pause = false } = {}) => {
    const before = await stats(page);
    await action();
    keys.push(...newKeys);
    return expectDesktopWait(page, keys, before, { ...options, pause });
  };
}

// Whether an element is wholly inside the visual viewport.
export function inView(page, selector) {
  return page.evaluate((sel) => {
    const element = document.querySelector(sel);
    if (!element || element.offsetParent === null) return false;
    const rect = element.getBoundingClientRect();
    const vv = window.visualViewport;
    const [top, bottom] = vv ? [vv.offsetTop, vv.offsetTop + vv.height] : [0, window.innerHeight];
    return rect.height > 0 && rect.top >= top - 0.5 && rect.bottom <= bottom + 0.5 && rect.left >= -0.5 &&
      rect.right <= window.innerWidth + 0.5;
  }, selector);
}

// Records every text the live region is handed (what a screen reader says).
export async function listenToLiveRegion(page) {
  await page.addInitScript(() => {
    window.spoken = [];
    new MutationObserver(() => {
      const region = document.getElementById('said');
      const text = region ? region.textContent : '';
      if (text && text !== window.lastSpoken) window.spoken.push(text);
      window.lastSpoken = text;
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
}

export const spokenSince = async (page, from) => (await page.evaluate(() => window.spoken)).slice(from);

export async function failureShown(page) {
  await page.waitForFunction(() => window.Module && window.Module.korvandaStats.failure, null, { timeout: 15000 });
  const text = await page.locator('#status').innerText();
  assert.doesNotMatch(text, /Loading|Abort|ASSERTIONS|RuntimeError|exit status|instantiate|fetching/i, 'no build-tool words');
  assert.ok(await page.locator('#status').isVisible());
  return { text, failure: (await stats(page)).failure };
}


export const FR = { language: 'fr' };
// A key as a keyboard layout sends it: its `key` and the text it types.
export async function keyboardLayout(page) {
  const cdp = await page.context().newCDPSession(page);
  return {
    async key(key, text = key) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, text, unmodifiedText: text });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key });
    },
    // A dead key: no character of its own; the next key types the letter.
    async dead(letter) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Dead', code: 'BracketLeft' });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code: 'BracketLeft' });
      await this.key(letter);
    },
  };
}
