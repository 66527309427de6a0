// SPDX-License-Identifier: LGPL-3.0-or-later
// The page as a learner uses it, on phone, tablet and desktop profiles:
// highlights that can always be found (a ring over the map, "Show me"),
// answers the field and the program agree on, a damaged page module said
// as such, what a screen reader hears, every control in view at every
// window size, and what axe-core finds.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  canvasRgb, damageCached, launchBrowser, openPage, requiredEnv, runDesktop, screenDifferences, startServer, stats,
} from './harness.mjs';

const siteDir = requiredEnv('KORVANDA_SITE');
const replayTool = requiredEnv('KORVANDA_REPLAY');
const dataDir = requiredEnv('KORVANDA_DATA');

const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const TABLET = { viewport: { width: 820, height: 1180 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const DESKTOP = { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 };
const PROFILES = { phone: PHONE, tablet: TABLET, desktop: DESKTOP };

let server;
let RING_BELOW;  // the size under which the page rings a highlight

before(async () => {
  server = await startServer(siteDir);
  // From the module the site serves (as a module whatever the Node.js).
  const source = await (await fetch(`${server.url}korvanda-highlight.js`)).text();
  ({ RING_BELOW } = await import(`data:text/javascript,${encodeURIComponent(source)}`));
});

after(async () => {
  await server?.stop();
});

function dataFiles() {
  const files = {};
  for (const name of ['can.bgi', 'LITT.CHR']) {
    if (existsSync(join(dataDir, name))) files[name] = readFileSync(join(dataDir, name));
  }
  return files;
}

// The desktop program's key waits for the replay script `script`.
function desktopWaits(script, seed) {
  const run = runDesktop(replayTool, script, { dataFiles: dataFiles(), seed });
  return run.frames.filter((frame) => frame.kind !== 'final');
}

// A start time at which name mode's first pick is `name` (its answer is CORRECT).
function seedWhoseFirstPickIs(name) {
  for (let seed = 1; seed < 800; ++seed) {
    if (desktopWaits(`x2${name}\n`, seed).some((frame) => frame.kind === 'pause' && frame.pauseMs === 2000)) {
      return seed;
    }
  }
  throw new Error(`no start time below 800 picks ${name} first`);
}

// Waits for the program's next key wait after the counters `before`.
async function nextKeyWait(page, before) {
  await page.waitForFunction((n) => {
    const st = window.Module.korvandaStats;
    return st.state === 'ended' || (st.waits > n && st.state === 'key');
  }, before.waits, { timeout: 15000 });
  // The page's own work at the wait (words, highlight) is done in a microtask.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return stats(page);
}

// A step: `action`, then the next key wait.
async function step(page, action) {
  const before = await stats(page);
  await action();
  return nextKeyWait(page, before);
}

// A device's own keyboard: a keydown 229 and the text put into the field.
async function softKeyboard(page) {
  const cdp = await page.context().newCDPSession(page);
  const unidentified = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
  return async (text) => {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...unidentified });
    await cdp.send('Input.insertText', { text });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...unidentified });
  };
}

// Presses or taps, as the profile would: a tap on a touch screen, a click else.
const press = (locator, touch) => (touch ? locator.tap() : locator.click());
const button = (page, name) => page.getByRole('button', { name, exact: true });

// Into a mode: "any key" at the title, then the menu's button.
async function enterMode(page, touch, mode, texts = { findEntry: '1 Find a waterway', nameEntry: '2 Name the waterway' }) {
  await step(page, () => (touch ? page.tap('#view') : page.keyboard.press('x')));
  // The menu's yellow title is words, not a highlight.
  assert.equal((await stats(page)).highlight, null, 'no highlight at the menu');
  await step(page, () => press(button(page, mode === 1 ? texts.findEntry : texts.nameEntry), touch));
}

// Types a line into the field and sends it with Enter.
async function answer(page, touch, text) {
  if (touch) {
    await (await softKeyboard(page))(text);
    // The bar's Enter, in either edition.
    return step(page, () => page.locator('#bar button[data-key="Enter"]').tap());
  }
  await page.locator('#answer').focus();
  await page.keyboard.type(text);
  return step(page, () => page.keyboard.press('Enter'));
}

