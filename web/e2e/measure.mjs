// SPDX-License-Identifier: LGPL-3.0-or-later
// The browser edition's figures: transfer size, time to the first title
// frame (desktop, and a phone with its CPU slowed 4x), the screen's size and
// the size of its words at common window sizes, the share of the screen's
// one-pixel strokes that keep a fully lit device pixel, main-thread time per
// keystroke and per name-mode turn, what the live region says in a short
// session, what the first reload after a new build shows, idle CPU, and one
// name-mode turn in chromium beside the same turn on the desktop
// (bench/web_turn_bench, same keys, same start time). Prints them; the
// targets are judged by people, not asserted.
//   KORVANDA_MEASURE=strokes,keys,... picks sections (default: all).
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import {
  deviceScreenshot, fullyLitStrokes, launchBrowser, openPage, requiredEnv, runDesktop, shownScreenPlace, startServer,
  stats, waitForWaits,
} from './harness.mjs';

const siteDir = requiredEnv('KORVANDA_SITE');
const turnBench = process.env.KORVANDA_TURN_BENCH;
const replayTool = process.env.KORVANDA_REPLAY;
const dataDir = process.env.KORVANDA_DATA;
const webDir = dirname(dirname(fileURLToPath(import.meta.url)));
const sections = (process.env.KORVANDA_MEASURE || 'all').split(',');
const wanted = (name) => sections.includes('all') || sections.includes(name);
const TURNS = 50;   // kTimedTurns in bench/web_turn_bench.cpp
const SEED = 4242;  // as in bench/web_turn_bench.cpp
const LOADS = 7;
const IDLE_SECONDS = 5;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// What the page needs before its first frame; the rest (worker, manifest,
// icons) comes after it, for the offline copy and installing.
const TO_START = ['index.html', 'korvanda-page.js', 'korvanda.css', 'korvanda-build.js', 'korvanda.js',
  'korvanda.wasm', 'korvanda.data'];

