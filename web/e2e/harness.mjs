// SPDX-License-Identifier: LGPL-3.0-or-later
// What the end-to-end test and the measurements share: a static server for
// the built site, Debian's chromium through playwright-core, the page's own
// counters, the canvas's pixels, and the desktop program's frames for the
// same keys (through korvanda-replay) to compare them with.
import { spawn, spawnSync } from 'node:child_process';
import { accessSync, constants, copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

export const WIDTH = 640;
export const HEIGHT = 480;

export function requiredEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (web/run-tests.sh sets it)`);
  return value;
}

// The chromium on PATH; never a browser of playwright's own.
export function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (tools/setup-debian.sh --test installs it)');
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Serves `dir` on 127.0.0.1 with Debian's python; resolves once it answers.
export async function startServer(dir) {
  const port = await freePort();
  // Killed by the kernel should this process end without stopping it.
  const child = spawn('setpriv', ['--pdeathsig', 'KILL', '/usr/bin/python3', '-m', 'http.server', String(port),
    '--bind', '127.0.0.1'], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const url = `http://127.0.0.1:${port}/`;
  for (let attempt = 0; attempt < 100; ++attempt) {
    if (child.exitCode !== null) throw new Error(`http.server exited: ${stderr}`);
    try {
      const response = await fetch(url + 'index.html');
      if (response.ok) {
        const ended = new Promise((resolve) => child.once('exit', resolve));
        return { url, stop: () => { child.kill(); return ended; } };
      }
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  child.kill();
  throw new Error(`http.server did not answer on ${url}: ${stderr}`);
}

// A headless chromium with a fresh profile of its own. `options` are the
// context's (viewport, isMobile, hasTouch, deviceScaleFactor, ...) and
// `args` more command-line flags; service workers are blocked unless
// `serviceWorkers: 'allow'` is given, so that tests sharing one browser do
// not get each other's cached pages.
export async function launchBrowser({ args = [], ...options } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'korvanda-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport: { width: 1280, height: 1024 },
    serviceWorkers: 'block',
    ...options,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...args],
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits for the title, the first key wait (keys typed
// before the program runs are not its keys); `problems` collects page
// errors and failed requests.
export async function openPage(context, url, { beforeLoad } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  await waitForWaits(page, 1);
  return { page, problems };
}

export function stats(page) {
  return page.evaluate(() => ({ ...window.Module.korvandaStats }));
}

// Waits until the program has made `count` waits and sits in the last one
// (or has ended, when `state` is 'ended').
export async function waitForWaits(page, count, state = 'key') {
  await page.waitForFunction(([n, s]) => {
    const st = window.Module.korvandaStats;
    return st.state === 'ended' || (st.waits >= n && st.state === s);
  }, [count, state], { timeout: 15000 });
  const now = await stats(page);
  if (state !== 'ended' && now.state === 'ended') {
    throw new Error(`the program ended (status ${now.exitStatus}) before wait ${count}`);
  }
  return now;
}

export async function waitForEnd(page) {
  await page.waitForFunction(() => window.Module.korvandaStats.state === 'ended', null, { timeout: 15000 });
  return stats(page);
}

// The canvas as RGB bytes, row by row.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) {
      text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

export function rgbAt(rgb, x, y) {
  const i = (y * WIDTH + x) * 3;
  return [rgb[i], rgb[i + 1], rgb[i + 2]];
}

// Pixels of colour `colour` ([r, g, b]) in the inclusive box.
export function countColour(rgb, colour, left, top, right, bottom) {
  let count = 0;
  for (let y = top; y <= bottom; ++y) {
    for (let x = left; x <= right; ++x) {
      const [r, g, b] = rgbAt(rgb, x, y);
      if (r === colour[0] && g === colour[1] && b === colour[2]) ++count;
    }
  }
  return count;
}

// Decodes an 8-bit, non-interlaced PNG into RGB bytes: indexed (what
// korvanda-replay writes, through its palette), RGB or RGBA (what chromium's
// screenshots are; alpha dropped).
export function decodePng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let type = 0;
  let palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const chunk = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || ![2, 3, 6].includes(type) || body[12] !== 0) {
        throw new Error('not an 8-bit indexed, RGB or RGBA PNG');
      }
    } else if (chunk === 'PLTE') {
      palette = body;
    } else if (chunk === 'IDAT') {
      data.push(body);
    }
    offset += length + 12;
  }
  const channels = { 2: 3, 3: 1, 6: 4 }[type];
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  const samples = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = y * stride;
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? samples[row + x - channels] : 0;
      const up = y > 0 ? samples[row - stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? samples[row - stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      samples[row + x] = (value + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    if (type === 3) palette.copy(rgb, i * 3, samples[i] * 3, samples[i] * 3 + 3);
    else samples.copy(rgb, i * 3, i * channels, i * channels + 3);
  }
  return { width, height, rgb };
}

// Differences between two RGB screens: their count and the first few.
export function screenDifferences(actual, expected) {
  let count = 0;
  const first = [];
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    const j = i * 3;
    if (actual[j] !== expected[j] || actual[j + 1] !== expected[j + 1] || actual[j + 2] !== expected[j + 2]) {
      if (first.length < 5) {
        first.push(`(${i % WIDTH},${Math.floor(i / WIDTH)}) ${[...actual.subarray(j, j + 3)]} ` +
          `instead of ${[...expected.subarray(j, j + 3)]}`);
      }
      ++count;
    }
  }
  return { count, first };
}

