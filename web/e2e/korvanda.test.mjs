// The browser edition in headless chromium, checked against the desktop
// program: every screen the page shows must be, pixel for pixel, the frame
// korvanda-replay captures at the same wait for the same keys.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { runInNewContext } from 'node:vm';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  canvasRgb, countColour, deviceScreenshot, fullyLitStrokes, launchBrowser, openPage, requiredEnv, rgbAt, runDesktop,
  screenDifferences, shownScreenPlace, startServer, stats, waitForEnd, waitForWaits,
} from './harness.mjs';

const siteDir = requiredEnv('KORVANDA_SITE');
const replayTool = requiredEnv('KORVANDA_REPLAY');
const dataDir = requiredEnv('KORVANDA_DATA');
const webDir = dirname(dirname(fileURLToPath(import.meta.url)));

const YELLOW = [0xff, 0xff, 0x55];
const LIGHT_CYAN = [0x55, 0xff, 0xff];
const WHITE = [0xff, 0xff, 0xff];

function dataFiles(except = []) {
  const files = {};
  for (const name of ['can.bgi', 'LITT.CHR']) {
    if (!except.includes(name) && existsSync(join(dataDir, name))) files[name] = readFileSync(join(dataDir, name));
  }
  return files;
}

// Playwright key names and the replay tool's script syntax for the same key.
const SCRIPT_NAMES = {
  Enter: '\n', Escape: '<esc>', Backspace: '<bs>', Tab: '<tab>', Space: ' ', 'Control+c': '<ctrl-c>',
  ArrowUp: '<up>', ArrowDown: '<down>', ArrowLeft: '<left>', ArrowRight: '<right>', Home: '<home>',
  End: '<end>', PageUp: '<pgup>', PageDown: '<pgdn>', Insert: '<ins>', Delete: '<del>', '<': '<lt>',
};
for (let n = 1; n <= 12; ++n) SCRIPT_NAMES[`F${n}`] = `<f${n}>`;

function scriptOf(keys) {
  return keys.map((key) => {
    if (key in SCRIPT_NAMES) return SCRIPT_NAMES[key];
    if (key.length === 1) return key;
    throw new Error(`no script name for ${key}`);
  }).join('');
}

// A word typed key by key.
const typed = (text) => [...text].map((ch) => (ch === ' ' ? 'Space' : ch));

let server;
let browser;