function sizes() {
  const total = { raw: 0, gzip: 0 };
  const start = { raw: 0, gzip: 0 };
  const lines = [];
  for (const name of readdirSync(siteDir).sort()) {
    const bytes = readFileSync(join(siteDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    for (const sum of TO_START.includes(name) ? [total, start] : [total]) {
      sum.raw += bytes.length;
      sum.gzip += packed;
    }
    lines.push(`  ${name.padEnd(20)} ${kb(bytes.length).padStart(10)} ${kb(packed).padStart(10)} gzip` +
      `${TO_START.includes(name) ? '' : '  (after the first frame)'}`);
  }
  return { total, start, lines };
}

// Bytes over the network on a first visit with the service worker at work,
// from the page's resource timing (the worker's own fetches are not in it:
// they come from the HTTP cache the page has just filled, but for the
// files the page does not load itself).
async function firstVisitBytes(url) {
  const fresh = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(fresh.context, url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    return await page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource'))
      .reduce((sum, entry) => sum + entry.transferSize, 0));
  } finally {
    await fresh.close();
  }
}

// Navigation to the first title frame: drawn on the program's canvas, and
// shown on the page's (the next animation frame). With `cpuSlowdown`, the
// page runs with chromium's CPU throttling from the start.
async function firstFrames(browser, url, cpuSlowdown = 1) {
  const drawn = [];
  const shown = [];
  for (let i = 0; i < LOADS; ++i) {
    const { page } = await openPage(browser.context, url, {
      beforeLoad: async (opened) => {
        if (cpuSlowdown === 1) return;
        const cdp = await opened.context().newCDPSession(opened);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
      },
    });
    await page.waitForFunction(() => window.Module.korvandaStats.firstShownMs !== null);
    const now = await stats(page);
    drawn.push(now.firstFrameMs);
    shown.push(now.firstShownMs);
    await page.close();
  }
  return { drawn, shown };
}

function describeFrames(label, { drawn, shown }) {
  console.log(`${label}: first load ${drawn[0].toFixed(0)} ms drawn, ${shown[0].toFixed(0)} ms shown; ` +
    `median of ${LOADS} ${median(drawn).toFixed(0)} ms drawn, ${median(shown).toFixed(0)} ms shown ` +
    '(target under 1000 ms)');
}

const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const WINDOWS = [
  ['1366x768 window', { viewport: { width: 1366, height: 768 } }],
  ['1920x937 window', { viewport: { width: 1920, height: 937 } }],
  ['390x844 phone', PHONE],
  ['844x390 phone', { ...PHONE, viewport: { width: 844, height: 390 } }],
];

async function screenSizes(url) {
  for (const [label, options] of WINDOWS) {
    const sized = await launchBrowser(options);
    try {
      const { page } = await openPage(sized.context, url);
      const size = await page.evaluate(() => {
        const shown = document.querySelector('canvas#view') || document.getElementById('screen');
        const rect = shown.getBoundingClientRect();
        const ratio = window.devicePixelRatio;
        return `${rect.width.toFixed(1)}x${rect.height.toFixed(1)} CSS px (${Math.round(rect.width * ratio)}x` +
          `${Math.round(rect.height * ratio)} device px, ${(rect.width * ratio / 640).toFixed(3)} a screen px), ` +
          `controls ${window.Module.korvandaStats.layout}`;
      });
      console.log(`  ${label.padEnd(16)} ${size}`);
    } finally {
      await sized.close();
    }
  }
}

// Plays 2 x TURNS wrong-answer turns with the start time fixed. The keys are
// dispatched inside the page, each keydown running the program on to its
// next wait before the next key, so the page's clock times the program
// itself: the first TURNS turns (code still being tiered up by the browser)
// and the next TURNS (warm), each with and without presenting the frames.
async function browserTurns(browser, url) {
  const { page } = await openPage(browser.context, `${url}?seed=${SEED}`);
  for (const key of ['x', '2']) await page.keyboard.press(key);
  await waitForWaits(page, 3);
  const result = await page.evaluate((turns) => {
    const send = (key) => window.dispatchEvent(new KeyboardEvent('keydown', { key }));
    const play = () => {
      const before = { ...window.Module.korvandaStats };
      const start = performance.now();
      for (let turn = 0; turn < turns; ++turn) ['z', 'z', 'Enter', ' '].forEach(send);
      const after = window.Module.korvandaStats;
      return {
        totalMs: (performance.now() - start) / turns,
        busyMs: (after.busyMs - before.busyMs) / turns,
        presentMs: (after.presentMs - before.presentMs) / turns,
        waits: (after.waits - before.waits) / turns,
      };
    };
    return [play(), play()];
  }, TURNS);
  const end = await stats(page);
  await page.close();
  if (end.state !== 'key' || end.waits !== 2 + 2 * 4 * TURNS + 1) {
    throw new Error(`the turns did not run as planned: ${JSON.stringify(end)}`);
  }
  return result;
}

// Main-thread task time while the program waits for a key: a key wait
// sleeps on a promise, with no timer and no polling.
async function idleCpu(browser, url) {
  const { page } = await openPage(browser.context, url);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((metric) => metric.name === 'TaskDuration').value;
  };
  await new Promise((resolve) => setTimeout(resolve, 2000));  // let loading settle
  const before = await taskSeconds();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const busy = (await taskSeconds()) - before;
  await page.close();
  return busy * 1000;
}