// What the page shows of the highlight: the ring (its layout box, which a
// pulse's transform leaves alone) and the canvas, in CSS px of the window.
function ringAndCanvas(page) {
  return page.evaluate(() => {
    const ring = document.getElementById('ring');
    const view = document.getElementById('view').getBoundingClientRect();
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const shown = ring && !ring.hidden && getComputedStyle(ring).display !== 'none';
    const border = ring ? parseFloat(getComputedStyle(ring).borderLeftWidth) : 0;
    return {
      shown,
      cx: view.left + ring.offsetLeft + ring.offsetWidth / 2,
      cy: view.top + ring.offsetTop + ring.offsetHeight / 2,
      inner: ring.offsetWidth / 2 - border,
      round: getComputedStyle(ring).borderTopLeftRadius,
      canvas: { left: canvas.left, top: canvas.top, scale: canvas.width / 640 },
      view: { left: view.left, top: view.top, right: view.right, bottom: view.bottom },
      showMe: !document.getElementById('show-me').hidden,
    };
  });
}

const YELLOW = [0xff, 0xff, 0x55];
const isYellow = (rgb, i) => rgb[i * 3] === YELLOW[0] && rgb[i * 3 + 1] === YELLOW[1] && rgb[i * 3 + 2] === YELLOW[2];

// The pixels that turned yellow from `before` to `after`.
function turnedYellow(before, after) {
  const pixels = [];
  for (let i = 0; i < 640 * 480; ++i) if (isYellow(after, i) && !isYellow(before, i)) pixels.push([i % 640, Math.floor(i / 640)]);
  return pixels;
}

function boundsOf(pixels) {
  const xs = pixels.map(([x]) => x);
  const ys = pixels.map(([, y]) => y);
  return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
}

// Every corner of every pixel inside the ring's inner edge: how many are not.
function outsideRing(pixels, shown) {
  const { canvas } = shown;
  let outside = 0;
  for (const [x, y] of pixels) {
    for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
      const px = canvas.left + (x + dx) * canvas.scale;
      const py = canvas.top + (y + dy) * canvas.scale;
      if (Math.hypot(px - shown.cx, py - shown.cy) > shown.inner + 0.5) ++outside;
    }
  }
  return outside;
}

test('on a 390-px phone every one of the 51 highlights is ringed where small, the ring enclosing all its pixels', async () => {
  const phone = await launchBrowser(PHONE);
  try {
    const { page, problems } = await openPage(phone.context, server.url);
    await enterMode(page, true, 1);
    assert.ok(!(await ringAndCanvas(page)).shown, 'no ring on the map before a highlight');
    // The names, from the program's own list screen.
    await answer(page, true, 'list');
    const names = (await page.locator('#words li').allTextContents()).map((name) => name.trim());
    assert.equal(names.length, 51, names.join(' | '));
    assert.ok(!(await ringAndCanvas(page)).shown, 'no ring on the list');
    await step(page, () => page.tap('#view'));
    const ringed = [];
    for (const name of names) {
      const before = await canvasRgb(page);
      await answer(page, true, name);
      const after = await canvasRgb(page);
      const pixels = turnedYellow(before, after);
      assert.ok(pixels.length > 0, `${name}: highlighted`);
      const shown = await ringAndCanvas(page);
      const [left, top, right, bottom] = boundsOf(pixels);
      const side = Math.max(right - left + 1, bottom - top + 1) * shown.canvas.scale;
      assert.equal(shown.shown, side < RING_BELOW, `${name}: ${side.toFixed(1)} CSS px across, ring ${shown.shown}`);
      if (shown.shown) {
        ringed.push(name);
        assert.equal(shown.round, '50%', `${name}: a round ring`);
        assert.equal(outsideRing(pixels, shown), 0, `${name}: every highlighted pixel inside the ring`);
        assert.ok(shown.showMe, `${name}: Show me offered`);
      }
      // The page found the very pixels the program changed.
      const found = (await stats(page)).highlight;
      assert.deepEqual(found && found.box, [left, top, right, bottom], `${name}: the highlight's box`);
      assert.equal(found.pixels, pixels.length, `${name}: the highlight's pixels`);
      // The key prompt's "any key": the highlight goes, and the ring with it.
      await step(page, () => page.tap('#view'));
      const gone = await ringAndCanvas(page);
      assert.ok(!gone.shown && !gone.showMe, `${name}: the ring and Show me go with the highlight`);
      assert.equal((await stats(page)).highlight, null, `${name}: no highlight left`);
    }
    for (const small of ['niagara river', 'saguenay river', 'slave river', 'st. john river', 'red river',
      'queen charlotte strait']) {
      assert.ok(ringed.includes(small), `${small} is ringed`);
    }
    console.log(`# phone 390x844: ${ringed.length} of 51 highlights ringed (under ${RING_BELOW} CSS px), ` +
      `51 of 51 with every pixel enclosed or large enough to see`);
    assert.deepEqual(problems, []);
  } finally {
    await phone.close();
  }
});