before(async () => {
  server = await startServer(siteDir);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// The desktop's frames for `keys`; the last one is where it waits next.
function desktop(keys, options = {}) {
  const run = runDesktop(replayTool, scriptOf(keys), { dataFiles: dataFiles(), ...options });
  return { ...run, waits: run.frames.filter((frame) => frame.kind !== 'final') };
}

// Presses `keys` (after those already pressed) and checks that the page
// waits where the desktop waits after all of them, showing the same frame.
// With `pause`, the wait checked is instead the first timed pause the keys
// lead to (the desktop goes on past it to its next key wait).
async function expectDesktopFrame(page, allKeys, newKeys, options = {}) {
  const before = await stats(page);
  await press(page, newKeys);
  return expectDesktopWait(page, allKeys, before, options);
}

// Checks that the page, after whatever gave it the keys since `before`
// (its counters then), waits where the desktop waits after `allKeys`.
async function expectDesktopWait(page, allKeys, before, { pause = false, ...options } = {}) {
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

test('the title and the menu are the desktop\'s, pixel for pixel', async () => {
  const { page, problems } = await openPage(browser.context, server.url);
  const title = await expectDesktopFrame(page, [], []);
  assert.ok(countColour(title, LIGHT_CYAN, 139, 146, 394, 177) > 0, 'light cyan title');
  const menu = await expectDesktopFrame(page, ['x'], ['x']);
  assert.ok(countColour(menu, YELLOW, 100, 10, 291, 33) > 0, 'yellow KORVANDA on the menu');
  assert.ok(countColour(menu, LIGHT_CYAN, 160, 80, 480, 150) > 0, 'light cyan menu entries');
  assert.deepEqual(problems, []);
  await page.close();
});

test('find mode paints lake erie yellow; editing keys act as on the desktop', async () => {
  const { page, problems } = await openPage(browser.context, server.url);
  const keys = ['x', '1', 'Q', 'ArrowLeft', 'F1', 'Backspace', 'Backspace',
    ...typed('lake erie'), 'Enter'];
  const rgb = await expectDesktopFrame(page, keys, keys);
  assert.deepEqual(rgbAt(rgb, 474, 350), YELLOW, 'lake erie\'s fill seed');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the farewell shows for 2000 ms whatever is typed, then the page reports status 1', async () => {
  const { page, problems } = await openPage(browser.context, server.url);
  const keys = ['x', '1', ...typed('lake erie'), 'Enter', 'a', ...typed('end'), 'Enter', 'Escape'];
  const farewell = await expectDesktopFrame(page, keys, keys, { pause: true });
  assert.ok(countColour(farewell, WHITE, 150, 220, 437, 235) > 0, 'THANKS & GOOD DAY. in white');
  assert.equal((await stats(page)).state, 'pause');
  await press(page, ['a', 'Enter', 'Escape', 'Space']);
  const end = await waitForEnd(page);
  assert.equal(end.exitStatus, 1);
  assert.ok(end.endedMs - end.pauseBeganMs >= 2000,
    `the farewell lasted ${end.endedMs - end.pauseBeganMs} ms`);
  const blank = await canvasRgb(page);
  assert.equal(countColour(blank, [0, 0, 0], 0, 0, 639, 479), 640 * 480, 'the screen is blank after closegraph');
  // Thanks, in words: no exit status.
  assert.equal(await page.locator('#ended-text').innerText(), 'Thanks for playing KORVANDA.');
  const again = page.getByRole('button', { name: 'Start again' });
  assert.ok(await again.isVisible());
  assert.ok(await again.evaluate((button) => document.activeElement === button), 'the button has the focus');
  assert.deepEqual(problems, []);

  await again.click();
  await page.waitForLoadState('load');
  await expectDesktopFrame(page, [], []);
  await page.close();
});

test('name mode with a fixed start time plays the desktop\'s turns', async () => {
  const seed = 4242;
  const { page, problems } = await openPage(browser.context, `${server.url}?seed=${seed}`);
  const steps = [
    ['x', '2', ...typed('zz'), 'Enter'],  // wrong: the right name and the key prompt
    ['Space'],                            // the next turn
    [...typed('list'), 'Enter'],          // the list of names
    ['Space'],                            // back to the same waterway
    [...typed('end'), 'Enter'],           // the menu
  ];
  const keys = [];
  for (const step of steps) {
    keys.push(...step);
    await expectDesktopFrame(page, keys, step, { seed });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('find mode\'s not-found message stays its 1000 ms, then the next line is read', async () => {
  const { page, problems } = await openPage(browser.context, server.url);
  const keys = ['x', '1', ...typed('zz'), 'Enter'];
  await expectDesktopFrame(page, keys, keys, { pause: true });  // the message, during its pause
  const paused = await stats(page);
  await expectDesktopFrame(page, keys, []);  // the next line's wait
  const resumed = await stats(page);
  assert.ok(resumed.waitBegan - paused.pauseBeganMs >= 1000, 'the pause lasted its 1000 ms');
  assert.deepEqual(problems, []);
  await page.close();
});

// A start time at which name mode's first pick is `name`, found by asking
// the desktop program which answer it takes as right (CORRECT pauses).
// `options` may name the edition ({ language: 'fr' }).
function seedWhoseFirstPickIs(name, options = {}) {
  for (let seed = 1; seed < 500; ++seed) {
    const run = desktop(['x', '2', ...typed(name), 'Enter'], { ...options, seed });
    if (run.waits.some((frame) => frame.kind === 'pause' && frame.pauseMs === 2000)) {
      console.log(`# start time ${seed} picks ${name} first`);
      return seed;
    }
  }
  throw new Error(`no start time below 500 picks ${name} first`);
}

test('a right answer shows CORRECT for 2000 ms; keys typed meanwhile are kept in order', async () => {
  const seed = seedWhoseFirstPickIs('lake erie');
  const { page, problems } = await openPage(browser.context, `${server.url}?seed=${seed}`);
  const keys = ['x', '2', ...typed('lake erie'), 'Enter'];
  const correct = await expectDesktopFrame(page, keys, keys, { seed, pause: true });
  assert.ok(countColour(correct, [0x55, 0xff, 0x55], 200, 400, 455, 431) > 0, 'CORRECT in light green');
  // Typed during the pause: they end the next turn and leave the mode.
  const during = [...typed('end'), 'Enter'];
  await press(page, during);
  assert.equal((await stats(page)).state, 'pause', 'still in the pause');
  await page.waitForFunction(() => window.Module.korvandaStats.state === 'key', null, { timeout: 5000 });
  const run = desktop([...keys, ...during], { seed });
  const diff = screenDifferences(await canvasRgb(page), run.waits[run.waits.length - 1].rgb);
  assert.equal(diff.count, 0, `back at the menu as on the desktop: ${diff.first.join('; ')}`);
  const end = await stats(page);
  assert.ok(end.waitBegan - end.pauseBeganMs >= 2000, 'the pause lasted its 2000 ms');
  assert.deepEqual(problems, []);
  await page.close();
});

test('without a canvas to draw on, the page shows the desktop\'s graphics error and status 255', async () => {
  const { page } = await (async () => {
    const opened = await browser.context.newPage();
    await opened.addInitScript(() => {
      HTMLCanvasElement.prototype.getContext = () => null;
    });
    await opened.goto(server.url);
    return { page: opened };
  })();
  const end = await waitForEnd(page);
  const run = runDesktop(replayTool, '', { dataFiles: dataFiles(), noGraphics: true });
  assert.equal(run.status, 255);
  assert.equal(end.exitStatus, 255);
  assert.equal((await page.locator('#output').innerText()).trim(), run.stdout.replace(/\r/g, '').trim());
  assert.equal(await page.locator('#ended-text').innerText(), 'The quiz has stopped.');
  await page.close();
});

test('the page stops the browser\'s action for the keys the program takes, and only for them', async () => {
  const { page, problems } = await openPage(browser.context, server.url);
  await expectDesktopFrame(page, ['x'], ['x']);
  await page.evaluate(() => {
    window.keyLog = [];
    window.addEventListener('keydown', (event) => window.keyLog.push([event.key, event.defaultPrevented]));
  });
  const cdp = await page.context().newCDPSession(page);
  // A character outside ASCII, as a keyboard layout would send it.
  const pressAccented = async () => {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'é', text: 'é', unmodifiedText: 'é' });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'é' });
  };
  const table = [
    ['a', true], ['Z', true], ['Space', true], ['Enter', true], ['Backspace', true],
    ['ArrowUp', true], ['ArrowDown', true], ['ArrowLeft', true], ['ArrowRight', true], ['Home', true],
    ['End', true], ['PageUp', true], ['PageDown', true], ['Insert', true], ['Delete', true], ['F1', true],
    ['F10', true], ['<', true],
    // focus moves, reload, full screen, developer tools, back, tab switching, modifiers alone,
    // non-ASCII
    ['Tab', false], ['Shift+Tab', false],
    ['F5', false], ['Control+r', false], ['F11', false], ['F12', false], ['Control+Shift+KeyI', false],
    ['Alt+ArrowLeft', false], ['Control+Digit1', false], ['Control+PageDown', false], ['Shift', false],
    ['CapsLock', false], ['é', false],
    // the browser's own shortcuts: address bar, find, print, save, bookmark, paste, copy, select
    // all, undo, and with Meta and Alt
    ['Control+l', false], ['Control+f', false], ['Control+p', false], ['Control+s', false],
    ['Control+d', false], ['Control+v', false], ['Control+c', false], ['Control+a', false],
    ['Control+z', false], ['Control+F1', false], ['Meta+c', false], ['Alt+f', false], ['Control+Enter', false],
  ];
  const taken = [];
  for (const [key, expected] of table) {
    await page.evaluate(() => { window.keyLog = []; });
    if (key === 'é') await pressAccented();
    else await page.keyboard.press(key);
    const log = await page.evaluate(() => window.keyLog);
    assert.ok(log.length > 0, `${key} reached the page`);
    const [main, ...modifiers] = [log[log.length - 1], ...log.slice(0, -1)];
    assert.equal(main[1], expected, `${key}: browser action stopped`);
    for (const modifier of modifiers) assert.equal(modifier[1], false, `${key}: ${modifier[0]} left alone`);
    if (expected) taken.push(key);
  }
  // Only the keys taken reached the program, each as on the desktop.
  await expectDesktopFrame(page, ['x', ...taken], []);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the page keeps the browser\'s shortcuts: Ctrl+A selects the page\'s text, not a key', async () => {
  const { page, problems } = await openPage(browser.context, server.url);
  const before = await stats(page);
  await page.keyboard.press('Control+a');
  const selected = await page.evaluate(() => String(window.getSelection()));
  assert.match(selected, /a quiz on Canada's waterways/, 'the page\'s text is selected');
  await page.keyboard.press('Control+f');
  // Then a key the program does take: once it has arrived, whatever the
  // program had taken of the shortcuts, sent before it, has arrived too.
  await page.keyboard.press('x');
  await page.waitForFunction((n) => window.Module.korvandaStats.keysTaken > n, before.keysTaken);
  assert.equal((await stats(page)).keysTaken, before.keysTaken + 1, 'only the x reached the program');
  await expectDesktopFrame(page, ['x'], []);
  assert.deepEqual(problems, []);
  await page.close();
});

// The screen seen on the page: the program's canvas, its size in CSS
// pixels, its device pixels per screen pixel, and where its corner falls.
function viewSize(page) {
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

async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Window sizes and their device pixel ratio.
const WINDOW_SIZES = [
  [1366, 768, 1], [1920, 937, 1], [1920, 1080, 1], [1280, 800, 1], [1280, 1024, 1], [800, 600, 1],
  [500, 400, 1], [3840, 2160, 1], [1366, 768, 2], [1280, 800, 1.5], [500, 400, 3], [390, 844, 3], [844, 390, 3],
];

// The map fills its room beside or above the panel: at its fitted size it
// takes the whole width or height the window leaves it (or, within a
// tenth, the whole factor below that), and never less than one device
// pixel a screen pixel, where a narrower view pans it instead.
function assertFitsItsRoom(size, where) {
  assert.ok(size.factor >= 1 - 1e-3, `${where}: ${size.factor} device px a screen px`);
  if (size.factor <= 1 + 1e-3) return;
  const fill = Math.max(...[0, 1].filter((i) => size.room[i] > 0).map((i) => size.css[i] / size.room[i]));
  assert.ok(size.css[0] <= size.view[0] + 0.5 && size.css[1] <= size.view[1] + 0.5, `${where}: inside its view`);
  const whole = Math.abs(size.factor - Math.round(size.factor)) < 1e-3;
  assert.ok(fill >= 0.995 || (whole && fill >= 1 / 1.1 - 1e-3), `${where}: fills ${fill} of its room ${size.room} at ${size.factor} (${size.layout})`);
}

test('the screen is the program\'s canvas filling its room, never below one device pixel a pixel', async () => {
  for (const [width, height, ratio] of WINDOW_SIZES) {
    const sized = await launchBrowser({ viewport: { width, height }, deviceScaleFactor: ratio });
    try {
      const { page } = await openPage(sized.context, server.url);
      await settle(page);
      const size = await viewSize(page);
      const where = `${width}x${height} at ${ratio}`;
      assert.deepEqual(size.backing, [640, 480], `${where}: the program's own canvas`);
      assertFitsItsRoom(size, where);
      assert.ok(size.corner.every((v) => Math.abs(v - Math.round(v)) < 0.02), `${where}: corner ${size.corner}`);
      assert.ok(size.inside && !size.scrolls, `${where}: everything in the window`);
      // Where the window is narrower than the screen, the map pans.
      if (size.css[0] > size.view[0] + 0.5) assert.ok(await page.locator('#view.pannable').count() === 1, where);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'view');
      // Name mode shows the most controls (the Hint button too): all in the window.
      await press(page, ['x', '2']);
      await waitForWaits(page, 3);
      await settle(page);
      const named = await viewSize(page);
      assert.ok(named.inside && !named.scrolls, `${where}: every control in the window in name mode`);
    } finally {
      await sized.close();
    }
  }
});

// The page as shown, against the program's canvas: every screen pixel a
// square of device pixels of its own colour, and the one-pixel strokes lit.
async function shownAsCanvas(page) {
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

test('every device pixel shows its screen pixel\'s colour, nearest-neighbour (but at the edge), and every stroke is lit', async () => {
  for (const [width, height, ratio] of [[1366, 768, 2], [412, 915, 2.625], [390, 844, 3], [800, 600, 1]]) {
    const mobile = width < 800;
    const sized = await launchBrowser({ viewport: { width, height }, deviceScaleFactor: ratio, isMobile: mobile,
      hasTouch: mobile });
    try {
      const { page } = await openPage(sized.context, server.url);
      await press(page, ['x', '1']);
      await waitForWaits(page, 3);
      await settle(page);
      const { wrong, inside, place, lit } = await shownAsCanvas(page);
      const where = `${width}x${height} at ${ratio}`;
      assert.ok(inside >= 640 * 480, `${where}: the whole screen in view`);
      assert.equal(wrong, 0, `${where}: device pixels not their screen pixel's colour at ${place.scale}`);
      assert.ok(lit.share >= 0.99, `${where}: ${lit.lit} of ${lit.strokes} strokes lit`);
    } finally {
      await sized.close();
    }
  }
});

test('the page loads nothing but its own files', async () => {
  const requested = [];
  const page = await browser.context.newPage();
  page.on('request', (request) => requested.push(request.url()));
  await page.goto(server.url);
  await waitForWaits(page, 1);
  assert.ok(requested.length >= 5, requested.join(' '));
  for (const url of requested) assert.ok(url.startsWith(server.url), `request to ${url}`);
  await page.close();
});

// Serves the module's loader with its package list edited, as if the
// package held other files.
async function withPackageList(page, edit) {
  await page.route('**/korvanda.js', async (route) => {
    const response = await route.fetch();
    const text = await response.text();
    const match = /loadPackage\((\{.*?"files":.*?\})\)/s.exec(text);
    assert.ok(match, 'the file package list in korvanda.js');
    const list = JSON.parse(match[1]);
    edit(list.files);
    await route.fulfill({ response, body: text.replace(match[1], JSON.stringify(list)) });
  });
}

async function expectDesktopEnd(page, keys, desktopFiles) {
  await press(page, keys);
  const end = await waitForEnd(page);
  const run = runDesktop(replayTool, scriptOf(keys), { dataFiles: desktopFiles });
  assert.notEqual(run.status, 0, 'the desktop program ends too');
  assert.equal(end.exitStatus, run.status);
  const shown = (await page.locator('#output').innerText()).trim();
  assert.equal(shown, run.stdout.replace(/\r/g, '').trim());
  assert.equal(await page.locator('#ended-text').innerText(), 'The quiz has stopped.');
}

test('a missing map file ends the program as on the desktop, with its message on the page', async () => {
  const { page } = await openPage(browser.context, server.url, {
    beforeLoad: (opened) => withPackageList(opened, (files) => {
      for (const file of files) if (file.filename === '/can.bgi') file.filename = '/elsewhere.bgi';
    }),
  });
  await expectDesktopEnd(page, ['x', '1'], dataFiles(['can.bgi']));
  await page.close();
});

test('a malformed map file ends the program as on the desktop, with its message on the page', async () => {
  const original = dataFiles()['can.bgi'];
  assert.ok(original, 'data/can.bgi');
  const cut = 20;  // shorter than the file's header
  const { page } = await openPage(browser.context, server.url, {
    beforeLoad: (opened) => withPackageList(opened, (files) => {
      for (const file of files) if (file.filename === '/can.bgi') file.end = file.start + cut;
    }),
  });
  await expectDesktopEnd(page, ['x', '2'], { ...dataFiles(), 'can.bgi': original.subarray(0, cut) });
  await page.close();
});

test('without its font file the menu falls back to the default font as on the desktop', async () => {
  const { page } = await openPage(browser.context, server.url, {
    beforeLoad: (opened) => withPackageList(opened, (files) => {
      for (const file of files) if (file.filename === '/LITT.CHR') file.filename = '/elsewhere.chr';
    }),
  });
  await press(page, ['x']);
  const run = runDesktop(replayTool, 'x', { dataFiles: dataFiles(['LITT.CHR']) });
  const waits = run.frames.filter((frame) => frame.kind !== 'final');
  await waitForWaits(page, waits.length);
  const diff = screenDifferences(await canvasRgb(page), waits[waits.length - 1].rgb);
  assert.equal(diff.count, 0, diff.first.join('; '));
  await page.close();
});

// ---- Touch devices ------------------------------------------------------

const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const PHONE_LANDSCAPE = { ...PHONE, viewport: { width: 844, height: 390 } };
const TABLET = { viewport: { width: 820, height: 1180 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// A device's own keyboard, as Android's sends it: a keydown 229
// "Unidentified" and then text put into the focused field, or a
// composition that grows and is then committed.
async function softKeyboard(page) {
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

function screenTextLines(page) {
  return page.locator('#words p, #words li').allTextContents();
}

// Plays by touch, checking each wait against the desktop given the same
// keys: `step(action, keys)` runs an action (taps, soft-keyboard input)
// that should amount to `keys`.
function touchPlayer(page, options = {}) {
  const keys = [];
  return async (action, newKeys, { pause = false } = {}) => {
    const before = await stats(page);
    await action();
    keys.push(...newKeys);
    return expectDesktopWait(page, keys, before, { ...options, pause });
  };
}

test('a phone plays find mode and name mode to the end by taps and its own keyboard', async () => {
  const seed = seedWhoseFirstPickIs('lake erie');
  const phone = await launchBrowser(PHONE);
  try {
    const { page, problems } = await openPage(phone.context, `${server.url}?seed=${seed}`);
    const soft = await softKeyboard(page);
    const step = touchPlayer(page, { seed });
    const button = (name) => page.getByRole('button', { name, exact: true });
    assert.ok(await page.locator('#entry').isVisible(), 'the touch controls are shown');
    assert.ok(!(await button('1 Find a waterway').isVisible()), 'no menu buttons at the title');

    await step(() => page.tap('#view'), [' ']);  // the title's "any key"
    assert.ok(await button('1 Find a waterway').isVisible(), 'menu buttons at the menu');
    await step(() => button('1 Find a waterway').tap(), ['1']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', 'the field takes the focus');
    const field = page.locator('#answer');
    assert.equal(await field.getAttribute('autocapitalize'), 'none');
    assert.equal(await field.getAttribute('autocorrect'), 'off');
    assert.equal(await field.getAttribute('spellcheck'), 'false');
    assert.ok(await field.getAttribute('enterkeyhint'));

    await step(async () => {
      await soft.insert('lake ');
      await soft.compose(['e', 'er', 'eri'], 'erix');
      await button('Backspace').tap();
      await soft.insert('e');
      await button('Enter').tap();
    }, [...typed('lake erix'), 'Backspace', 'e', 'Enter']).then((rgb) => {
      assert.deepEqual(rgbAt(rgb, 474, 350), YELLOW, 'lake erie found');
    });
    assert.equal(await field.inputValue(), '', 'the field keeps nothing back');
    await step(() => page.tap('#view'), [' ']);  // "Press any key to continue."
    await step(async () => {
      await soft.insert('end');
      await soft.enter();
    }, [...typed('end'), 'Enter']);

    await step(() => button('2 Name the waterway').tap(), ['2']);
    await step(async () => {
      await soft.insert('lake erie');
      await soft.enter();
    }, [...typed('lake erie'), 'Enter'], { pause: true });
    assert.ok((await screenTextLines(page)).includes('CORRECT'));
    await page.waitForFunction(() => window.Module.korvandaStats.state === 'key');
    await step(async () => {
      await soft.insert('zz');
      // Enter from a keyboard that sends no key for it submits the field.
      await page.evaluate(() => document.getElementById('entry').requestSubmit());
    }, [...typed('zz'), 'Enter']);
    await step(() => page.tap('#view'), [' ']);
    await step(async () => {
      await soft.insert('end');
      await button('Enter').tap();
    }, [...typed('end'), 'Enter']);
    await step(() => button('Esc').tap(), ['Escape'], { pause: true });
    const end = await waitForEnd(page);
    assert.equal(end.exitStatus, 1);
    assert.equal(await page.locator('#ended-text').innerText(), 'Thanks for playing KORVANDA.');
    assert.ok(await page.getByRole('button', { name: 'Start again' }).isVisible());
    assert.deepEqual(problems, []);
  } finally {
    await phone.close();
  }
});

test('a tablet plays a name turn and a find turn by taps; a tap on a menu entry chooses it', async () => {
  const tablet = await launchBrowser(TABLET);
  try {
    const seed = 4242;
    const { page, problems } = await openPage(tablet.context, `${server.url}?seed=${seed}`);
    const soft = await softKeyboard(page);
    const step = touchPlayer(page, { seed });
    await step(() => page.tap('#view'), [' ']);
    // "(2) NAME THE WATERWAY" is drawn at (160,120) in the screen's pixels.
    const box = await page.locator('#screen').boundingBox();
    await step(() => page.touchscreen.tap(box.x + 250 * box.width / 640, box.y + 130 * box.height / 480), ['2']);
    await step(async () => {
      await soft.compose(['z'], 'zz');
      await soft.enter();
    }, [...typed('zz'), 'Enter']);
    const lines = await screenTextLines(page);
    assert.ok(lines.some((line) => /^WRONG:The waterway is [a-z. ]+$/.test(line)), lines.join(' | '));
    await step(() => page.tap('#view'), [' ']);
    await step(async () => {
      await soft.insert('end');
      await soft.enter();
    }, [...typed('end'), 'Enter']);
    // A find turn: "(1) FIND A WATERWAY" at (160,80).
    await step(() => page.touchscreen.tap(box.x + 250 * box.width / 640, box.y + 90 * box.height / 480), ['1']);
    const rgb = await step(async () => {
      await soft.compose(['l', 'la', 'lak', 'lake'], 'lake');
      await soft.insert(' erie');
      await page.getByRole('button', { name: 'Enter', exact: true }).tap();
    }, [...typed('lake erie'), 'Enter']);
    assert.deepEqual(rgbAt(rgb, 474, 350), YELLOW, 'lake erie found');
    assert.deepEqual(problems, []);
  } finally {
    await tablet.close();
  }
});

// Whether an element is wholly inside the visual viewport.
function inView(page, selector) {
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

test('on a phone the map, the question and the answer stay in view, also with the keyboard up', async () => {
  // 390x844 and 844x390 at ratio 3, then with an on-screen keyboard taking
  // the lower part of each: the map filling its room, never below 1.
  for (const options of [PHONE, PHONE_LANDSCAPE]) {
    const phone = await launchBrowser(options);
    try {
      const { page } = await openPage(phone.context, server.url);
      await page.tap('#view');
      await page.getByRole('button', { name: '1 Find a waterway', exact: true }).tap();
      await page.waitForFunction(() => document.activeElement.id === 'answer');
      let size = await viewSize(page);
      assertFitsItsRoom(size, `${options.viewport.width}x${options.viewport.height}`);
      assert.ok(size.inside && !size.scrolls);
      const { width, height } = options.viewport;
      await page.setViewportSize({ width, height: Math.round(height * 0.45) });
      await page.waitForFunction((h) => window.innerHeight === h, Math.round(height * 0.45));
      await settle(page);
      size = await viewSize(page);
      assert.ok(size.inside && !size.scrolls, `everything in ${width}x${Math.round(height * 0.45)}`);
      assert.ok(size.factor >= 1 - 1e-3, 'never below one device pixel a screen pixel');
      const soft = await softKeyboard(page);
      await soft.insert('lake');
      assert.equal(await page.locator('#answer').inputValue(), 'lake', 'the field shows the line');
      for (const selector of ['#answer', '#words p:last-child', '#bar button[data-key="Enter"]']) {
        assert.ok(await inView(page, selector), `${selector} in view with the keyboard up`);
      }
    } finally {
      await phone.close();
    }
  }
});

test('with the keyboard over the layout (iOS), the page moves into the visual viewport', async () => {
  const phone = await launchBrowser(PHONE);
  try {
    const page = await phone.context.newPage();
    // A visual viewport the test moves: the keyboard takes 420 of 844 px and
    // the browser has scrolled the layout by 120 px.
    await page.addInitScript(() => {
      const fake = new EventTarget();
      Object.assign(fake, { width: 390, height: 844, offsetLeft: 0, offsetTop: 0, scale: 1 });
      Object.defineProperty(window, 'visualViewport', { value: fake });
      window.moveVisualViewport = (height, top) => {
        Object.assign(fake, { height, offsetTop: top });
        fake.dispatchEvent(new Event('resize'));
      };
    });
    await page.goto(server.url);
    await waitForWaits(page, 1);
    await page.evaluate(() => window.moveVisualViewport(424, 120));
    const placed = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      return { view: box('view'), answer: box('answer'), bar: box('bar') };
    });
    for (const [name, rect] of Object.entries(placed)) {
      assert.ok(rect.top >= 120 && rect.bottom <= 120 + 424, `${name} within the visual viewport: ${JSON.stringify(rect)}`);
    }
    assert.ok(placed.view.width >= 380, 'the screen keeps the width');
  } finally {
    await phone.close();
  }
});

test('a phone on its side with the keyboard up still reaches every control', async () => {
  const phone = await launchBrowser({ ...PHONE_LANDSCAPE, viewport: { width: 844, height: 200 } });
  try {
    const { page } = await openPage(phone.context, `${server.url}?seed=4242`);
    const step = touchPlayer(page, { seed: 4242 });
    await step(() => page.tap('#view'), [' ']);
    const size = await viewSize(page);
    assert.ok(size.inside && !size.scrolls, 'the screen in view');
    assertFitsItsRoom(size, '844x200');
    await step(() => page.getByRole('button', { name: '2 Name the waterway', exact: true }).tap(), ['2']);
    await step(() => page.getByRole('button', { name: 'Enter', exact: true }).tap(), ['Enter']);
  } finally {
    await phone.close();
  }
});

// ---- What the screen says -------------------------------------------------

// Records every text the live region is handed (what a screen reader says).
async function listenToLiveRegion(page) {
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

const spokenSince = async (page, from) => (await page.evaluate(() => window.spoken)).slice(from);

test('the live region says each change once: not each keystroke, nothing gone from the screen', async () => {
  const seed = seedWhoseFirstPickIs('lake erie');
  const page = await browser.context.newPage();
  await listenToLiveRegion(page);
  await page.goto(`${server.url}?seed=${seed}`);
  await waitForWaits(page, 1);
  assert.equal(await page.locator('#said').getAttribute('aria-live'), 'polite');
  const description = /The highlighted waterway: [a-z][^.]*\./;
  // Each step, what the region says; and each time, only lines still on
  // screen. The mode's instructions once, then each question its
  // description alone; the score in words, "<list>" as "list".
  const steps = [
    [['x'], [/^KORVANDA \(1\) FIND A WATERWAY \(2\) NAME THE WATERWAY .*Press ESC to QUIT\.$/]],
    [['2'], [/^Type the NAME of the highlighted waterway\. Type list to view the list of waterways\. Type END to exit The highlighted waterway: [a-z][^.]*\.$/]],
    [typed('zz'), []],
    [['Enter'], [/^score 0, answered 1 WRONG:The waterway is lake erie Input is MISSPELLED or it is NOT A waterway\. Press any key to continue\.$/]],
    [['Space'], [/^The highlighted waterway: [a-z][^.]*\.$/]],
    [typed('list'), []],
    [['Enter'], [/^The list of the 51 waterways, in the panel\. PRESS A KEY TO RETURN TO MAP$/]],
    [['Space'], [/^The highlighted waterway: [a-z][^.]*\.$/]],
    [typed('end'), []],
    [['Enter'], [/^KORVANDA \(1\) FIND A WATERWAY/]],
    [['1'], [/^Type the NAME of the waterway you want to find\. Type list to view the list of waterways\. Type END to exit$/]],
  ];
  let heard = (await spokenSince(page, 0)).length;
  assert.deepEqual(await spokenSince(page, 0), ['KORVANDA Please use lower case letters. No capital letters. ' +
    'Press any key to continue.']);
  const keys = [];
  for (const [stepKeys, expected] of steps) {
    keys.push(...stepKeys);
    await expectDesktopFrame(page, keys, stepKeys, { seed });
    await page.evaluate(() => Promise.resolve());
    const said = await spokenSince(page, heard);
    heard += said.length;
    assert.equal(said.length, expected.length, `after ${scriptOf(stepKeys)}: ${JSON.stringify(said)}`);
    said.forEach((text, i) => assert.match(text, expected[i]));
    for (const text of said) {
      assert.doesNotMatch(text, /\bzz\b|^l(i(st?)?)?$|^e(nd?)?$/, 'the typed line is the field\'s to speak');
      assert.doesNotMatch(text, /[<>]|SCORE|NO\. TRIED/, 'said as words');
    }
    // What the region holds is on the screen: in the panel of its words
    // (the score and the word to type as they are said).
    const norm = (text) => text.replace(/\s+/g, ' ').trim();
    const spoken = (line) => line.replace(/^SCORE = (\d+) NO\. TRIED = (\d+)$/, 'score $1, answered $2')
      .replace(/<([^<>]+)>/g, '$1');
    let rest = norm(await page.locator('#said').textContent());
    for (const line of await screenTextLines(page)) rest = rest.replace(norm(spoken(line)), '');
    rest = rest.replace(/The list of the \d+ waterways, in the panel\./, '').replace(description, '');
    assert.equal(rest.trim(), '', 'what the region holds is all on the screen');
  }
  // A name not found: the message, and the instructions drawn again are
  // not said again; they are behind Hint.
  await expectDesktopFrame(page, [...keys, ...typed('zz'), 'Enter'], [...typed('zz'), 'Enter'], { seed });
  assert.deepEqual(await spokenSince(page, heard), ['MIS-SPELL or NOT A waterway.']);
  heard += 1;
  assert.ok(await page.getByRole('button', { name: 'Hint', exact: true }).isVisible(), 'Hint in find mode');
  await page.getByRole('button', { name: 'Hint', exact: true }).click();
  assert.equal(await page.locator('#hint-text').innerText(), 'Instructions: Type the NAME of the waterway you want ' +
    'to find. Type list to view the list of waterways. Type END to exit');
  // The end: the farewell, then the end page.
  await press(page, [...typed('end'), 'Enter', 'Escape']);
  await waitForEnd(page);
  assert.deepEqual((await spokenSince(page, heard)).slice(-2), ['THANKS & GOOD DAY.', 'Thanks for playing KORVANDA.']);
  await page.close();
});

test('name mode\'s description of the waterway is said with the question and shown behind Hint', async () => {
  const page = await browser.context.newPage();
  await listenToLiveRegion(page);
  await page.goto(`${server.url}?seed=4242`);
  await waitForWaits(page, 1);
  await expectDesktopFrame(page, ['x', '2'], ['x', '2'], { seed: 4242 });
  const hint = page.getByRole('button', { name: 'Hint', exact: true });
  // The program describes the waterway itself where it can; else the page
  // is told as the program would tell it.
  const described = await hint.isVisible();
  if (!described) {
    await page.evaluate(() => window.Module.korvandaDescription('a lake between Ontario and Ohio'));
  }
  assert.ok(await hint.isVisible(), 'the Hint button');
  const said = await spokenSince(page, 0);
  assert.match(said[said.length - 1], /The highlighted waterway: [a-z]/, said.join(' | '));
  if (described) assert.match(said[said.length - 1], /Type the NAME of the highlighted waterway.*The highlighted waterway/);
  assert.ok(!(await page.locator('#hint-text').isVisible()));
  await hint.click();
  assert.ok(await page.locator('#hint-text').isVisible());
  assert.match(await page.locator('#hint-text').innerText(), /^The highlighted waterway: [a-z]/);
  assert.equal(await hint.getAttribute('aria-expanded'), 'true');
  // The mode's instructions follow, as the screen says them.
  assert.match(await page.locator('#hint-text').innerText(), /\. Instructions: Type the NAME of the highlighted waterway\. Type list to view the list of waterways\. Type END to exit$/);
  // The question leaves the screen (the verdict): so does the hint.
  await expectDesktopFrame(page, ['x', '2', ...typed('zz'), 'Enter'], [...typed('zz'), 'Enter'], { seed: 4242 });
  assert.ok(!(await hint.isVisible()) && !(await page.locator('#hint-text').isVisible()));
  await page.close();
});

test('the touch controls are labelled buttons', async () => {
  const phone = await launchBrowser(PHONE);
  try {
    const { page } = await openPage(phone.context, server.url);
    for (const name of ['Esc', 'Backspace', 'Enter']) {
      assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
    }
    assert.equal(await page.getByRole('button', { name: 'Esc', exact: true }).innerText(), 'Esc',
      'the Esc key\'s name is its label');
    assert.ok(await page.getByRole('textbox', { name: /answer/ }).isVisible());
  } finally {
    await phone.close();
  }
});

// ---- Offline ----------------------------------------------------------------

test('after one visit the page starts and plays with the network off and with the server stopped', async () => {
  const ownServer = await startServer(siteDir);
  const installed = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const version = await page.evaluate(() => window.korvandaBuild.version);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`korvanda-${version}`]);

    await installed.context.setOffline(true);
    await page.reload();
    await waitForWaits(page, 1);
    await expectDesktopFrame(page, ['x'], ['x']);
    await installed.context.setOffline(false);

    await ownServer.stop();
    await page.goto(`${ownServer.url}?seed=4242`);
    await waitForWaits(page, 1);
    const keys = ['x', '2', ...typed('zz'), 'Enter'];
    await expectDesktopFrame(page, keys, keys, { seed: 4242 });
    assert.equal((await stats(page)).failure, null);
  } finally {
    await installed.close();
    await ownServer.stop();
  }
});

// A copy of the site, built an hour ago: the server's Last-Modified has
// whole seconds only, and a rebuild within the same second would look
// unchanged to it. `next(dir)` makes it the next build.
function siteCopy() {
  const copy = mkdtempSync(join(tmpdir(), 'korvanda-site-'));
  cpSync(siteDir, copy, { recursive: true });
  const anHourAgo = new Date(Date.now() - 3600 * 1000);
  for (const name of readdirSync(copy)) utimesSync(join(copy, name), anHourAgo, anHourAgo);
  return {
    dir: copy,
    next() {
      const script = join(copy, 'korvanda.css');
      writeFileSync(script, `${readFileSync(script, 'utf8')}\n/* the next build */\n`);
      return restamp(copy);
    },
    remove: () => rmSync(copy, { recursive: true, force: true }),
  };
}

test('a new build takes over at the first reload while nobody has played, with a new cache', async () => {
  const site = siteCopy();
  const ownServer = await startServer(site.dir);
  const installed = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const oldVersion = await page.evaluate(() => window.korvandaBuild.version);
    const newVersion = site.next();
    assert.notEqual(newVersion, oldVersion);
    await page.reload();
    // The page finds the new build and reloads itself into it.
    await page.waitForFunction((v) => window.korvandaBuild && window.korvandaBuild.version === v &&
      window.Module.korvandaStats.state === 'key', newVersion, { timeout: 15000 });
    assert.deepEqual(await page.evaluate(() => window.caches.keys()), [`korvanda-${newVersion}`], 'the old cache is gone');
    // Its style sheet is the new build's.
    assert.match(await page.evaluate(() => fetch('korvanda.css').then((r) => r.text())), /the next build/);
    await expectDesktopFrame(page, ['x'], ['x']);
  } finally {
    await installed.close();
    await ownServer.stop();
    site.remove();
  }
});

test('with the quiz under way, the page says a new version is ready and its Reload button brings it', async () => {
  const site = siteCopy();
  const ownServer = await startServer(site.dir);
  const installed = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const newVersion = site.next();
    await press(page, ['x']);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const banner = page.getByText('A new version is ready.');
    await banner.waitFor({ timeout: 15000 });
    // Until then the old build plays on, from the old cache.
    const oldVersion = await page.evaluate(() => window.korvandaBuild.version);
    assert.notEqual(oldVersion, newVersion);
    assert.equal((await stats(page)).state, 'key');
    await page.getByRole('button', { name: 'Reload', exact: true }).click();
    await page.waitForFunction((v) => window.korvandaBuild && window.korvandaBuild.version === v &&
      window.Module.korvandaStats.state === 'key', newVersion, { timeout: 15000 });
    assert.deepEqual(await page.evaluate(() => window.caches.keys()), [`korvanda-${newVersion}`]);
  } finally {
    await installed.close();
    await ownServer.stop();
    site.remove();
  }
});

// Rewrites a site's build record and worker as the build does.
function restamp(dir) {
  const run = spawnSync('cmake', [`-DSITE=${dir}`, `-DWORKER=${join(webDir, 'sw.js')}`, '-P',
    join(webDir, 'stamp-site.cmake')], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return /"version":"([0-9a-f]+)"/.exec(readFileSync(join(dir, 'korvanda-build.js'), 'utf8'))[1];
}

// ---- Failures to start ----------------------------------------------------

async function failureShown(page) {
  await page.waitForFunction(() => window.Module && window.Module.korvandaStats.failure, null, { timeout: 15000 });
  const text = await page.locator('#status').innerText();
  assert.doesNotMatch(text, /Loading|Abort|ASSERTIONS|RuntimeError|exit status|instantiate|fetching/i, 'no build-tool words');
  assert.ok(await page.locator('#status').isVisible());
  return { text, failure: (await stats(page)).failure };
}

test('opened from a folder on disk, the page says how to open it instead', async () => {
  const page = await browser.context.newPage();
  await page.goto(pathToFileURL(join(siteDir, 'index.html')).href);
  const { text, failure } = await failureShown(page);
  assert.equal(failure.kind, 'file');
  assert.match(text, /opened straight from a folder/);
  assert.match(text, /python3 -m http\.server 8000/);
  await page.close();
});

test('without WebAssembly the page says the browser cannot run the quiz', async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(() => { delete window.WebAssembly; });
  await page.goto(server.url);
  const { text, failure } = await failureShown(page);
  assert.equal(failure.kind, 'webassembly');
  assert.match(text, /cannot run the quiz: it has no WebAssembly/);
  await page.close();
});

// Each file of the page missing, damaged or out of reach: the page names it.
const LOAD_FAILURES = [
  ['korvanda.data', 'missing'], ['korvanda.wasm', 'missing'], ['korvanda.js', 'missing'],
  ['korvanda-build.js', 'missing'],
  ['korvanda.data', 'damaged'], ['korvanda.wasm', 'damaged'], ['korvanda.js', 'damaged'],
  ['korvanda.data', 'unreachable'], ['korvanda.wasm', 'unreachable'], ['korvanda.js', 'unreachable'],
];

test('a file of the page missing, damaged or out of reach: the page names it', async () => {
  for (const [file, kind] of LOAD_FAILURES) {
    const page = await browser.context.newPage();
    await page.route(`**/${file}`, async (route) => {
      if (kind === 'missing') return route.fulfill({ status: 404, body: 'not found' });
      if (kind === 'unreachable') return route.abort('internetdisconnected');
      const response = await route.fetch();
      const body = await response.body();
      // One byte changed in the middle, or a script cut short.
      const damaged = Buffer.from(file.endsWith('.js') ? body.subarray(0, body.length >> 1) : body);
      if (!file.endsWith('.js')) damaged[damaged.length >> 1] ^= 0x55;
      return route.fulfill({ response, body: damaged });
    });
    await page.goto(server.url);
    const { text, failure } = await failureShown(page);
    assert.deepEqual(failure, { kind, file }, `${file} ${kind}`);
    assert.ok(text.includes(`the file ${file} `), text);
    await page.close();
  }
});

test('loading shows its progress; five seconds without bytes says the network is slow', async () => {
  const page = await browser.context.newPage();
  await page.clock.install();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/korvanda.wasm', async (route) => {
    await held;
    await route.abort();
  });
  await page.goto(server.url);
  // The data package arrives; the WebAssembly does not.
  await page.waitForFunction(() => window.Module.korvandaStats.loadedPercent > 0);
  const progress = page.locator('#progress');
  assert.ok(await progress.isVisible());
  const percent = Number(await progress.getAttribute('value'));
  assert.ok(percent > 0 && percent < 100, `${percent} %`);
  assert.match(await page.locator('#status').innerText(), new RegExp(`^Loading the quiz: ${percent} %`));
  // The controls wait until the quiz runs.
  assert.ok(!(await page.locator('#answer').isVisible()) && !(await page.locator('#zoom-in').isVisible()));
  await page.clock.fastForward(6000);
  assert.match(await page.locator('#status').innerText(), /^The network seems slow: nothing has arrived for 5 seconds/);
  assert.equal((await stats(page)).failure, null, 'not given up on');
  release();
  await page.close();
});

test('a connection dropped while loading says so, and Retry loads the quiz', async () => {
  const page = await browser.context.newPage();
  // The first time, the data package's bytes stop half way with a network error.
  await page.addInitScript(() => {
    const realFetch = window.fetch;
    let drop = true;
    window.fetch = async (input, init) => {
      const response = await realFetch(input, init);
      if (!drop || !String(input).endsWith('korvanda.data')) return response;
      drop = false;
      const bytes = new Uint8Array(await response.arrayBuffer());
      const body = new ReadableStream({
        start(controller) {
          controller.enqueue(bytes.subarray(0, bytes.length >> 1));
          setTimeout(() => controller.error(new TypeError('network error')), 10);
        },
      });
      return new Response(body, { status: 200 });
    };
  });
  await page.goto(server.url);
  const { text, failure } = await failureShown(page);
  assert.deepEqual(failure, { kind: 'dropped', file: 'korvanda.data' });
  assert.match(text, /connection was lost part way through the file korvanda\.data/);
  const retry = page.getByRole('button', { name: 'Retry', exact: true });
  assert.ok(await retry.isVisible());
  await retry.click();
  await waitForWaits(page, 1);
  await expectDesktopFrame(page, [], []);
  assert.equal((await stats(page)).failure, null);
  await page.close();
});

// ---- Words, field, keyboard, magnifying -------------------------------------

const DEVICES = [['phone', PHONE], ['tablet', TABLET], ['desktop', { viewport: { width: 1366, height: 768 } }]];

// Runs `check(label, device)` in a browser of its own for each device,
// closing it however the check ends.
async function onEachDevice(check) {
  for (const [label, options] of DEVICES) {
    const device = await launchBrowser(options);
    try {
      await check(label, device);
    } finally {
      await device.close();
    }
  }
}

// The smallest font size of the visible text in `selector`, CSS px.
function smallestText(page, selector) {
  return page.evaluate((sel) => {
    let smallest = Infinity;
    for (const element of document.querySelectorAll(sel)) {
      for (const node of element.querySelectorAll('*')) {
        if (node.offsetParent === null || ![...node.childNodes].some((c) => c.nodeType === 3 && c.data.trim())) continue;
        smallest = Math.min(smallest, parseFloat(getComputedStyle(node).fontSize));
      }
    }
    return smallest;
  }, selector);
}

test('the screen\'s words are page text of 16 CSS px or more; the list scrolls', async () => {
  await onEachDevice(async (label, device) => {
    const seed = 4242;
    const { page } = await openPage(device.context, `${server.url}?seed=${seed}`);
    const keys = ['x', '2', ...typed('zz'), 'Enter'];
    await expectDesktopFrame(page, keys, keys, { seed });
    const lines = await screenTextLines(page);
    for (const expected of [/^SCORE = 0 NO\. TRIED = 1$/, /^WRONG:The waterway is [a-z. ]+$/, /^Press any key to continue\.$/]) {
      assert.ok(lines.some((line) => expected.test(line)), `${label}: ${expected} in ${lines.join(' | ')}`);
    }
    assert.ok(await smallestText(page, '#panel') >= 16, `${label}: ${await smallestText(page, '#panel')} px`);
    assert.ok(await inView(page, '#words .verdict'), `${label}: the verdict in view`);
    const more = [' ', ...typed('list'), 'Enter'];
    await expectDesktopFrame(page, [...keys, ...more], more, { seed });
    const list = await page.evaluate(() => {
      const box = document.querySelector('#words ul');
      return { names: box.querySelectorAll('li').length, scrolls: box.scrollHeight > box.clientHeight,
        overflow: getComputedStyle(box).overflowY };
    });
    assert.equal(list.names, 51, `${label}: the 51 names`);
    assert.equal(list.overflow, 'auto', `${label}: the list can scroll`);
    assert.ok(await smallestText(page, '#words') >= 16);
  });
});

test('the field shows the line the program holds: Backspace, 79 characters at most, cleared at the verdict', async () => {
  await onEachDevice(async (label, device) => {
    const { page } = await openPage(device.context, `${server.url}?seed=4242`);
    const field = page.locator('#answer');
    await expectDesktopFrame(page, ['x', '2'], ['x', '2'], { seed: 4242 });
    const touch = label !== 'desktop';
    const soft = touch ? await softKeyboard(page) : null;
    // On a phone or tablet the device's keyboard types; on the desktop
    // the keys are typed with the screen or the field focused.
    const type = async (text) => {
      if (touch) await soft.insert(text);
      else await press(page, typed(text));
    };
    await type('lake');
    assert.equal(await field.inputValue(), 'lake', label);
    // Escape and Backspace are keys of their own where a keyboard is: the
    // desktop's fine pointer and no touch screen show no buttons for them.
    const backspace = page.getByRole('button', { name: 'Backspace', exact: true });
    for (const name of ['Esc', 'Backspace']) {
      assert.equal(await page.getByRole('button', { name, exact: true }).isVisible(), touch, `${label}: the ${name} button`);
    }
    if (touch) await backspace.tap();
    else await press(page, ['Backspace']);
    assert.equal(await field.inputValue(), 'lak', label);
    if (!touch) {
      await field.focus();
      await press(page, ['e', 'Backspace']);
      assert.equal(await field.inputValue(), 'lak', `${label}: typed in the field`);
    }
    await type('x'.repeat(90));
    assert.equal(await field.inputValue(), `lak${'x'.repeat(76)}`, `${label}: 79 characters`);
    assert.ok(await smallestText(page, '#entry') >= 16);
    assert.ok(parseFloat(await field.evaluate((e) => getComputedStyle(e).fontSize)) >= 16);
    const before = await stats(page);
    await page.getByRole('button', { name: 'Enter', exact: true }).click();
    await waitForWaits(page, before.waits + 1);
    assert.ok((await screenTextLines(page)).some((line) => /^WRONG:/.test(line)), `${label}: the verdict`);
    assert.equal(await field.inputValue(), '', `${label}: cleared at the verdict`);
  });
});

// The contrast ratio of two CSS colours (rgb()/rgba() as computed).
function contrast(a, b) {
  const lum = (css) => {
    const [r, g, bl] = css.match(/[\d.]+/g).slice(0, 3).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

test('Tab and Shift+Tab reach every control, each with a focus indicator of 3:1 or more', async () => {
  await onEachDevice(async (label, device) => {
    const { page } = await openPage(device.context, server.url);
    await press(page, ['x']);
    await waitForWaits(page, 2);
    const label0 = await page.locator('#view').getAttribute('aria-label');
    assert.match(label0, /Type .* lower case.*Enter to answer/, 'the map\'s label says how to play');
    await page.locator('#view').focus();
    const before = await stats(page);
    const reached = [];
    for (let i = 0; i < 16; ++i) {
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => {
        const element = document.activeElement;
        if (element === document.body) return null;
        const style = getComputedStyle(element);
        return { id: element.id || element.textContent.trim(), outline: style.outlineStyle,
          width: parseFloat(style.outlineWidth), colour: style.outlineColor, shadow: style.boxShadow };
      });
      if (focused === null) break;  // past the last control
      reached.push(focused.id);
      assert.ok(focused.outline !== 'none' && focused.width >= 2 || focused.shadow !== 'none',
        `${label}: ${focused.id} shows its focus`);
      if (focused.outline !== 'none') {
        assert.ok(contrast(focused.colour, 'rgb(0, 0, 0)') >= 3, `${label}: ${focused.id} ${focused.colour}`);
      }
    }
    for (const name of ['1 Find a waterway', '2 Name the waterway', 'answer', 'zoom-in', 'zoom-out', 'zoom-fit']) {
      assert.ok(reached.includes(name), `${label}: Tab reaches ${name}: ${reached.join(', ')}`);
    }
    await page.getByRole('textbox').focus();
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent.trim()), '2 Name the waterway',
      'Shift+Tab goes back');
    assert.equal((await stats(page)).keysTaken, before.keysTaken, 'no Tab reached the program');
    // Enter on a focused button is the button's: it chooses the entry.
    await page.getByRole('button', { name: '1 Find a waterway', exact: true }).focus();
    await page.keyboard.press('Enter');
    await expectDesktopWait(page, ['x', '1'], before);
  });
});

