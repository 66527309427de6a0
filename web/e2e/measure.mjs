// The browser edition's figures: transfer size, time to the first title
// frame (desktop, and a phone with its CPU slowed 4x), the screen's size at
// common window sizes, idle CPU, and one name-mode turn in chromium beside
// the same turn on the desktop (bench/web_turn_bench, same keys, same start
// time). Prints them; the targets are judged by people, not asserted.
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openPage, requiredEnv, startServer, stats, waitForWaits } from './harness.mjs';

const siteDir = requiredEnv('KORVANDA_SITE');
const turnBench = process.env.KORVANDA_TURN_BENCH;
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
        const view = document.getElementById('view');
        return `${view.clientWidth}x${view.clientHeight} CSS px (${view.width}x${view.height} device px), ` +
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

const server = await startServer(siteDir);
const browser = await launchBrowser();
try {
  const size = sizes();
  console.log('Browser edition figures');
  console.log(`transfer size: all files ${kb(size.total.raw)} as served (uncompressed, as python's ` +
    `http.server sends them), ${kb(size.total.gzip)} gzip (target under 250 KB gzip); to the first frame ` +
    `${kb(size.start.raw)}, ${kb(size.start.gzip)} gzip`);
  for (const line of size.lines) console.log(line);
  console.log(`first visit, what the page fetched over the network: ${kb(await firstVisitBytes(server.url))} ` +
    '(headers included; the worker then takes the files from the HTTP cache and fetches icon-512.png)');

  describeFrames('navigation to first title frame, desktop', await firstFrames(browser, server.url));
  const phone = await launchBrowser(PHONE);
  try {
    describeFrames('navigation to first title frame, 390x844 phone, 4x CPU slowdown',
      await firstFrames(phone, server.url, 4));
  } finally {
    await phone.close();
  }
  console.log('the screen\'s size:');
  await screenSizes(server.url);

  const idle = await idleCpu(browser, server.url);
  console.log(`main-thread task time while waiting at the title for ${IDLE_SECONDS} s: ${idle.toFixed(1)} ms`);

  const turns = await browserTurns(browser, server.url);
  const native = desktopTurns();
  [0, TURNS].forEach((from, i) => {
    const t = turns[i];
    console.log(`name-mode turn, turns ${from + 1}-${from + TURNS}: chromium ${t.busyMs.toFixed(3)} ms ` +
      `computing, ${t.totalMs.toFixed(3)} ms with presenting its ${t.waits} frames`);
    if (native) {
      const bare = native[`${from}:0`];
      const presented = native[`${from}:1`];
      console.log(`  desktop (headless): ${bare.toFixed(3)} ms computing, ${presented.toFixed(3)} ms with ` +
        `converting each frame as the SDL window does; chromium/desktop ${(t.busyMs / bare).toFixed(2)}x ` +
        `computing, ${(t.totalMs / presented).toFixed(2)}x with presenting (target within 2x)`);
    }
  });
} finally {
  await browser.close();
  server.stop();
}