// The desktop program run headless on the same keys: korvanda-replay with
// a directory of its own as the current one, holding `dataFiles` ({name:
// bytes}). A copy of the tool is run, from a directory with no data files
// beside or above it, so that it finds no data files but these.
let toolCopy = null;
function replayCopy(replayPath) {
  if (toolCopy === null) {
    const dir = mkdtempSync(join(tmpdir(), 'korvanda-replay-'));
    mkdirSync(join(dir, 'bin'));
    toolCopy = { dir, path: join(dir, 'bin', 'korvanda-replay') };
    copyFileSync(replayPath, toolCopy.path);
    process.on('exit', () => rmSync(dir, { recursive: true, force: true }));
  }
  return toolCopy.path;
}

// The edition is `language` ('en' unless given), never the machine's locale.
export function runDesktop(replayPath, script, { seed, dataFiles, noGraphics = false, language = 'en' }) {
  const tool = replayCopy(replayPath);
  const dir = mkdtempSync(join(tmpdir(), 'korvanda-desktop-'));
  try {
    for (const [name, bytes] of Object.entries(dataFiles)) writeFileSync(join(dir, name), bytes);
    writeFileSync(join(dir, 'keys.txt'), script);
    const args = [`--language=${language}`, '--frames', join(dir, 'frames')];
    if (seed !== undefined) args.push('--seed', String(seed));
    if (noGraphics) args.push('--no-graphics');
    args.push('keys.txt');
    const run = spawnSync(tool, args, { cwd: dir, encoding: 'latin1' });
    if (run.error) throw run.error;
    const list = readFileSync(join(dir, 'frames', 'frames.txt'), 'latin1').trim().split('\n');
    // Each frame's pixels are decoded when first asked for.
    const frames = list.map((line) => {
      const [file, kind, pauseMs] = line.split(' ');
      const png = readFileSync(join(dir, 'frames', file));
      let decoded = null;
      return {
        kind,
        pauseMs: Number(pauseMs),
        get rgb() {
          decoded ??= decodePng(png);
          return decoded.rgb;
        },
      };
    });
    return { status: run.status, stdout: run.stdout, frames };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The screen's one-pixel strokes: pixels whose colour differs from both
// neighbours across a row or both across a column.
export function onePixelStrokes(rgb) {
  const strokes = [];
  const same = (a, b) => rgb[a] === rgb[b] && rgb[a + 1] === rgb[b + 1] && rgb[a + 2] === rgb[b + 2];
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      const i = (y * WIDTH + x) * 3;
      const across = x > 0 && x < WIDTH - 1 && !same(i, i - 3) && !same(i, i + 3);
      const down = y > 0 && y < HEIGHT - 1 && !same(i, i - WIDTH * 3) && !same(i, i + WIDTH * 3);
      if (across || down) strokes.push([x, y]);
    }
  }
  return strokes;
}