test('the map magnifies to 4 device pixels a pixel and more, sharp, without the page zooming', async () => {
  await onEachDevice(async (label, device) => {
    const { page } = await openPage(device.context, `${server.url}?seed=4242`);
    await expectDesktopFrame(page, ['x', '2'], ['x', '2'], { seed: 4242 });
    const fit = (await viewSize(page)).factor;
    const zoomIn = page.getByRole('button', { name: 'Zoom in', exact: true });
    while ((await viewSize(page)).factor < 4 - 1e-3) await zoomIn.click();
    let size = await viewSize(page);
    assert.ok(Math.abs(size.factor - Math.max(4, Math.floor(fit) + 1)) < 1e-3, `${label}: ${size.factor}`);
    const { wrong } = await shownAsCanvas(page);
    assert.equal(wrong, 0, `${label}: sharp at ${size.factor}`);
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'the page itself is not zoomed');
    assert.ok(size.inside && !size.scrolls);
    // Dragging pans the map.
    const view = await page.locator('#view').boundingBox();
    const corner = async () => (await viewSize(page)).corner;
    const start = await corner();
    await page.mouse.move(view.x + view.width / 2, view.y + view.height / 2);
    await page.mouse.down();
    await page.mouse.move(view.x + view.width / 2 + 60, view.y + view.height / 2 + 40, { steps: 4 });
    await page.mouse.up();
    const moved = await corner();
    assert.ok(moved[0] !== start[0] || moved[1] !== start[1], `${label}: panned ${start} -> ${moved}`);
    await page.getByRole('button', { name: 'Zoom out', exact: true }).click();
    const out = Math.max(fit, size.factor - 1);
    assert.ok(Math.abs((await viewSize(page)).factor - out) < 1e-3, `${label}: zoomed out to ${out}`);
    await page.getByRole('button', { name: 'Fit the whole screen', exact: true }).click();
    size = await viewSize(page);
    assert.ok(Math.abs(size.factor - fit) < 1e-3 && size.fitted, `${label}: fitted again`);
    // A double tap (or click) on the map magnifies it; another fits it.
    const centre = [view.x + view.width / 2, view.y + view.height / 2];
    if (label === 'desktop') await page.mouse.dblclick(...centre);
    else {
      await page.touchscreen.tap(...centre);
      await page.touchscreen.tap(...centre);
    }
    assert.ok((await viewSize(page)).factor > fit + 0.5, `${label}: double tap magnifies`);
    // Nothing of it was a key.
    await expectDesktopFrame(page, ['x', '2'], [], { seed: 4242 });
  });
});

