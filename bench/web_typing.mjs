// SPDX-License-Identifier: LGPL-3.0-or-later
// Main-thread cost of typing into the page as a learner does: real key
// input (the DevTools protocol's key events, through Playwright's keyboard)
// into the focused answer field, on a 390x844 phone with its CPU slowed 4x
// and on a 4K desktop. For each key: main-thread task time (CDP
// Performance.getMetrics TaskDuration) from just before the key to the
// second animation frame after the program's next wait, less the same
// measurement with no key (the page's idle cost and the measuring itself).
// A name-mode turn: the same from Enter to the verdict drawn (a wrong
// answer, so that the verdict is a key wait). Prints medians and ranges.
//   KORVANDA_SITE=build-web/site node bench/web_typing.mjs
import { launchBrowser, openPage, requiredEnv, startServer, stats } from '../web/e2e/harness.mjs';

const site = requiredEnv('KORVANDA_SITE');
const KEYS = 60;
const TURNS = 20;

const profiles = [
  { name: 'phone 390x844, 4x slower CPU', throttle: 4,
    options: { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 } },
  { name: 'desktop 3840x2160', throttle: 1, options: { viewport: { width: 3840, height: 2160 }, deviceScaleFactor: 1 } },
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(values).toFixed(2)} ms (min ${sorted[0].toFixed(2)}, max ${sorted.at(-1).toFixed(2)}, n ${values.length})`;
}

async function measureProfile(server, profile) {
  const browser = await launchBrowser(profile.options);
  try {
    const { page } = await openPage(browser.context, `${server.url}?seed=4242&lang=en`);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const taskMs = async () => 1000 * (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    await page.evaluate(() => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
      // Resolves at the second frame after the program's next key wait.
      window.korvandaAfterWait = async (waits) => {
        const st = window.Module.korvandaStats;
        while (!(st.waits > waits && st.state === 'key')) await frame();
        await frame();
        await frame();
      };
      window.korvandaTwoFrames = async () => { await frame(); await frame(); };
    });
    if (profile.throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.throttle });
    const press = async (key) => {
      const before = (await stats(page)).waits;
      await page.keyboard.press(key);
      await page.evaluate((w) => window.korvandaAfterWait(w), before);
    };
    // One key, timed; and the same with no key.
    const timedKey = async (key) => {
      const before = (await stats(page)).waits;
      const t0 = await taskMs();
      await page.keyboard.press(key);
      await page.evaluate((w) => window.korvandaAfterWait(w), before);
      return (await taskMs()) - t0;
    };
    const timedIdle = async () => {
      const t0 = await taskMs();
      await page.evaluate(() => window.korvandaTwoFrames());
      return (await taskMs()) - t0;
    };
    await press('x');
    await press('1');  // find mode: a line typed and mended
    await page.locator('#answer').focus();
    const keys = [];
    const idle = [];
    const text = 'great slave lake';
    for (let i = 0; keys.length < KEYS; ++i) {
      const ch = text[i % text.length];
      keys.push(await timedKey(ch === ' ' ? 'Space' : ch));
      idle.push(await timedIdle());
      if (i % text.length === text.length - 1) {
        for (let k = 0; k < text.length; ++k) await press('Backspace');
      }
    }
    for (let k = 0; k < 79; ++k) { if (!(await page.locator('#answer').inputValue())) break; await press('Backspace'); }
    await press('e'); await press('n'); await press('d'); await press('Enter');
    await press('2');  // name mode: wrong answers, the verdict a key wait
    await page.locator('#answer').focus();
    const turns = [];
    for (let t = 0; t < TURNS; ++t) {
      await press('z');
      await press('z');
      turns.push(await timedKey('Enter'));
      await press('Space');
    }
    const idleMedian = median(idle);
    return {
      key: keys.map((ms) => ms - idleMedian),
      turn: turns.map((ms) => ms - idleMedian),
      idle: idleMedian,
    };
  } finally {
    await browser.close();
  }
}

const server = await startServer(site);
try {
  for (const profile of profiles) {
    const result = await measureProfile(server, profile);
    console.log(`${profile.name}: idle two frames ${result.idle.toFixed(2)} ms`);
    console.log(`  a key typed into the field: ${summary(result.key)}`);
    console.log(`  a name-mode turn, Enter to the verdict drawn: ${summary(result.turn)}`);
  }
} finally {
  await server.stop();
}