// How many of `screen`'s one-pixel strokes keep a fully lit device pixel in
// a screenshot `shot` ({width, height, rgb} in device pixels) where the
// screen's pixel (x, y) covers device pixels [left + x * scale, left +
// (x + 1) * scale) across and likewise down: a device pixel centred in
// that square, of the stroke's own colour. With `place.visible` (a box in
// device pixels), only the strokes inside it count.
export function fullyLitStrokes(shot, screen, place) {
  const strokes = onePixelStrokes(screen);
  const EDGE = 0.02;  // layout rounding
  // Layout keeps sizes in 64ths of a CSS pixel: a canvas a hair off a whole
  // factor or a device pixel is drawn on them, as the compositor snaps it.
  const snap = (value, within) => (Math.abs(value - Math.round(value)) < within ? Math.round(value) : value);
  const scale = snap(place.scale, 0.005);
  const left = snap(place.left, 0.05);
  const top = snap(place.top, 0.05);
  // Only the strokes in the part of the page that shows the screen.
  const [vl, vt, vr, vb] = place.visible || [-Infinity, -Infinity, Infinity, Infinity];
  const inView = ([x, y]) => left + x * scale >= vl - EDGE && left + (x + 1) * scale <= vr + EDGE &&
    top + y * scale >= vt - EDGE && top + (y + 1) * scale <= vb + EDGE;
  const all = strokes.length;
  const seen = strokes.filter(inView);
  let lit = 0;
  for (const [x, y] of seen) {
    const s = (y * WIDTH + x) * 3;
    const colour = [screen[s], screen[s + 1], screen[s + 2]];
    // The device pixels whose centres fall on the stroke's pixel: scaled
    // nearest-neighbour, one of them shows it in its very colour; scaled
    // smoothly, none does unless a whole one lies inside it.
    const x0 = Math.ceil(left + x * scale - 0.5 - EDGE);
    const x1 = Math.ceil(left + (x + 1) * scale - 0.5 + EDGE);
    const y0 = Math.ceil(top + y * scale - 0.5 - EDGE);
    const y1 = Math.ceil(top + (y + 1) * scale - 0.5 + EDGE);
    let found = false;
    for (let j = Math.max(0, y0); j < Math.min(shot.height, y1) && !found; ++j) {
      for (let i = Math.max(0, x0); i < Math.min(shot.width, x1) && !found; ++i) {
        const d = (j * shot.width + i) * 3;
        found = Math.abs(shot.rgb[d] - colour[0]) <= 2 && Math.abs(shot.rgb[d + 1] - colour[1]) <= 2 &&
          Math.abs(shot.rgb[d + 2] - colour[2]) <= 2;
      }
    }
    if (found) ++lit;
  }
  return { strokes: seen.length, all, seen: seen.length, lit, share: seen.length ? lit / seen.length : 1 };
}

// Where the page shows the screen, in device pixels from the window's
// corner: the canvas seen (a copy of the program's, or the program's own).
export function shownScreenPlace(page) {
  return page.evaluate(() => {
    const shown = document.querySelector('canvas#view') || document.getElementById('screen');
    const rect = shown.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { left: rect.left * ratio, top: rect.top * ratio, scale: rect.width * ratio / 640, ratio };
  });
}

// The page as the device shows it, in device pixels.
export async function deviceScreenshot(page) {
  return decodePng(await page.screenshot({ type: 'png', scale: 'device', animations: 'disabled', caret: 'initial' }));
}

// Puts a copy of `name` with one byte changed in the page's offline cache;
// gives the cache's name.
export function damageCached(page, name) {
  return page.evaluate(async (file) => {
    const [cacheName] = await caches.keys();
    const cache = await caches.open(cacheName);
    const bytes = new Uint8Array(await (await cache.match(file)).arrayBuffer());
    bytes[bytes.length >> 1] ^= 0x55;
    await cache.put(file, new Response(bytes));
    return cacheName;
  }, name);
}