test('pinching the map magnifies it and settles on a whole factor', async () => {
  const device = await launchBrowser(PHONE);
  try {
    const { page } = await openPage(device.context, `${server.url}?seed=4242`);
    await expectDesktopFrame(page, ['x', '2'], ['x', '2'], { seed: 4242 });
    const cdp = await page.context().newCDPSession(page);
    const box = await page.locator('#view').boundingBox();
    const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
    const touches = (spread) => [{ x: cx - spread, y: cy, id: 1 }, { x: cx + spread, y: cy, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touches(20) });
    for (const spread of [30, 45, 60, 75, 85]) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touches(spread) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await settle(page);
    const size = await viewSize(page);
    assert.ok(size.factor >= 3.9 && Number.isInteger(Math.round(size.factor)) &&
      Math.abs(size.factor - Math.round(size.factor)) < 1e-3, `pinched to ${size.factor}`);
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'the page itself is not zoomed');
    assert.equal((await shownAsCanvas(page)).wrong, 0, 'sharp');
    // Pinched in again, past the fit or near it: the fitted view, exactly
    // (the phone's fit, 1.83, is no whole factor to round to).
    for (const spreads of [[60, 40, 25], [70, 55, 45, 41]]) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touches(85) });
      for (const spread of spreads) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touches(spread) });
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await settle(page);
      const st = await stats(page);
      assert.ok(st.fitted && st.zoom === st.fitZoom, `pinched in to ${spreads}: ${st.zoom} against the fit ${st.fitZoom}`);
      // Back to the magnified view for the next pinch.
      await page.locator('#zoom-in').tap();
      await page.locator('#zoom-in').tap();
      await page.locator('#zoom-in').tap();
    }
    await expectDesktopFrame(page, ['x', '2'], [], { seed: 4242 });
  } finally {
    await device.close();
  }
});