// The desktop's turn from bench/web_turn_bench: medians in ms, keyed by
// "from:presenting" (first timed turn, 0 or 1).
function desktopTurns() {
  if (!turnBench) return null;
  const run = spawnSync(turnBench, ['--benchmark_format=json', '--benchmark_repetitions=3',
    '--benchmark_report_aggregates_only=true'], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${turnBench} failed: ${run.stderr}`);
  const medians = JSON.parse(run.stdout).benchmarks.filter((b) => b.aggregate_name === 'median');
  const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
  const figures = {};
  for (const b of medians) {
    if (b.error_occurred) throw new Error(`${turnBench}: ${b.error_message}`);
    const from = /from:(\d+)/.exec(b.run_name)[1];
    const presenting = /presenting:(\d)/.exec(b.run_name)[1];
    figures[`${from}:${presenting}`] = b.real_time * toMs[b.time_unit];
  }
  return figures;
}


// ---- Main-thread time -----------------------------------------------------

// Main-thread task time in ms so far, through the DevTools protocol.
async function mainThreadClock(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  return async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return 1000 * metrics.find((metric) => metric.name === 'TaskDuration').value;
  };
}

// Runs in the page: sends each key in turn to the program as a keyboard
// would, and after each waits for the program's next wait and for two
// animation frames (the frame drawn and shown); with no keys, only the
// frames, for the baseline.
async function keysThenFrames(page, keys, rounds) {
  return page.evaluate(async ([list, n]) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const stats = window.Module.korvandaStats;
    for (let round = 0; round < n; ++round) {
      for (const key of list) {
        if (key !== null) {
          const waits = stats.waits;
          window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
          while (stats.waits === waits || stats.state !== 'key') await frame();
        }
        await frame();
        await frame();
      }
    }
  }, [keys, rounds]);
}

// Main-thread ms per round of `keys`, less the same number of frames with
// no key (what the page costs while nothing happens).
async function perRound(page, keys, rounds) {
  const clock = await mainThreadClock(page);
  const idleKeys = keys.map(() => null);
  let start = await clock();
  await keysThenFrames(page, idleKeys, rounds);
  const idle = (await clock()) - start;
  start = await clock();
  await keysThenFrames(page, keys, rounds);
  const busy = (await clock()) - start;
  return (busy - idle) / rounds;
}

async function throttled(page, rate) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
}

// A keystroke while a line is typed in find mode: letters and Backspaces.
async function keystrokeCost(options, rate) {
  const device = await launchBrowser(options);
  try {
    const { page } = await openPage(device.context, server.url);
    for (const key of ['x', '1']) await page.keyboard.press(key);
    await waitForWaits(page, 3);
    await throttled(page, rate);
    const keys = [...'abcdefghij', ...Array(10).fill('Backspace')];
    return (await perRound(page, keys, 2)) / keys.length;
  } finally {
    await device.close();
  }
}

// A wrong name-mode turn: two letters, Enter, and the key that goes on.
async function turnCost(options, rate) {
  const device = await launchBrowser(options);
  try {
    const { page } = await openPage(device.context, `${server.url}?seed=${SEED}`);
    for (const key of ['x', '2']) await page.keyboard.press(key);
    await waitForWaits(page, 3);
    await throttled(page, rate);
    return await perRound(page, ['z', 'z', 'Enter', ' '], 8);
  } finally {
    await device.close();
  }
}

// ---- Sharpness and the size of the words ----------------------------------

const STROKE_WINDOWS = [
  [1366, 768, 1], [1366, 768, 1.25], [1366, 768, 2], [1920, 937, 1], [1920, 937, 1.5], [1280, 800, 1],
  [1280, 800, 2], [1280, 1024, 1], [800, 600, 1], [800, 600, 2], [500, 400, 1], [500, 400, 3],
  [390, 844, 2], [390, 844, 3], [844, 390, 2], [844, 390, 3], [412, 915, 2.625],
];

function dataFiles() {
  const files = {};
  for (const name of ['can.bgi', 'LITT.CHR']) files[name] = readFileSync(join(dataDir, name));
  return files;
}

// Each window size and device pixel ratio: the share of the one-pixel
// strokes of the title, the menu and the find prompt's map that keep a fully
// lit device pixel, measured against korvanda-replay's frames.
async function strokeShares() {
  const screens = [['title', []], ['menu', ['x']], ['find prompt', ['x', '1']]];
  const frames = screens.map(([, keys]) => {
    const run = runDesktop(replayTool, keys.join(''), { dataFiles: dataFiles() });
    const waits = run.frames.filter((frame) => frame.kind !== 'final');
    return { waits: waits.length, rgb: waits[waits.length - 1].rgb };
  });
  const rows = [];
  for (const [width, height, ratio] of STROKE_WINDOWS) {
    const mobile = width < 900 && ratio > 1;
    const device = await launchBrowser({
      viewport: { width, height }, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile,
    });
    try {
      const { page } = await openPage(device.context, server.url);
      const shares = [];
      let place = null;
      for (let i = 0; i < screens.length; ++i) {
        for (const key of screens[i][1].slice(i === 0 ? 0 : screens[i - 1][1].length)) await page.keyboard.press(key);
        await waitForWaits(page, frames[i].waits);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        place = await shownScreenPlace(page);
        const shot = await deviceScreenshot(page);
        // Where the map pans (a window narrower than the screen at one
        // device pixel a pixel), the strokes in view.
        const visible = await page.evaluate(() => {
          const view = document.getElementById('view');
          if (!view || view.tagName === 'CANVAS') return null;
          const rect = view.getBoundingClientRect();
          const ratio = window.devicePixelRatio;
          return [rect.left, rect.top, rect.right, rect.bottom].map((v) => v * ratio);
        });
        shares.push(fullyLitStrokes(shot, frames[i].rgb, { ...place, visible }));
      }
      const strokes = shares.reduce((sum, share) => sum + share.strokes, 0);
      const lit = shares.reduce((sum, share) => sum + share.lit, 0);
      const seen = shares.reduce((sum, share) => sum + share.seen, 0);
      rows.push({ width, height, ratio, scale: place.scale, share: lit / strokes, each: shares.map((s) => s.share),
        seen: seen / shares.reduce((sum, share) => sum + share.all, 0) });
    } finally {
      await device.close();
    }
  }
  return rows;
}

// The CSS size of the screen's 8-pixel font, and of the page's own words
// about the screen (its text panel), on a 390x844 phone.
async function wordSizes() {
  const phone = await launchBrowser(PHONE);
  try {
    const { page } = await openPage(phone.context, server.url);
    for (const key of ['x', '2']) await page.keyboard.press(key);
    await waitForWaits(page, 3);
    return await page.evaluate(() => {
      const place = (document.querySelector('canvas#view') || document.getElementById('screen')).getBoundingClientRect();
      const panel = document.getElementById('words');
      let smallest = null;
      if (panel) {
        for (const element of panel.querySelectorAll('*')) {
          if (!element.textContent.trim() || element.offsetParent === null) continue;
          const size = parseFloat(getComputedStyle(element).fontSize);
          smallest = smallest === null ? size : Math.min(smallest, size);
        }
      }
      return { screenFont: 8 * place.height / 480, panel: smallest };
    });
  } finally {
    await phone.close();
  }
}

// ---- What the live region says --------------------------------------------

// A short session in name mode, with every text a screen reader would be
// handed by the page's live regions (what is added or changed in them).
async function liveRegionTranscript() {
  const device = await launchBrowser();
  try {
    const page = await device.context.newPage();
    await page.addInitScript(() => {
      window.spoken = [];
      // What is added to a live region, or changed in it: an element added
      // with its text counts once.
      const observer = new MutationObserver((records) => {
        const added = new Set();
        for (const record of records) for (const node of record.addedNodes || []) added.add(node);
        for (const record of records) {
          const target = record.target.nodeType === 1 ? record.target : record.target.parentElement;
          const region = target && target.closest('[aria-live]');
          if (!region || region.getAttribute('aria-live') === 'off') continue;
          if (record.type === 'characterData') window.spoken.push(record.target.data);
          for (const node of record.addedNodes || []) {
            if (added.has(record.target) || !node.textContent.trim()) continue;
            window.spoken.push(node.textContent);
          }
        }
      });
      document.addEventListener('DOMContentLoaded', () => observer.observe(document.body,
        { subtree: true, childList: true, characterData: true }));
    });
    await page.goto(`${server.url}?seed=${SEED}`);
    await waitForWaits(page, 1);
    const steps = [['x'], ['2'], [...'lake'], ['Enter'], [' '], [...'list', 'Enter'], [' '], [...'end', 'Enter']];
    const said = [];
    let heard = 0;
    for (const keys of steps) {
      const before = await stats(page);
      for (const key of keys) await page.keyboard.press(key === ' ' ? 'Space' : key);
      await page.waitForFunction((n) => window.Module.korvandaStats.waits > n && window.Module.korvandaStats.state === 'key',
        before.waits + keys.length - 1);
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
      const spoken = await page.evaluate(() => window.spoken);
      said.push([keys.join('').replace('Enter', ' Enter'), spoken.slice(heard)]);
      heard = spoken.length;
    }
    return said;
  } finally {
    await device.close();
  }
}

// ---- A new build and the first reload -------------------------------------

function restamp(dir) {
  spawnSync('cmake', [`-DSITE=${dir}`, `-DWORKER=${join(webDir, 'sw.js')}`, '-P', join(webDir, 'stamp-site.cmake')]);
  return /"version":"([0-9a-f]+)"/.exec(readFileSync(join(dir, 'korvanda-build.js'), 'utf8'))[1];
}

// With the page installed and open, a new build is put on the server and
// the page reloaded once: which build runs, and what the page said.
async function firstReload() {
  const copy = mkdtempSync(join(tmpdir(), 'korvanda-measure-site-'));
  cpSync(siteDir, copy, { recursive: true });
  const anHourAgo = new Date(Date.now() - 3600 * 1000);
  for (const name of readdirSync(copy)) utimesSync(join(copy, name), anHourAgo, anHourAgo);
  const own = await startServer(copy);
  const device = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(device.context, own.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const oldVersion = await page.evaluate(() => window.korvandaBuild.version);
    const css = join(copy, 'korvanda.css');
    writeFileSync(css, readFileSync(css, 'utf8') + '\n/* the next build */\n');
    const newVersion = restamp(copy);
    await page.reload();
    await waitForWaits(page, 1);
    const started = performance.now();
    // The page may take the new build over at once (it reloads itself) or
    // offer it: give it 5 s to do either.
    let version = await page.evaluate(() => window.korvandaBuild.version);
    let offered = false;
    while (performance.now() - started < 5000 && version !== newVersion && !offered) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      try {
        version = await page.evaluate(() => window.korvandaBuild.version);
        offered = await page.evaluate(() => /A new version is ready/.test(document.body.innerText));
      } catch {
        // reloading
      }
    }
    return {
      runs: version === newVersion ? 'the new build' : version === oldVersion ? 'the old build' : version,
      offered, seconds: (performance.now() - started) / 1000,
    };
  } finally {
    await device.close();
    await own.stop();
    rmSync(copy, { recursive: true, force: true });
  }
}

const server = await startServer(siteDir);
const browser = await launchBrowser();
try {
  console.log('Browser edition figures');
  if (wanted('size')) {
    const size = sizes();
    console.log(`transfer size: all files ${kb(size.total.raw)} as served (uncompressed, as python's ` +
      `http.server sends them), ${kb(size.total.gzip)} gzip (target under 250 KB gzip); to the first frame ` +
      `${kb(size.start.raw)}, ${kb(size.start.gzip)} gzip`);
    for (const line of size.lines) console.log(line);
    console.log(`first visit, what the page fetched over the network: ${kb(await firstVisitBytes(server.url))} ` +
      '(headers included; the worker then takes the files from the HTTP cache and fetches icon-512.png)');
  }
  if (wanted('frames')) {
    describeFrames('navigation to first title frame, desktop', await firstFrames(browser, server.url));
    const phone = await launchBrowser(PHONE);
    try {
      describeFrames('navigation to first title frame, 390x844 phone, 4x CPU slowdown',
        await firstFrames(phone, server.url, 4));
    } finally {
      await phone.close();
    }
  }
  if (wanted('layout')) {
    console.log('the screen\'s size:');
    await screenSizes(server.url);
    const words = await wordSizes();
    console.log(`words on a 390x844 phone: the screen's 8-pixel font ${words.screenFont.toFixed(2)} CSS px tall; ` +
      `the page's text about the screen ${words.panel === null ? 'none' : `${words.panel} CSS px`} (target 16 or more)`);
  }
  if (wanted('strokes')) {
    console.log('one-pixel strokes with a fully lit device pixel (title, menu, find prompt; target 99% or more):');
    for (const row of await strokeShares()) {
      console.log(`  ${`${row.width}x${row.height} at ${row.ratio}`.padEnd(20)} ${row.scale.toFixed(3)} device px ` +
        `a screen px: ${(100 * row.share).toFixed(1)}% (${row.each.map((v) => `${(100 * v).toFixed(1)}`).join(', ')})` +
        `${row.seen < 1 ? `; the map pans, ${(100 * row.seen).toFixed(0)}% of the strokes in view` : ''}`);
    }
  }
  if (wanted("keys")) {
    const phoneKey = await keystrokeCost(PHONE, 4);
    const desktopKey = await keystrokeCost({ viewport: { width: 3840, height: 2160 } }, 1);
    console.log(`main thread per keystroke (typing a line in find mode, the frame shown): 390x844 phone at 4x CPU ` +
      `slowdown ${phoneKey.toFixed(2)} ms (target 5 ms or less); 3840x2160 window ${desktopKey.toFixed(2)} ms`);
    const turn4k = await turnCost({ viewport: { width: 3840, height: 2160 } }, 1);
    const turnPhone = await turnCost(PHONE, 4);
    const turnLaptop = await turnCost({ viewport: { width: 1366, height: 768 } }, 1);
    console.log(`main thread per name-mode turn (four keys, each frame shown): 3840x2160 ${turn4k.toFixed(2)} ms, ` +
      `390x844 phone at 4x ${turnPhone.toFixed(2)} ms (target 10 ms or less for both); 1366x768 ` +
      `${turnLaptop.toFixed(2)} ms`);
  }
  if (wanted('live')) {
    console.log('what the live region says in a short name-mode session (start time 4242):');
    for (const [keys, said] of await liveRegionTranscript()) {
      console.log(`  ${JSON.stringify(keys).padEnd(14)} -> ${said.length ? said.map((t) => JSON.stringify(t)).join(' / ') : '(nothing)'}`);
    }
  }
  if (wanted('update')) {
    const reload = await firstReload();
    console.log(`a new build put on the server, the open page reloaded once: ${reload.runs} runs` +
      `${reload.offered ? ', and the page offers the new version' : ''} (${reload.seconds.toFixed(1)} s after the reload)`);
  }
  if (wanted('idle')) {
    const idle = await idleCpu(browser, server.url);
    console.log(`main-thread task time while waiting at the title for ${IDLE_SECONDS} s: ${idle.toFixed(1)} ms`);
  }
  if (wanted('turns')) {
    const turns = await browserTurns(browser, server.url);
    const native = desktopTurns();
    [0, TURNS].forEach((from, i) => {
      const t = turns[i];
      console.log(`name-mode turn, turns ${from + 1}-${from + TURNS}: chromium ${t.busyMs.toFixed(3)} ms ` +
        `computing, ${t.totalMs.toFixed(3)} ms with putting its ${t.waits} frames on the canvas`);
      if (native) {
        const bare = native[`${from}:0`];
        const presented = native[`${from}:1`];
        // The program's own work against the desktop's; what showing the
        // frames costs the page is the main-thread figure above.
        console.log(`  desktop (headless): ${bare.toFixed(3)} ms computing, ${presented.toFixed(3)} ms with ` +
          `converting each frame as the SDL window does; chromium/desktop ${(t.busyMs / bare).toFixed(2)}x ` +
          `computing (target within 2x), ${(t.totalMs / presented).toFixed(2)}x with the frames put on the canvas`);
      }
    });
  }
} finally {
  await browser.close();
  await server.stop();
}
