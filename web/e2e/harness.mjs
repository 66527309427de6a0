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
  const child = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1'],
    { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const url = `http://127.0.0.1:${port}/`;
  for (let attempt = 0; attempt < 100; ++attempt) {
    if (child.exitCode !== null) throw new Error(`http.server exited: ${stderr}`);
    try {
      const response = await fetch(url + 'index.html');
      if (response.ok) return { url, stop: () => child.kill() };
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

// Decodes an 8-bit indexed, non-interlaced PNG (what korvanda-replay
// writes) into RGB bytes through its palette.
export function decodeIndexedPng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error('not an 8-bit indexed PNG');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += length + 12;
  }
  const raw = inflateSync(Buffer.concat(data));
  const indices = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const value = raw[y * (width + 1) + 1 + x];
      const left = x > 0 ? indices[y * width + x - 1] : 0;
      const up = y > 0 ? indices[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? indices[(y - 1) * width + x - 1] : 0;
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
      indices[y * width + x] = (value + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) palette.copy(rgb, i * 3, indices[i] * 3, indices[i] * 3 + 3);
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

export function runDesktop(replayPath, script, { seed, dataFiles, noGraphics = false }) {
  const tool = replayCopy(replayPath);
  const dir = mkdtempSync(join(tmpdir(), 'korvanda-desktop-'));
  try {
    for (const [name, bytes] of Object.entries(dataFiles)) writeFileSync(join(dir, name), bytes);
    writeFileSync(join(dir, 'keys.txt'), script);
    const args = ['--frames', join(dir, 'frames')];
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
          decoded ??= decodeIndexedPng(png);
          return decoded.rgb;
        },
      };
    });
    return { status: run.status, stdout: run.stdout, frames };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