test('controls are 44 CSS px or more and 8 apart; text at 4.5:1; one heading; the end page at full width', async () => {
  await onEachDevice(async (label, device) => {
    const { page } = await openPage(device.context, server.url);
    await press(page, ['x']);
    await waitForWaits(page, 2);
    const menuPlace = (await viewSize(page)).corner;
    const report = await page.evaluate(() => {
      const boxes = [...document.querySelectorAll('button, input')].filter((e) => e.offsetParent !== null)
        .map((e) => ({ name: e.id || e.textContent.trim(), rect: e.getBoundingClientRect() }));
      const texts = [...document.querySelectorAll('#panel *')].filter((e) => e.offsetParent !== null &&
        [...e.childNodes].some((c) => c.nodeType === 3 && c.data.trim()))
        .map((e) => {
          let back = 'rgb(0, 0, 0)';
          for (let p = e; p; p = p.parentElement) {
            const colour = getComputedStyle(p).backgroundColor;
            if (!/rgba\(0, 0, 0, 0\)|transparent/.test(colour)) { back = colour; break; }
          }
          return { text: e.textContent.trim().slice(0, 20), colour: getComputedStyle(e).color, back };
        });
      const placeholder = getComputedStyle(document.getElementById('answer'), '::placeholder').color;
      return { boxes, texts, placeholder, headings: document.querySelectorAll('h1').length,
        labelled: document.querySelector('label[for="answer"]').offsetParent !== null };
    });
    for (const { name, rect } of report.boxes) {
      assert.ok(rect.width >= 44 && rect.height >= 44, `${label}: ${name} ${rect.width}x${rect.height}`);
    }
    for (let i = 0; i < report.boxes.length; ++i) {
      for (let j = i + 1; j < report.boxes.length; ++j) {
        const a = report.boxes[i].rect;
        const b = report.boxes[j].rect;
        const gap = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
        assert.ok(gap >= 8 - 0.5, `${label}: ${report.boxes[i].name} and ${report.boxes[j].name} ${gap} px apart`);
      }
    }
    for (const { text, colour, back } of report.texts) {
      assert.ok(contrast(colour, back) >= 4.5, `${label}: "${text}" ${colour} on ${back}`);
    }
    assert.ok(contrast(report.placeholder, 'rgb(17, 17, 17)') >= 4.5, `placeholder ${report.placeholder}`);
    assert.equal(report.headings, 1);
    assert.ok(report.labelled, 'the field\'s label is visible');
    // No jump: the map stays where it is from the menu into a mode.
    await press(page, ['1']);
    await waitForWaits(page, 3);
    assert.deepEqual((await viewSize(page)).corner, menuPlace, `${label}: the map stays put`);
    // The end page takes the whole width.
    await press(page, [...typed('end'), 'Enter', 'Escape']);
    await waitForEnd(page);
    const ended = await page.locator('#panel').boundingBox();
    const width = await page.evaluate(() => window.innerWidth);
    assert.ok(ended.width >= width - 24, `${label}: the end page ${ended.width} of ${width} px wide`);
  });
});