test('Show me magnifies onto the highlight and leaves the keys to the answer, on phone, tablet and desktop', async () => {
  const seed = seedWhoseFirstPickIs('niagara river');
  const expected = desktopWaits('x2', seed);
  for (const [profile, options] of Object.entries(PROFILES)) {
    const browser = await launchBrowser(options);
    try {
      const touch = Boolean(options.hasTouch);
      const { page, problems } = await openPage(browser.context, `${server.url}?seed=${seed}`);
      await enterMode(page, touch, 2);
      const fitted = await ringAndCanvas(page);
      assert.ok(fitted.shown && fitted.showMe, `${profile}: ring and Show me at niagara river`);
      // The canvas is the program's frame, the ring is not in it.
      assert.equal(screenDifferences(await canvasRgb(page), expected[expected.length - 1].rgb).count, 0,
        `${profile}: the canvas is the desktop's frame`);
      if (touch) {
        assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', `${profile}: the field has the focus`);
      } else {
        await page.locator('#answer').click();
      }
      const { box } = (await stats(page)).highlight;
      await press(button(page, 'Show me the highlight on the map'), touch);
      const zoomed = await ringAndCanvas(page);
      const st = await stats(page);
      assert.ok(st.zoom > st.fitZoom, `${profile}: magnified (${st.zoom} against ${st.fitZoom})`);
      assert.ok(zoomed.canvas.scale > fitted.canvas.scale, `${profile}: shown larger`);
      const c = zoomed.canvas;
      const [l, t, r, b] = [c.left + box[0] * c.scale, c.top + box[1] * c.scale, c.left + (box[2] + 1) * c.scale,
        c.top + (box[3] + 1) * c.scale];
      const v = zoomed.view;
      assert.ok(l >= v.left && t >= v.top && r <= v.right && b <= v.bottom,
        `${profile}: the highlight ${[l, t, r, b]} in the view ${JSON.stringify(v)}`);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', `${profile}: the field keeps the focus`);
      // The next keys go to the answer.
      if (touch) await (await softKeyboard(page))('niagara river');
      else await page.keyboard.type('niagara river');
      assert.equal(await page.locator('#answer').inputValue(), 'niagara river', `${profile}: the field has the line`);
      const before = await stats(page);
      if (touch) await button(page, 'Enter').tap();
      else await page.keyboard.press('Enter');
      await page.waitForFunction((n) => window.Module.korvandaStats.waits > n, before.waits);
      const words = await page.locator('#words p').allTextContents();
      assert.ok(words.includes('CORRECT'), `${profile}: the answer was judged: ${words.join(' | ')}`);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  }
});

test('the ring pulses briefly, and stands still where reduced motion is asked for', async () => {
  for (const reducedMotion of ['no-preference', 'reduce']) {
    const browser = await launchBrowser({ ...PHONE, reducedMotion });
    try {
      const { page } = await openPage(browser.context, server.url);
      await enterMode(page, true, 1);
      await answer(page, true, 'red river');
      const animations = await page.evaluate(() => document.getElementById('ring').getAnimations()
        .map((animation) => animation.effect.getComputedTiming()));
      assert.ok((await ringAndCanvas(page)).shown, `${reducedMotion}: ringed`);
      if (reducedMotion === 'reduce') {
        assert.equal(animations.length, 0, 'no pulse');
      } else {
        assert.equal(animations.length, 1, 'a pulse');
        assert.ok(Number.isFinite(animations[0].endTime) && animations[0].endTime <= 3000,
          `a brief one: ${animations[0].endTime} ms`);
      }
    } finally {
      await browser.close();
    }
  }
});

test('an answer that begins with a blank: the field and the program keep the same line', async () => {
  for (const [profile, options] of Object.entries(PROFILES)) {
    const browser = await launchBrowser(options);
    try {
      const touch = Boolean(options.hasTouch);
      const { page, problems } = await openPage(browser.context, server.url);
      await enterMode(page, touch, 1);
      const field = page.locator('#answer');
      const type = touch ? await softKeyboard(page) : async (text) => page.keyboard.type(text);
      if (!touch) await field.focus();
      // Key by key: the field shows the line, and the program holds it as
      // the desktop program does for the same keys.
      let line = '';
      for (const ch of ' lake erie') {
        const before = await stats(page);
        await type(ch);
        await nextKeyWait(page, before);
        line += ch;
        assert.equal(await field.inputValue(), line, `${profile}: the field after ${JSON.stringify(line)}`);
        const waits = desktopWaits(`x1${line}`);
        assert.equal(screenDifferences(await canvasRgb(page), waits[waits.length - 1].rgb).count, 0,
          `${profile}: the program's echo of ${JSON.stringify(line)}`);
      }
      const keys = 'x1 lake erie';
      await step(page, () => (touch ? button(page, 'Enter').tap() : page.keyboard.press('Enter')));
      const judged = desktopWaits(`${keys}\n`);
      assert.equal(screenDifferences(await canvasRgb(page), judged[judged.length - 1].rgb).count, 0,
        `${profile}: judged as on the desktop`);
      assert.equal(await field.inputValue(), '', `${profile}: cleared at the verdict`);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  }
});

async function failureShown(page) {
  await page.waitForFunction(() => window.Module && window.Module.korvandaStats.failure, null, { timeout: 15000 });
  return { text: await page.locator('#status').innerText(), failure: (await stats(page)).failure,
    retry: await page.getByRole('button', { name: 'Retry', exact: true }).isVisible() };
}

test('a page module damaged in the offline copy, missing or cut short: the page says which, never an endless Loading', async () => {
  const ownServer = await startServer(siteDir);
  const installed = await launchBrowser({ ...PHONE, serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    await damageCached(page, 'korvanda-words.js');
    await installed.context.setOffline(true);
    await page.reload();
    const offline = await failureShown(page);
    assert.deepEqual(offline.failure, { kind: 'damaged-offline', file: 'korvanda-words.js' });
    assert.match(offline.text, /korvanda-words\.js kept on this device is damaged.*no network connection/);
    assert.ok(offline.retry, 'Retry offered');
    await installed.context.setOffline(false);
    await page.getByRole('button', { name: 'Retry', exact: true }).tap();
    await page.waitForFunction(() => window.Module.korvandaStats.state === 'key', null, { timeout: 15000 });
    assert.equal((await stats(page)).failure, null, 'healed and playing');
  } finally {
    await installed.close();
    await ownServer.stop();
  }
  // Served straight from the server: a module missing, or cut short.
  const browser = await launchBrowser(DESKTOP);
  try {
    for (const [file, kind] of [['korvanda-input.js', 'missing'], ['korvanda-layout.js', 'damaged'],
      ['korvanda-page.js', 'damaged'], ['korvanda-highlight.js', 'unreachable']]) {
      const page = await browser.context.newPage();
      await page.route(`**/${file}`, async (route) => {
        if (kind === 'missing') return route.fulfill({ status: 404, body: 'not found' });
        if (kind === 'unreachable') return route.abort('internetdisconnected');
        const response = await route.fetch();
        const body = await response.body();
        return route.fulfill({ response, body: body.subarray(0, body.length >> 1) });
      });
      await page.goto(server.url);
      const shown = await failureShown(page);
      assert.deepEqual(shown.failure, { kind, file }, `${file} ${kind}: ${shown.text}`);
      assert.ok(shown.text.includes(`the file ${file} `), shown.text);
      assert.equal(shown.retry, kind === 'unreachable', `${file} ${kind}: Retry`);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

// ---- Checks that can fail -------------------------------------------------

// Records every text the live region holds, and the program's last report.
async function listen(page) {
  await page.addInitScript(() => {
    window.spoken = [];
    new MutationObserver(() => {
      const region = document.getElementById('said');
      const text = region ? region.textContent : '';
      if (text !== window.lastSpoken) window.spoken.push(text);
      window.lastSpoken = text;
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
}

test('the live region empties when what it said leaves the screen with nothing new', async () => {
  for (const [profile, options] of Object.entries(PROFILES)) {
    const browser = await launchBrowser(options);
    try {
      const touch = Boolean(options.hasTouch);
      const page = await browser.context.newPage();
      await listen(page);
      await page.goto(`${server.url}?seed=4242`);
      await page.waitForFunction(() => window.Module && window.Module.korvandaStats.state === 'key');
      await enterMode(page, touch, 1);
      assert.match(await page.locator('#said').textContent(), /Type the NAME of the waterway you want to find/);
      // The program reports its screen with the instructions gone and nothing
      // else drawn but the echo of a typed line, as at a wait.
      await page.evaluate(() => window.Module.korvandaScreenText('248 368 263 383\tzz\n'));
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
      assert.equal(await page.locator('#said').textContent(), '', `${profile}: the region holds nothing`);
      const spoken = await page.evaluate(() => window.spoken);
      assert.equal(spoken[spoken.length - 1], '', `${profile}: emptied`);
      assert.ok(!spoken.some((text) => /\bzz\b/.test(text)), `${profile}: the typed line is not said`);
    } finally {
      await browser.close();
    }
  }
});

test('with the map focused, the line stops at 79 characters and the field shows it', async () => {
  const browser = await launchBrowser(DESKTOP);
  try {
    const { page } = await openPage(browser.context, server.url);
    await enterMode(page, false, 1);
    await page.locator('#view').focus();
    const text = `lak${'x'.repeat(82)}`;
    const before = await stats(page);
    await page.keyboard.type(text);
    await page.waitForFunction((n) => window.Module.korvandaStats.keysTaken >= n, before.keysTaken + text.length);
    await nextKeyWait(page, { waits: (await stats(page)).waits - 1 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'view', 'the map keeps the focus');
    assert.equal(await page.locator('#answer').inputValue(), text.slice(0, 79), 'the field shows the 79 the program holds');
    const waits = desktopWaits(`x1${text}`);
    assert.equal(screenDifferences(await canvasRgb(page), waits[waits.length - 1].rgb).count, 0, 'the desktop\'s echo');
    await page.keyboard.press('Backspace');
    await page.waitForFunction(() => document.getElementById('answer').value.length === 78);
  } finally {
    await browser.close();
  }
});

// Keeps the program's last report of its screen's lines.
function recordReports(page) {
  return page.addInitScript(() => {
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => undefined,
      set(module) {
        const hook = module.korvandaScreenText;
        if (hook) {
          module.korvandaScreenText = (text) => {
            window.lastReport = text;
            hook(text);
          };
        }
        Object.defineProperty(window, 'Module', { value: module, writable: true, configurable: true });
      },
    });
  });
}

async function reportedLines(page) {
  const text = await page.evaluate(() => window.lastReport || '');
  return text.split('\n').filter(Boolean).map((entry) => {
    const [box, line] = entry.split('\t');
    const [left, top, right, bottom] = box.split(' ').map(Number);
    return { left, top, right, bottom, text: line };
  });
}

test('taps on the menu\'s entries: a tap within 8 px chooses, one further off does not, a double tap chooses once', async () => {
  for (const profile of ['phone', 'tablet']) {
    const browser = await launchBrowser(PROFILES[profile]);
    try {
      const { page } = await openPage(browser.context, `${server.url}?seed=4242`, { beforeLoad: recordReports });
      await step(page, () => page.tap('#view'));
      const entries = await page.evaluate(() => ({
        box: document.getElementById('screen').getBoundingClientRect().toJSON(),
      }));
      const at = (x, y) => [entries.box.x + x * entries.box.width / 640, entries.box.y + y * entries.box.height / 480];
      // The screen's words say where "(1) FIND A WATERWAY" is drawn.
      const box = (await reportedLines(page)).find((line) => line.text === '(1) FIND A WATERWAY');
      assert.ok(box, `${profile}: the menu entry's box`);
      // 12 screen px right of its end: nothing (the menu still waits).
      const far = await stats(page);
      await page.touchscreen.tap(...at(box.right + 12, (box.top + box.bottom) / 2));
      await page.waitForTimeout(400);
      assert.equal((await stats(page)).keysTaken, far.keysTaken, `${profile}: a tap 12 px off is no key`);
      // 6 screen px right of its end: the entry.
      await step(page, () => page.touchscreen.tap(...at(box.right + 6, (box.top + box.bottom) / 2)));
      let waits = desktopWaits('x1', 4242);
      assert.equal(screenDifferences(await canvasRgb(page), waits[waits.length - 1].rgb).count, 0, `${profile}: find mode`);
      await answer(page, true, 'end');
      // A double tap on "(2) NAME THE WATERWAY": name mode, once, the map not magnified.
      const name = (await reportedLines(page)).find((line) => line.text === '(2) NAME THE WATERWAY');
      const point = at((name.left + name.right) / 2, (name.top + name.bottom) / 2);
      const before = await stats(page);
      await page.touchscreen.tap(...point);
      await page.touchscreen.tap(...point);
      await page.waitForTimeout(500);
      const after = await stats(page);
      assert.equal(after.keysTaken, before.keysTaken + 1, `${profile}: one key`);
      assert.ok(after.fitted, `${profile}: the map stays fitted`);
      waits = desktopWaits('x1end\n2', 4242);
      assert.equal(screenDifferences(await canvasRgb(page), waits[waits.length - 1].rgb).count, 0, `${profile}: name mode`);
    } finally {
      await browser.close();
    }
  }
});

// ---- A screen reader, not a transcript ------------------------------------

// What a screen reader hears in a short session: the title, the menu, find
// mode (a name not found, one found), name mode (a right and a wrong answer,
// the list), the end.
async function scriptedSession(page, touch, language) {
  const texts = await page.evaluate(() => window.korvandaTexts.texts);
  const anyKey = () => step(page, () => (touch ? page.tap('#view') : page.keyboard.press(' ')));
  const choose = (entry) => step(page, () => press(button(page, entry), touch));
  const fr = language === 'fr';
  await anyKey();
  await choose(texts.findEntry);
  await answer(page, touch, 'zz');
  await answer(page, touch, fr ? 'lac erie' : 'lake erie');
  await anyKey();
  await answer(page, touch, fr ? 'fin' : 'end');
  await choose(texts.nameEntry);
  await answer(page, touch, fr ? 'lac érié' : 'lake erie');
  await answer(page, touch, 'zz');
  await anyKey();
  await answer(page, touch, fr ? 'liste' : 'list');
  await anyKey();
  await answer(page, touch, fr ? 'fin' : 'end');
  if (touch) await button(page, texts.escapeName).tap();
  else await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.Module.korvandaStats.state === 'ended', null, { timeout: 15000 });
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return (await page.evaluate(() => window.spoken)).filter(Boolean);
}

const SESSION = {
  en: {
    title: 'KORVANDA Please use lower case letters. No capital letters. Press any key to continue.',
    find: 'Type the NAME of the waterway you want to find. Type list to view the list of waterways. Type END to exit',
    name: 'Type the NAME of the highlighted waterway. Type list to view the list of waterways. Type END to exit',
    described: /^The highlighted waterway: [a-z][^.]*\.$/,
    right: /^score 1, answered 1 CORRECT$/,
    wrong: /^score 1, answered 2 WRONG:The waterway is [a-z. ]+ Input is MISSPELLED/,
    list: 'The list of the 51 waterways, in the panel. PRESS A KEY TO RETURN TO MAP',
    end: ['THANKS & GOOD DAY.', 'Thanks for playing KORVANDA.'],
  },
  fr: {
    title: 'KORVANDA Utilisez les lettres minuscules. Pas de majuscules. Appuyez sur une touche pour continuer.',
    find: 'Tapez le NOM de l\'étendue d\'eau à trouver. Tapez liste pour voir la liste des étendues d\'eau. ' +
      'Tapez FIN pour quitter',
    name: 'Tapez le NOM de l\'étendue d\'eau en jaune. Tapez liste pour voir la liste des étendues d\'eau. ' +
      'Tapez FIN pour quitter',
    described: /^L’étendue d’eau en jaune\u00A0: [^.]+\.$/,
    right: /^pointage 1, essais 1 BONNE RÉPONSE$/,
    wrong: /^pointage 1, essais 2 FAUX : la réponse est [a-zà-ÿ' -]+ Votre réponse est MAL ÉCRITE/,
    list: 'La liste des 51 étendues d’eau, dans le panneau. APPUYEZ SUR UNE TOUCHE POUR REVENIR À LA CARTE',
    end: ['MERCI ET BONNE JOURNÉE.', 'Merci d’avoir joué à KORVANDA.'],
  },
};

test('a screen reader hears each mode\'s instructions once, each question as its description, the score in words and the end', async () => {
  const seed = seedWhoseFirstPickIs('lake erie');
  for (const language of ['en', 'fr']) {
    const expected = SESSION[language];
    for (const [profile, options] of Object.entries(PROFILES)) {
      const browser = await launchBrowser(options);
      try {
        const touch = Boolean(options.hasTouch);
        const { page, problems } = await openPage(browser.context, `${server.url}?seed=${seed}&lang=${language}`,
          { beforeLoad: listen });
        const said = await scriptedSession(page, touch, language);
        const where = `${language} ${profile}: ${JSON.stringify(said, null, 1)}`;
        if (profile === 'phone') console.log(`# ${language}: ${said.map((text) => `«${text}»`).join(' ')}`);
        assert.equal(said[0], expected.title, where);
        // Each mode's instructions once, when it starts (the screen draws
        // them again with each question and after each name looked up).
        for (const mode of ['find', 'name']) {
          const heard = said.filter((text) => text.includes(expected[mode]));
          assert.equal(heard.length, 1, `${mode} instructions once: ${where}`);
        }
        assert.match(said.find((text) => text.includes(expected.name)), new RegExp(`${expected.name} [^|]*\\.$`),
          `the first question with its description: ${where}`);
        // The next questions: the description alone.
        const right = said.findIndex((text) => expected.right.test(text));
        assert.ok(right > 0, `the right answer: ${where}`);
        assert.match(said[right + 1], expected.described, `the next question: ${where}`);
        const wrong = said.findIndex((text) => expected.wrong.test(text));
        assert.ok(wrong > right, `the wrong answer: ${where}`);
        assert.match(said[wrong + 1], expected.described, `the question after it: ${where}`);
        assert.ok(said.includes(expected.list), `the list: ${where}`);
        assert.deepEqual(said.slice(-2), expected.end, `the farewell and the end page: ${where}`);
        for (const text of said) {
          assert.doesNotMatch(text, /[<>]|SCORE =|POINTAGE =|NO\. TRIED|ESSAIS =/, `said as words: ${where}`);
          assert.doesNotMatch(text, /\bzz\b/, `never the typed line: ${where}`);
        }
        assert.deepEqual(problems, []);
      } finally {
        await browser.close();
      }
    }
  }
});

// ---- Everything in view ---------------------------------------------------

// Window sizes from 800x600 and phones on their side up to 4K, as CSS px,
// the device pixel ratio, and whether a touch screen.
const WINDOWS = [
  [800, 600, 1], [1024, 768, 1], [1280, 720, 1], [1366, 768, 1], [1920, 1080, 1], [2560, 1440, 1], [3840, 2160, 1],
  [3840, 2160, 2], [568, 320, 2, true], [667, 375, 2, true], [740, 360, 3, true], [844, 390, 3, true],
  [915, 412, 2.625, true], [320, 568, 2, true], [360, 640, 3, true], [390, 844, 3, true], [820, 1180, 2, true],
  [1180, 820, 2, true],
];

// Every control shown that is not wholly inside the window and inside what
// its scrolling boxes show, or that another element covers; and whether the
// page itself would scroll.
function controlsOutOfView(page) {
  return page.evaluate(() => {
    const found = [];
    const [width, height] = [window.innerWidth, window.innerHeight];
    for (const control of document.querySelectorAll('button, input')) {
      if (!control.checkVisibility()) continue;
      const box = control.getBoundingClientRect();
      let seen = { left: 0, top: 0, right: width, bottom: height };
      for (let up = control.parentElement; up; up = up.parentElement) {
        const style = getComputedStyle(up);
        if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
        const clip = up.getBoundingClientRect();
        seen = { left: Math.max(seen.left, clip.left), top: Math.max(seen.top, clip.top),
          right: Math.min(seen.right, clip.right), bottom: Math.min(seen.bottom, clip.bottom) };
      }
      const inside = box.left >= seen.left - 0.5 && box.top >= seen.top - 0.5 && box.right <= seen.right + 0.5 &&
        box.bottom <= seen.bottom + 0.5;
      const hit = inside ? document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) : null;
      if (!inside || !hit || !control.contains(hit)) {
        found.push(`${control.id || control.getAttribute('aria-label') || control.textContent} at ` +
          `${[box.left, box.top, box.right, box.bottom].map(Math.round)}${inside ? ` under ${hit && (hit.id || hit.tagName)}` : ''}`);
      }
    }
    const scroller = document.scrollingElement;
    if (scroller.scrollHeight > scroller.clientHeight || scroller.scrollWidth > scroller.clientWidth) found.push('the page scrolls');
    return found;
  });
}

test('at every window size, from 800x600 and phones on their side to 4K, the field and every control are in view', async () => {
  for (const [width, height, ratio, touch = false] of WINDOWS) {
    const browser = await launchBrowser({ viewport: { width, height }, deviceScaleFactor: ratio, isMobile: touch,
      hasTouch: touch });
    try {
      for (const language of ['en', 'fr']) {
        const { page, problems } = await openPage(browser.context, `${server.url}?seed=4242&lang=${language}`);
        const where = (screen) => `${language} ${width}x${height}@${ratio}${touch ? ' touch' : ''}, ${screen}`;
        const look = async (screen) => {
          await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
          assert.deepEqual(await controlsOutOfView(page), [], where(screen));
        };
        const keys = async (text) => step(page, () => page.keyboard.type(text));
        await page.locator('#view').focus();
        await look('title');
        await keys('x');
        await look('menu');
        assert.ok(await page.locator('#menu-keys').isVisible(), where('the menu\'s buttons'));
        await keys('2');
        await look('name mode');
        assert.ok(await page.locator('#answer').isVisible(), where('the field'));
        await keys(language === 'fr' ? 'liste\n' : 'list\n');
        await look('the list');
        // The list: its names in as many columns as fit (180 CSS px a
        // column, where a name at the panel's size wraps at most once), the
        // way back to the map under them.
        const list = await page.evaluate(() => {
          const names = document.querySelector('#words ul');
          const prompt = [...document.querySelectorAll('#words p')].pop().getBoundingClientRect();
          const lefts = new Set([...names.children].map((name) => Math.round(name.getBoundingClientRect().left)));
          return { columns: lefts.size, width: names.clientWidth, overflow: names.scrollWidth - names.clientWidth,
            prompt: prompt.bottom, height: window.innerHeight };
        });
        assert.ok(list.prompt <= list.height, `${where('the list')}: the way back in view`);
        assert.ok(list.overflow <= 1, `${where('the list')}: no column beyond the panel`);
        assert.ok(list.columns >= Math.max(1, Math.floor(list.width / 180)),
          `${where('the list')}: ${list.columns} columns in ${list.width} px`);
        assert.deepEqual(problems, []);
        await page.close();
      }
    } finally {
      await browser.close();
    }
  }
});

// ---- What the standard checkers find --------------------------------------

const AXE = join(dirname(fileURLToPath(import.meta.url)), 'node_modules', 'axe-core', 'axe.min.js');

// axe-core's findings on the page as it is now: each rule broken, with the
// elements that break it.
async function axeViolations(page) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map((rule) => `${rule.id}: ${rule.nodes.map((node) => node.target.join(' ')).join(', ')}`));
  return found;
}

// The zoom buttons never lie over the panel.
function zoomOverPanel(page) {
  return page.evaluate(() => {
    const zoom = document.getElementById('zoom');
    if (!zoom.checkVisibility()) return null;
    const a = zoom.getBoundingClientRect();
    const b = document.getElementById('panel').getBoundingClientRect();
    const overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    return overlap ? `zoom ${[a.left, a.top, a.right, a.bottom].map(Math.round)} over the panel ` +
      `${[b.left, b.top, b.right, b.bottom].map(Math.round)}` : null;
  });
}

test('axe-core finds nothing on any screen, on a phone and a desktop, in both editions; the zoom keys never cover the panel', async () => {
  const SMALL = { viewport: { width: 320, height: 256 }, deviceScaleFactor: 1 };
  const SIDEWAYS = { viewport: { width: 568, height: 320 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
  for (const [profile, options, languages] of [['phone', PHONE, ['en', 'fr']], ['desktop', DESKTOP, ['en', 'fr']],
    ['320x256', SMALL, ['en']], ['568x320', SIDEWAYS, ['en']]]) {
    const browser = await launchBrowser(options);
    try {
      for (const language of languages) {
        const touch = Boolean(options.hasTouch);
        const { page } = await openPage(browser.context, `${server.url}?seed=4242&lang=${language}`);
        const check = async (screen) => {
          await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
          const where = `${language} ${profile}, ${screen}`;
          assert.deepEqual(await axeViolations(page), [], where);
          assert.equal(await zoomOverPanel(page), null, where);
        };
        const texts = await page.evaluate(() => window.korvandaTexts.texts);
        await check('title');
        await enterMode(page, touch, 1, texts);
        await check('find mode');
        await answer(page, touch, language === 'fr' ? 'liste' : 'list');
        await check('the list');
        // The list scrolls from the keyboard while it has the focus; the
        // program does not get those keys.
        await page.locator('#words ul').focus();
        const before = await stats(page);
        await page.keyboard.press('PageDown');
        await page.keyboard.press('ArrowDown');
        await page.waitForFunction(() => document.querySelector('#words ul').scrollTop > 0);
        assert.equal((await stats(page)).keysTaken, before.keysTaken, `${profile}: the list's keys are its own`);
        await step(page, () => page.keyboard.press('x'));
        await answer(page, touch, language === 'fr' ? 'fin' : 'end');
        await step(page, () => press(button(page, texts.nameEntry), touch));
        await press(button(page, texts.hint), touch);
        await check('name mode, the hint open');
        await answer(page, touch, 'zz');
        await check('a verdict');
        await step(page, () => (touch ? page.tap('#view') : page.keyboard.press(' ')));
        await answer(page, touch, language === 'fr' ? 'fin' : 'end');
        await check('the menu');
        if (touch) await button(page, texts.escapeName).tap();
        else await page.keyboard.press('Escape');
        await page.waitForFunction(() => window.Module.korvandaStats.state === 'ended', null, { timeout: 15000 });
        await check('the end page');
        await page.close();
      }
    } finally {
      await browser.close();
    }
  }
});