test('the manifest offers a maskable icon; the page pads for the screen\'s safe area', async () => {
  const manifest = JSON.parse(readFileSync(join(siteDir, 'korvanda.webmanifest'), 'utf8'));
  const maskable = manifest.icons.filter((icon) => icon.purpose.split(' ').includes('maskable'));
  assert.ok(maskable.length >= 1 && maskable.every((icon) => existsSync(join(siteDir, icon.src))));
  const css = readFileSync(join(siteDir, 'korvanda.css'), 'utf8');
  for (const side of ['top', 'right', 'bottom', 'left']) assert.match(css, new RegExp(`env\\(safe-area-inset-${side}\\)`));
});

// ---- Damaged copies and digests ---------------------------------------------

test('the page\'s own SHA-256 is the standard\'s', async () => {
  // The file the site serves, as a module whatever the Node.js: before
  // 20.19 a .js file outside a "type": "module" package is read as CommonJS.
  const response = await fetch(`${server.url}korvanda-sha256.js`);
  assert.equal(response.status, 200);
  const source = await response.text();
  const { sha256Hex } = await import(`data:text/javascript,${encodeURIComponent(source)}`);
  const { createHash, randomBytes } = await import('node:crypto');
  for (const length of [0, 1, 3, 55, 56, 63, 64, 65, 119, 120, 1000, 70000]) {
    const bytes = randomBytes(length);
    assert.equal(sha256Hex(bytes), createHash('sha256').update(bytes).digest('hex'), `${length} bytes`);
  }
  assert.equal(sha256Hex(new TextEncoder().encode('abc')),
    'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
});

test('without the browser\'s digests (plain http) the page checks its files with its own', async () => {
  for (const damage of [false, true]) {
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      Object.defineProperty(window.crypto, 'subtle', { value: undefined });
    });
    if (damage) {
      // Another build's package of the same size.
      await page.route('**/korvanda.data', async (route) => {
        const response = await route.fetch();
        const body = Buffer.from(await response.body());
        body[body.length - 7] ^= 0x20;
        return route.fulfill({ response, body });
      });
      await page.goto(server.url);
      const { failure } = await failureShown(page);
      assert.deepEqual(failure, { kind: 'damaged', file: 'korvanda.data' });
    } else {
      await page.goto(server.url);
      await waitForWaits(page, 1);
      await expectDesktopFrame(page, [], []);
      assert.equal(await page.evaluate(() => typeof window.crypto.subtle), 'undefined');
    }
    await page.close();
  }
});

// Puts a copy of `name` with one byte changed in the page's offline cache.
function damageCached(page, name) {
  return page.evaluate(async (file) => {
    const [cacheName] = await caches.keys();
    const cache = await caches.open(cacheName);
    const bytes = new Uint8Array(await (await cache.match(file)).arrayBuffer());
    bytes[bytes.length >> 1] ^= 0x55;
    await cache.put(file, new Response(bytes));
    return cacheName;
  }, name);
}

function cachedDigest(page, name) {
  return page.evaluate(async (file) => {
    const [cacheName] = await caches.keys();
    const bytes = await (await (await caches.open(cacheName)).match(file)).arrayBuffer();
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  }, name);
}

test('a damaged file in the offline copy is fetched anew; without a network the page says so, then heals', async () => {
  const ownServer = await startServer(siteDir);
  const installed = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const record = await page.evaluate(() => window.korvandaBuild);
    for (const name of ['korvanda.data', 'korvanda-page.js']) {
      await damageCached(page, name);
      assert.notEqual(await cachedDigest(page, name), record.files[name].sha256);
      await page.reload();
      await waitForWaits(page, 1);
      // A script the browser holds compiled is not asked for again: ask.
      await page.evaluate((file) => fetch(file).then((response) => response.arrayBuffer()), name);
      // The worker has checked the copy as it served it, and kept a good one.
      await page.waitForFunction(async ([file, digest]) => {
        const [cacheName] = await caches.keys();
        const bytes = await (await (await caches.open(cacheName)).match(file)).arrayBuffer();
        const hash = await crypto.subtle.digest('SHA-256', bytes);
        return Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join('') === digest;
      }, [name, record.files[name].sha256], { timeout: 5000, polling: 100 }).catch(() => {});
      assert.equal(await cachedDigest(page, name), record.files[name].sha256, `${name} healed`);
      await expectDesktopFrame(page, [], []);
    }
    // Without a network: the page says plainly what is wrong and what to do.
    await damageCached(page, 'korvanda.wasm');
    await installed.context.setOffline(true);
    await page.reload();
    const { text, failure } = await failureShown(page);
    assert.deepEqual(failure, { kind: 'damaged-offline', file: 'korvanda.wasm' });
    assert.match(text, /kept on this device is damaged.*no network connection/);
    await installed.context.setOffline(false);
    await page.getByRole('button', { name: 'Retry', exact: true }).click();
    await waitForWaits(page, 1);
    await expectDesktopFrame(page, [], []);
    assert.equal(await cachedDigest(page, 'korvanda.wasm'), record.files['korvanda.wasm'].sha256);
  } finally {
    await installed.close();
    await ownServer.stop();
  }
});

// ---- The French edition -------------------------------------------------------

// The page's words in both editions, as the page has them (a classic script:
// run here with nothing of a browser around it).
function pageTexts() {
  const scope = { URLSearchParams };
  runInNewContext(readFileSync(join(webDir, 'korvanda-texts.js'), 'utf8'), scope);
  return scope.korvandaTexts;
}

const FR = { language: 'fr' };
const PHONE_FR = { ...PHONE, locale: 'fr-CA' };

test('the page\'s English is index.html\'s own word for word; the French is all there, in French typography', () => {
  const { TEXTS } = pageTexts();
  const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
  const entities = { '&minus;': '\u2212', '&#x232B;': '\u232B', '&amp;': '&' };
  const decode = (text) => text.replace(/&[#\w]+;/g, (entity) => entities[entity] ?? entity);
  const attribute = (attributes, name) => {
    const match = new RegExp(`\\s${name}="([^"]*)"`).exec(attributes);
    return match ? decode(match[1]) : null;
  };
  const seen = new Set();
  for (const [, attributes, text] of html.matchAll(/<[a-z0-9]+(\s[^>]*)>([^<]*)/g)) {
    for (const [marker, shown] of [['data-text', decode(text)], ['data-label', attribute(attributes, 'aria-label')],
      ['data-placeholder', attribute(attributes, 'placeholder')], ['data-content', attribute(attributes, 'content')]]) {
      const key = attribute(attributes, marker);
      if (key === null) continue;
      seen.add(key);
      assert.equal(typeof TEXTS.en[key], 'string', `${marker}="${key}" is a text of the page`);
      assert.equal(shown, TEXTS.en[key], `${marker}="${key}": the page's English`);
    }
  }
  assert.ok(seen.size >= 20, `${seen.size} texts marked in index.html`);
  // The French has every entry the English has, and says it in French.
  const samples = (entry) => (typeof entry === 'function' ? [entry('korvanda.wasm'), entry(42, 1234, 5678)] : [entry]);
  const flat = (texts) => Object.entries(texts).flatMap(([key, entry]) => (typeof entry === 'object'
    ? Object.entries(entry).map(([kind, say]) => [`${key}.${kind}`, say]) : [[key, entry]]));
  const french = new Map(flat(TEXTS.fr));
  assert.deepEqual([...french.keys()].sort(), flat(TEXTS.en).map(([key]) => key).sort());
  for (const [key, entry] of french) {
    for (const text of samples(entry)) {
      assert.doesNotMatch(text, / [:;!?%»]|« |"|'/, `${key}: French spacing and quotes: ${text}`);
      assert.doesNotMatch(text, /\b(the|quiz|file|press|loading|network)\b/i, `${key}: no English: ${text}`);
    }
  }
  for (const key of ['escapeName', 'backspaceName', 'enterName', 'answerLabel', 'thanks']) {
    assert.notEqual(TEXTS.fr[key], TEXTS.en[key], key);
  }
  assert.equal(TEXTS.fr.escapeName, 'Échap');
  assert.equal(TEXTS.fr.backspaceName, 'Retour arrière');
  assert.equal(TEXTS.fr.answerLabel, 'Votre réponse, en minuscules');
});

test('the edition: ?lang= first, then the choice remembered on the device, then the browser\'s languages', () => {
  const { chooseLanguage } = pageTexts();
  const table = [
    [{ search: '?lang=fr' }, 'fr'],
    [{ search: '?lang=en', stored: 'fr', languages: ['fr-CA'] }, 'en'],
    [{ search: '?lang=fr', stored: 'en', languages: ['en-US'] }, 'fr'],
    [{ search: '?seed=4&lang=FR' }, 'fr'],
    [{ search: '?lang=fr-CA' }, 'fr'],
    [{ search: '?lang=de', languages: ['fr'] }, 'fr'],       // an edition there is not: the next rule
    [{ stored: 'fr', languages: ['en-US'] }, 'fr'],
    [{ stored: 'en', languages: ['fr-CA'] }, 'en'],
    [{ stored: 'de', languages: ['fr-CA'] }, 'fr'],
    [{ languages: ['fr-CA'] }, 'fr'],
    [{ languages: ['en-US', 'fr-CA'] }, 'en'],
    [{ languages: ['de-DE', 'fr-FR', 'en'] }, 'fr'],
    [{ languages: ['de', 'en-GB', 'fr'] }, 'en'],
    [{ languages: ['fr_CA'] }, 'fr'],
    [{ languages: ['fro', 'frr'] }, 'en'],                  // Old French, North Frisian: not French
    [{ languages: ['de', 'es'] }, 'en'],
    [{ languages: [] }, 'en'],
    [{}, 'en'],
  ];
  for (const [where, expected] of table) assert.equal(chooseLanguage(where), expected, JSON.stringify(where));
});

// What a page says about its edition: its language, its field's label, the
// program's arguments, and the switch's state.
function editionShown(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    label: document.querySelector('label[for="answer"]').textContent,
    arguments: window.Module.arguments,
    pressed: [...document.querySelectorAll('#languages button')]
      .filter((button) => button.getAttribute('aria-pressed') === 'true').map((button) => button.lang),
    stored: localStorage.getItem('korvanda-language'),
  }));
}

// Checks that `page` is in `language`, and that its program is: the title
// it draws is korvanda-replay's in that edition.
async function expectEdition(page, language, where) {
  const shown = await editionShown(page);
  assert.equal(shown.lang, language === 'fr' ? 'fr-CA' : 'en', `${where}: <html lang>`);
  assert.equal(shown.label, language === 'fr' ? 'Votre réponse, en minuscules' : 'Your answer, in lower case', where);
  assert.deepEqual(shown.arguments, [`--language=${language}`], where);
  assert.deepEqual(shown.pressed, [language], `${where}: the switch shows the edition`);
  await expectDesktopFrame(page, [], [], { language });
  return shown;
}

test('the page speaks French or English by the address, a remembered choice, the browser\'s languages and the switch', async () => {
  const cases = [
    // [context options, init script's navigator.languages, steps: [address, stored beforehand, expected]]
    [{ locale: 'fr-CA' }, null, [['', null, 'fr'], ['?lang=en', null, 'en'], ['?lang=fr', null, 'fr']]],
    [{ locale: 'en-US' }, null, [['', null, 'en'], ['?lang=fr', null, 'fr'], ['', 'fr', 'fr'], ['?lang=en', 'fr', 'en']]],
    [{ locale: 'de-DE' }, ['de-DE', 'de', 'fr-FR'], [['', null, 'fr']]],
    [{ locale: 'de-DE' }, ['de-DE', 'es'], [['', null, 'en']]],
  ];
  for (const [options, languages, steps] of cases) {
    const device = await launchBrowser(options);
    try {
      for (const [address, stored, expected] of steps) {
        const where = `${JSON.stringify(options)} ${JSON.stringify(languages)} "${address}" stored ${stored}`;
        const { page, problems } = await openPage(device.context, `${server.url}${address}`, {
          beforeLoad: (opened) => opened.addInitScript(([list, remembered]) => {
            if (list) Object.defineProperty(Navigator.prototype, 'languages', { get: () => list });
            if (remembered) localStorage.setItem('korvanda-language', remembered);
            else localStorage.removeItem('korvanda-language');
          }, [languages, stored]),
        });
        await expectEdition(page, expected, where);
        assert.deepEqual(problems, [], where);
        await page.close();
      }
    } finally {
      await device.close();
    }
  }

  // The switch: on a French browser, EN restarts the quiz in English, and
  // English it stays on this device; FR brings French back.
  const device = await launchBrowser({ locale: 'fr-CA' });
  try {
    const { page } = await openPage(device.context, `${server.url}?seed=4242`);
    await expectEdition(page, 'fr', 'fr-CA');
    await press(page, ['x']);
    await waitForWaits(page, 2);
    const english = page.getByRole('button', { name: 'English, EN', exact: true });
    assert.equal(await english.getAttribute('lang'), 'en', 'the switch says English in English');
    assert.equal(await page.getByRole('button', { name: 'Français, FR', exact: true }).getAttribute('lang'), 'fr');
    assert.equal(await page.getByRole('group', { name: 'Langue' }).count(), 1, 'the switch is a labelled group');
    await english.click();
    await page.waitForURL(/lang=en/);
    await waitForWaits(page, 1);
    assert.match(page.url(), /seed=4242/, 'the rest of the address is kept');
    const shown = await expectEdition(page, 'en', 'after EN');
    assert.equal(shown.stored, 'en', 'remembered on the device');
    await page.goto(server.url);
    await waitForWaits(page, 1);
    await expectEdition(page, 'en', 'a later visit, in a French browser');
    await page.getByRole('button', { name: 'Français, FR', exact: true }).click();
    await page.waitForURL(/lang=fr/);
    await waitForWaits(page, 1);
    assert.equal((await expectEdition(page, 'fr', 'after FR')).stored, 'fr');
  } finally {
    await device.close();
  }
});

// The page's texts seen or heard on a page, outside what is marked as
// another language: its words, accessible names, placeholders and title.
function pageWords(page) {
  return page.evaluate(() => {
    const words = [document.title];
    const other = (element) => element.closest('[lang]') && !element.closest('[lang]').lang.startsWith('fr');
    for (const element of document.querySelectorAll('body *')) {
      if (element.closest('[hidden]') || other(element) || element.tagName === 'SCRIPT') continue;
      for (const node of element.childNodes) if (node.nodeType === 3 && node.data.trim()) words.push(node.data.trim());
      for (const name of ['aria-label', 'placeholder', 'title']) {
        if (element.hasAttribute(name)) words.push(element.getAttribute(name));
      }
    }
    return words;
  });
}

// Fails when a text of the English page stands on the French one.
async function expectNoEnglish(page, where) {
  const { TEXTS } = pageTexts();
  const english = Object.entries(TEXTS.en).filter(([key, text]) => key !== 'htmlLang' &&
    typeof text === 'string' && !Object.values(TEXTS.fr).includes(text)).map(([, text]) => text);
  const words = await pageWords(page);
  for (const text of english) {
    assert.ok(!words.some((word) => word.includes(text)), `${where}: "${text}" on the French page`);
  }
  for (const word of ['Hint', 'Escape', 'Backspace', 'Zoom in', 'Your answer', 'waterway']) {
    assert.ok(!words.some((said) => said.includes(word)), `${where}: "${word}" on the French page`);
  }
}

test('a French phone plays the title, the menu, find mode, the list, name mode and the farewell in French', async () => {
  const seed = seedWhoseFirstPickIs('lac érié', FR);
  const phone = await launchBrowser(PHONE_FR);
  try {
    const { page, problems } = await openPage(phone.context, `${server.url}?seed=${seed}`,
      { beforeLoad: listenToLiveRegion });
    const soft = await softKeyboard(page);
    const step = touchPlayer(page, { seed, ...FR });
    const button = (name) => page.getByRole('button', { name, exact: true });
    const field = page.locator('#answer');
    let heard = 0;
    // What the live region has said since the last call.
    const said = async () => {
      const all = await spokenSince(page, 0);
      const fresh = all.slice(heard);
      heard = all.length;
      return fresh.join(' | ');
    };

    await step(async () => {}, []);
    assert.equal(await said(), 'KORVANDA Utilisez les lettres minuscules. Pas de majuscules. ' +
      'Appuyez sur une touche pour continuer.');
    assert.equal(await page.title(), 'KORVANDA');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr-CA');
    assert.ok(await page.getByRole('textbox', { name: 'Votre réponse, en minuscules' }).isVisible());
    assert.equal(await field.getAttribute('placeholder'), 'Tapez ici');
    for (const name of ['Échap', 'Retour arrière', 'Entrée', 'Zoom arrière', 'Zoom avant', 'Tout l’écran',
      'Français, FR', 'English, EN']) {
      assert.ok(await button(name).isVisible(), `the ${name} button`);
    }
    assert.equal(await button('Tout l’écran').innerText(), 'Tout');
    assert.equal(await button('Échap').innerText(), 'Échap');
    assert.match(await page.locator('#view').getAttribute('aria-label'), /^La carte du Canada de KORVANDA\. Tapez/);
    await expectNoEnglish(page, 'the title');

    await step(() => page.tap('#view'), [' ']);
    assert.match(await said(), /^KORVANDA \(1\) TROUVER UNE ÉTENDUE D'EAU \(2\) NOMMER L'ÉTENDUE D'EAU Tapez 1 ou 2 Appuyez sur ÉCHAP pour QUITTER\.$/);
    await step(() => button('1 Trouver une étendue d’eau').tap(), ['1']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', 'the field takes the focus');
    assert.equal(await said(), 'Tapez le NOM de l\'étendue d\'eau à trouver. Tapez liste pour voir la liste des étendues d\'eau. Tapez FIN pour quitter');

    // Find mode: a name typed as maps print it, then two without their
    // accents and hyphen; each found, its French name on the screen.
    const finds = [
      [async () => { await soft.insert('baie d\'hudson'); await soft.enter(); }, 'baie d\'hudson', 'baie d\'hudson'],
      [async () => { await soft.insert('lac erie'); await button('Entrée').tap(); }, 'lac erie', 'lac érié'],
      [async () => {
        await soft.compose(['fleuve', 'fleuve saint'], 'fleuve saint');
        await soft.insert(' laurent');
        await soft.enter();
      }, 'fleuve saint laurent', 'fleuve saint-laurent'],
    ];
    for (const [typeIt, keys, name] of finds) {
      await step(typeIt, [...typed(keys), 'Enter']);
      assert.ok((await screenTextLines(page)).includes(name), `${keys}: ${name} on the screen`);
      assert.match(await said(), new RegExp(`${name}.*Appuyez sur une touche pour continuer\\.`));
      assert.equal(await field.inputValue(), '', 'the field keeps nothing back');
      await step(() => page.tap('#view'), [' ']);
      await said();
    }

    await step(async () => { await soft.insert('liste'); await soft.enter(); }, [...typed('liste'), 'Enter']);
    assert.equal(await said(), 'La liste des 51 étendues d’eau, dans le panneau. APPUYEZ SUR UNE TOUCHE POUR REVENIR À LA CARTE');
    const names = await page.locator('#words li').allTextContents();
    assert.equal(names.length, 51);
    assert.ok(names.includes('lac érié') && names.includes('fleuve saint-laurent'), names.join(', '));
    await step(() => page.tap('#view'), [' ']);
    await said();
    await step(async () => { await soft.insert('fin'); await soft.enter(); }, [...typed('fin'), 'Enter']);
    await said();

    // Name mode: the question and the description, a right answer typed
    // with its accents (one composed, one a key of its own), a wrong one.
    await step(() => button('2 Nommer l’étendue d’eau').tap(), ['2']);
    const question = await said();
    assert.match(question, /Tapez le NOM de l'étendue d'eau en jaune\./);
    // The program's own French description of lac érié.
    assert.match(question, /L’étendue d’eau en jaune\u00A0: (un|une|le|la|l’) [^.]*\b(lac|Ontario|Ohio)\b[^.]*\.$/);
    const hint = button('Indice');
    await hint.tap();
    assert.ok(await page.locator('#hint-text').isVisible());
    assert.match(await page.locator('#hint-text').innerText(), /^L’étendue d’eau en jaune\u00A0: /);
    assert.equal(await hint.getAttribute('aria-expanded'), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', 'Indice leaves the field its focus');
    await expectNoEnglish(page, 'name mode');
    // A composition's letter goes in as it is typed; the letter it is
    // committed as takes its place.
    await step(async () => {
      await soft.insert('lac ');
      await soft.compose(['e'], 'é');
      await soft.insert('ri');
      await soft.insert('é');
      assert.equal(await field.inputValue(), 'lac érié', 'the field shows the accents');
      await soft.enter();
    }, [...typed('lac '), 'e', 'Backspace', ...typed('érié'), 'Enter'], { pause: true });
    assert.ok((await screenTextLines(page)).includes('BONNE RÉPONSE'));
    assert.match(await said(), /BONNE RÉPONSE/);
    await page.waitForFunction(() => window.Module.korvandaStats.state === 'key');
    await said();
    await step(async () => { await soft.insert('zz'); await soft.enter(); }, [...typed('zz'), 'Enter']);
    const lines = await screenTextLines(page);
    assert.ok(lines.includes('POINTAGE = 1 ESSAIS = 2'), lines.join(' | '));
    assert.ok(lines.some((line) => /^FAUX : la réponse est [a-zà-ÿ' -]+$/.test(line)), lines.join(' | '));
    assert.match(await said(), /^pointage 1, essais 2 FAUX : la réponse est [a-zà-ÿ' -]+ Votre réponse est MAL ÉCRITE ou n'est PAS une étendue d'eau\. Appuyez sur une touche pour continuer\.$/);
    await step(() => page.tap('#view'), [' ']);
    // The next question: its description alone; the instructions behind Indice.
    assert.match(await said(), /^L’étendue d’eau en jaune\u00A0: [^.|]+\.$/);
    assert.match(await page.locator('#hint-text').textContent(), /\. Consignes\u00A0: Tapez le NOM de l'étendue d'eau en jaune\. Tapez liste pour voir la liste des étendues d'eau\. Tapez FIN pour quitter$/);
    await step(async () => { await soft.insert('fin'); await button('Entrée').tap(); }, [...typed('fin'), 'Enter']);

    await step(() => button('Échap').tap(), ['Escape'], { pause: true });
    assert.ok((await screenTextLines(page)).includes('MERCI ET BONNE JOURNÉE.'));
    const end = await waitForEnd(page);
    assert.equal(end.exitStatus, 1);
    assert.equal(await page.locator('#ended-text').innerText(), 'Merci d’avoir joué à KORVANDA.');
    assert.match(await said(), /MERCI ET BONNE JOURNÉE\. \| Merci d’avoir joué à KORVANDA\.$/, 'the end page is said');
    assert.ok(await button('Recommencer').isVisible());
    await expectNoEnglish(page, 'the end page');
    assert.deepEqual(problems, []);
  } finally {
    await phone.close();
  }
});

// A key as a keyboard layout sends it: its `key` and the text it types.
async function keyboardLayout(page) {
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

test('French accents reach the answer from any keyboard; what the line cannot hold leaves the field', async () => {
  const { page, problems } = await openPage(browser.context, `${server.url}?lang=fr`);
  const soft = await softKeyboard(page);
  const layout = await keyboardLayout(page);
  const field = page.locator('#answer');
  const keys = ['x', '1'];
  await expectDesktopFrame(page, keys, keys, FR);
  const turn = async (typeIt, line, expectedField) => {
    const before = await stats(page);
    await typeIt();
    if (expectedField !== undefined) assert.equal(await field.inputValue(), expectedField, `the field for ${line}`);
    await page.keyboard.press('Enter');
    keys.push(...typed(line), 'Enter');
    const rgb = await expectDesktopWait(page, keys, before, FR);
    await field.blur();
    await page.locator('#view').focus();
    await expectDesktopFrame(page, [...keys, ' '], [' '], FR);
    keys.push(' ');
    return rgb;
  };
  // The map focused: a French keyboard's own é key, and a dead key then e.
  const erie = await turn(async () => {
    await page.keyboard.type('lac ');
    await layout.dead('é');
    await page.keyboard.type('ri');
    await layout.key('é');
  }, 'lac érié');
  assert.deepEqual(rgbAt(erie, 474, 350), YELLOW, 'lac érié found');
  // The field: typed, a typographic apostrophe pasted in, a no-break space
  // and a non-breaking hyphen (as the line holds them: a space, a hyphen).
  await turn(async () => {
    await field.focus();
    await page.keyboard.type('baie d');
    await soft.insert('’hudson');
  }, 'baie d’hudson', 'baie d’hudson');
  await turn(async () => {
    await field.focus();
    await soft.insert('fleuve\u00A0saint\u2011laurent');
  }, 'fleuve saint-laurent', 'fleuve saint-laurent');
  // A composition (a desktop's dead key in a field, an input method: the
  // accent alone while it composes), then characters no line holds:
  // dropped from the field too.
  await turn(async () => {
    await field.focus();
    await page.keyboard.type('lac sup');
    await soft.compose(['´'], 'é');
    await page.keyboard.type('rieur');
    await soft.insert('Ω€«😀ā×');
    assert.equal(await field.inputValue(), 'lac supérieur', 'nothing the line cannot hold stays');
  }, 'lac supérieur', 'lac supérieur');
  // A letter and a combining accent are one letter.
  await turn(async () => {
    await field.focus();
    await soft.insert('rivie\u0300re rouge');
  }, 'rivière rouge', 'rivière rouge');
  assert.deepEqual(problems, []);
  await page.close();

  // The English line holds no accent: the field drops it, the program gets no key.
  const english = await openPage(browser.context, server.url);
  await expectDesktopFrame(english.page, ['x', '1'], ['x', '1']);
  await english.page.locator('#answer').focus();
  await english.page.keyboard.type('lake');
  const before = await stats(english.page);
  await (await softKeyboard(english.page)).insert('é');
  assert.equal(await english.page.locator('#answer').inputValue(), 'lake');
  assert.equal((await stats(english.page)).keysTaken, before.keysTaken, 'no key for é');
  await english.page.close();
});

// ---- Typing after a control ---------------------------------------------------

test('after a control is used with the mouse or a finger, letters, Space and Enter still go to the answer', async () => {
  for (const [label, options] of [['phone', PHONE], ['desktop', { viewport: { width: 1366, height: 768 } }]]) {
    const device = await launchBrowser(options);
    try {
      const seed = 4242;
      const { page, problems } = await openPage(device.context, `${server.url}?seed=${seed}`);
      const touch = label === 'phone';
      const soft = await softKeyboard(page);
      const use = (locator) => (touch ? locator.tap() : locator.click());
      const type = async (text) => (touch ? soft.insert(text) : page.keyboard.type(text));
      const enter = async () => (touch ? soft.enter() : page.keyboard.press('Enter'));
      const focused = () => page.evaluate(() => document.activeElement.id);
      const keys = [];
      const expectAt = async (newKeys, action, options2 = {}) => {
        const before = await stats(page);
        await action();
        keys.push(...newKeys);
        return expectDesktopWait(page, keys, before, { seed, ...options2 });
      };
      await expectAt([' '], () => (touch ? page.tap('#view') : page.keyboard.press('Space')));
      // A menu choice by pointer, then the name typed.
      await expectAt(['1'], () => use(page.getByRole('button', { name: '1 Find a waterway', exact: true })));
      const answerPlace = touch ? 'answer' : 'view';
      assert.equal(await focused(), answerPlace, `${label}: after the menu choice`);
      const zoomIn = page.getByRole('button', { name: 'Zoom in', exact: true });
      for (const [name, setUp] of [['Zoom in', null], ['Zoom out', zoomIn], ['Fit the whole screen', zoomIn]]) {
        const control = page.getByRole('button', { name, exact: true });
        if (setUp) await use(setUp);
        await use(control);
        const where = `${label}, after ${name}`;
        assert.equal(await focused(), answerPlace, `${where}: the focus stays`);
        const factor = (await viewSize(page)).factor;
        // "great slave lake" arrives whole, and Enter answers.
        await expectAt([...typed('great slave lake'), 'Enter'], async () => {
          await type('great slave lake');
          await enter();
        });
        assert.equal((await viewSize(page)).factor, factor, `${where}: no zoom from the typing`);
        // Space, after the control again, is the prompt's key.
        await use(control);
        const again = (await viewSize(page)).factor;
        await expectAt([' '], () => (touch ? soft.insert(' ') : page.keyboard.press('Space')));
        assert.equal((await viewSize(page)).factor, again, `${where}: no zoom from Space`);
      }
      await expectAt([...typed('end'), 'Enter'], async () => { await type('end'); await enter(); });
      // Name mode: after Hint, Enter gives the verdict.
      await expectAt(['2'], () => use(page.getByRole('button', { name: '2 Name the waterway', exact: true })));
      const hint = page.getByRole('button', { name: 'Hint', exact: true });
      if (!(await hint.isVisible())) {
        await page.evaluate(() => window.Module.korvandaDescription('a lake between Ontario and Ohio'));
      }
      await use(hint);
      assert.equal(await hint.getAttribute('aria-expanded'), 'true');
      assert.equal(await focused(), answerPlace, `${label}: after Hint`);
      await expectAt([...typed('zz'), 'Enter'], async () => { await type('zz'); await enter(); });
      assert.ok((await screenTextLines(page)).some((line) => /^WRONG:/.test(line)), `${label}: the verdict`);
      // The switch: the page's own edition is no reload and keeps typing
      // where it was; the other restarts the quiz in it, typed to at once.
      await use(page.getByRole('button', { name: 'English, EN', exact: true }));
      assert.equal(await focused(), answerPlace, `${label}: after the switch`);
      await expectAt([' '], () => (touch ? soft.insert(' ') : page.keyboard.press('Space')));
      await use(page.getByRole('button', { name: 'Français, FR', exact: true }));
      await page.waitForURL(/lang=fr/);
      await waitForWaits(page, 1);
      const french = [];
      const inFrench = async (newKeys, action) => {
        const before = await stats(page);
        await action();
        french.push(...newKeys);
        return expectDesktopWait(page, french, before, { seed, ...FR });
      };
      await inFrench([' '], () => (touch ? page.tap('#view') : page.keyboard.press('Space')));
      await inFrench(['1'], () => use(page.getByRole('button', { name: '1 Trouver une étendue d’eau', exact: true })));
      const erie = await inFrench([...typed('lac érié'), 'Enter'], async () => {
        if (touch) {
          await soft.insert('lac érié');
        } else {
          const layout = await keyboardLayout(page);
          await page.keyboard.type('lac ');
          await layout.key('é');
          await page.keyboard.type('ri');
          await layout.key('é');
        }
        await enter();
      });
      assert.deepEqual(rgbAt(erie, 474, 350), YELLOW, `${label}: lac érié found in French`);
      assert.deepEqual(problems, []);
    } finally {
      await device.close();
    }
  }
});

test('controls focused from the keyboard are pressed with Space and Enter, which the program does not get', async () => {
  const { page } = await openPage(browser.context, `${server.url}?seed=4242`);
  await expectDesktopFrame(page, ['x', '2'], ['x', '2'], { seed: 4242 });
  const before = await stats(page);
  const fit = (await viewSize(page)).factor;
  await page.locator('#zoom-in').focus();
  await page.keyboard.press('Space');
  const once = (await viewSize(page)).factor;
  assert.ok(once > fit, `Space zoomed in: ${fit} -> ${once}`);
  await page.keyboard.press('Enter');
  assert.ok((await viewSize(page)).factor > once, 'Enter zoomed in again');
  await page.locator('#zoom-fit').focus();
  await page.keyboard.press('Enter');
  assert.ok((await viewSize(page)).fitted, 'Enter on Fit fitted the map');
  const hint = page.locator('#hint');
  if (await hint.isVisible()) {
    await hint.focus();
    await page.keyboard.press('Enter');
    assert.equal(await hint.getAttribute('aria-expanded'), 'true', 'Enter opened the hint');
    await page.keyboard.press('Space');
    assert.equal(await hint.getAttribute('aria-expanded'), 'false', 'Space closed it');
  }
  assert.equal((await stats(page)).keysTaken, before.keysTaken, 'no key reached the program');
  await expectDesktopFrame(page, ['x', '2'], [], { seed: 4242 });
  await page.close();
});

test('the French page says in French that it was opened from a folder, or which file is missing or out of reach', async () => {
  const device = await launchBrowser({ locale: 'fr-CA' });
  try {
    const opened = await device.context.newPage();
    await opened.goto(pathToFileURL(join(siteDir, 'index.html')).href);
    const folder = await failureShown(opened);
    assert.equal(folder.failure.kind, 'file');
    assert.match(folder.text, /^Cette page a été ouverte directement depuis un dossier/);
    assert.match(folder.text, /«\u00A0python3 -m http\.server 8000\u00A0»/);
    assert.equal(await opened.evaluate(() => document.documentElement.lang), 'fr-CA');
    assert.equal(await opened.locator('#heading span').innerText(), 'un jeu-questionnaire sur les étendues d’eau du Canada');
    await opened.close();
    for (const [kind, expected] of [['missing', /^Le jeu-questionnaire ne peut pas démarrer\u00A0: le fichier korvanda\.data manque/],
      ['unreachable', /^Le jeu-questionnaire ne peut pas démarrer\u00A0: le fichier korvanda\.data n’a pas pu être téléchargé\./]]) {
      const page = await device.context.newPage();
      await page.route('**/korvanda.data', (route) => (kind === 'missing'
        ? route.fulfill({ status: 404, body: 'not found' }) : route.abort('internetdisconnected')));
      await page.goto(server.url);
      const { text, failure } = await failureShown(page);
      assert.deepEqual(failure, { kind, file: 'korvanda.data' });
      assert.match(text, expected);
      if (kind === 'unreachable') {
        assert.ok(await page.getByRole('button', { name: 'Réessayer', exact: true }).isVisible());
      }
      await expectNoEnglish(page, `${kind} korvanda.data`);
      await page.close();
    }
  } finally {
    await device.close();
  }
});

test('offline with its own page damaged, the worker says so in the edition the address asks for', async () => {
  const ownServer = await startServer(siteDir);
  const installed = await launchBrowser({ serviceWorkers: 'allow', locale: 'en-US' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    await damageCached(page, 'index.html');
    await page.evaluate(async () => {
      const [cacheName] = await caches.keys();
      const cache = await caches.open(cacheName);
      await cache.put('./', await cache.match('index.html'));
    });
    await installed.context.setOffline(true);
    const { TEXTS } = pageTexts();
    for (const [address, language] of [['?lang=fr', 'fr'], ['', 'en']]) {
      const response = await page.goto(`${ownServer.url}${address}`);
      assert.equal(response.status(), 503, address);
      assert.equal(await page.evaluate(() => document.documentElement.lang), TEXTS[language].htmlLang, address);
      assert.equal(await page.locator('p').innerText(), TEXTS[language].workerDamaged, address);
    }
  } finally {
    await installed.close();
    await ownServer.stop();
  }
});
