// The browser edition in headless chromium, checked against the desktop
// program: every screen the page shows must be, pixel for pixel, the frame
// korvanda-replay captures at the same wait for the same keys.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  canvasRgb, countColour, launchBrowser, openPage, requiredEnv, rgbAt, runDesktop, screenDifferences,
  startServer, stats, waitForEnd, waitForWaits,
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
  server?.stop();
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
function seedWhoseFirstPickIs(name) {
  for (let seed = 1; seed < 500; ++seed) {
    const run = desktop(['x', '2', ...typed(name), 'Enter'], { seed });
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
  assert.match(selected, /Type in lower case/, 'the page\'s text is selected');
  await page.keyboard.press('Control+f');
  await page.waitForTimeout(100);
  assert.equal((await stats(page)).keysTaken, before.keysTaken, 'no key reached the program');
  assert.equal((await stats(page)).waits, before.waits, 'still at the title');
  assert.deepEqual(problems, []);
  await page.close();
});

// The screen seen on the page: its size in CSS pixels and in device pixels.
function viewSize(page) {
  return page.evaluate(() => {
    const view = document.getElementById('view');
    const rect = view.getBoundingClientRect();
    const side = document.getElementById('side').getBoundingClientRect();
    return {
      css: [rect.width, rect.height], backing: [view.width, view.height], ratio: window.devicePixelRatio,
      inside: rect.left >= 0 && rect.top >= 0 && rect.right <= window.innerWidth && rect.bottom <= window.innerHeight &&
        side.right <= window.innerWidth && side.bottom <= window.innerHeight,
      scrolls: document.documentElement.scrollWidth > window.innerWidth ||
        document.documentElement.scrollHeight > window.innerHeight,
    };
  });
}

// The largest 4:3 screen the window holds beside the column of controls
// (or above the hint line, whichever is larger): as the issue\'s figures.
const DESKTOP_SIZES = [
  [1366, 768, [1024, 768]], [1920, 937, [1248, 936]], [1280, 800, [1040, 780]], [1280, 1024, [1280, 960]],
  [800, 600, [752, 564]], [500, 400, [488, 366]],
];

test('the screen takes the largest 4:3 size the window holds, and nothing scrolls', async () => {
  const { page } = await openPage(browser.context, server.url);
  for (const [width, height, expected] of DESKTOP_SIZES) {
    await page.setViewportSize({ width, height });
    await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height]);
    await page.waitForTimeout(50);
    const size = await viewSize(page);
    assert.deepEqual(size.css, expected, `screen size in a ${width}x${height} window`);
    assert.deepEqual(size.backing, expected, 'one canvas pixel per device pixel');
    assert.ok(size.inside && !size.scrolls, `everything in the ${width}x${height} window`);
  }
  assert.equal(await page.locator('#hint').innerText(), 'Type in lower case. Esc at the menu quits.');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'view');
  await page.mouse.click(5, 5);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'view');
  await page.close();
});

test('at a whole factor every screen pixel is a square of device pixels of its own colour', async () => {
  const { page } = await openPage(browser.context, server.url);
  await page.setViewportSize({ width: 1520, height: 960 });
  await page.waitForFunction(() => window.innerWidth === 1520);
  await page.waitForTimeout(100);
  assert.deepEqual((await viewSize(page)).backing, [1280, 960]);
  const mismatches = await page.evaluate(() => {
    const source = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const shown = document.getElementById('view').getContext('2d').getImageData(0, 0, 1280, 960).data;
    let count = 0;
    for (let y = 0; y < 960; ++y) {
      for (let x = 0; x < 1280; ++x) {
        const s = ((y >> 1) * 640 + (x >> 1)) * 4;
        const v = (y * 1280 + x) * 4;
        if (source[s] !== shown[v] || source[s + 1] !== shown[v + 1] || source[s + 2] !== shown[v + 2]) ++count;
      }
    }
    return count;
  });
  assert.equal(mismatches, 0);
  await page.close();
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
  return page.locator('#screen-text p').allTextContents();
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
    assert.ok(await page.locator('#touch').isVisible(), 'the touch controls are shown');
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
      await page.evaluate(() => document.getElementById('touch').requestSubmit());
    }, [...typed('zz'), 'Enter']);
    await step(() => page.tap('#view'), [' ']);
    await step(async () => {
      await soft.insert('end');
      await button('Enter').tap();
    }, [...typed('end'), 'Enter']);
    await step(() => button('Escape').tap(), ['Escape'], { pause: true });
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
    const box = await page.locator('#view').boundingBox();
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

test('on a phone the whole screen and its controls stay in view, also with the keyboard up', async () => {
  // The figures: 390x844 and 844x390, then the visible part of each with
  // an on-screen keyboard taking its lower part.
  for (const [options, expected] of [[PHONE, [388, 291]], [PHONE_LANDSCAPE, [520, 390]]]) {
    const phone = await launchBrowser(options);
    try {
      const { page } = await openPage(phone.context, server.url);
      await page.tap('#view');
      await page.getByRole('button', { name: '1 Find a waterway', exact: true }).tap();
      await page.waitForFunction(() => document.activeElement.id === 'answer');
      let size = await viewSize(page);
      assert.deepEqual(size.css, expected);
      assert.deepEqual(size.backing, expected.map((n) => n * 3), 'one canvas pixel per device pixel');
      assert.ok(size.inside && !size.scrolls);
      const { width, height } = options.viewport;
      await page.setViewportSize({ width, height: Math.round(height * 0.45) });
      await page.waitForTimeout(100);
      size = await viewSize(page);
      assert.ok(size.inside && !size.scrolls, `everything in ${width}x${Math.round(height * 0.45)}`);
      assert.ok(await page.locator('#answer').isVisible());
      assert.equal(Math.round(size.css[0] * 3), Math.round(size.css[1] * 4), '4:3');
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
    assert.ok(size.css[1] >= 190, `the screen keeps the height: ${size.css}`);
    await step(() => page.getByRole('button', { name: '2 Name the waterway', exact: true }).tap(), ['2']);
    await step(() => page.getByRole('button', { name: 'Enter', exact: true }).tap(), ['Enter']);
  } finally {
    await phone.close();
  }
});

// ---- What the screen says -------------------------------------------------

test('the live region holds the menu\'s lines and then the verdict\'s', async () => {
  const seed = seedWhoseFirstPickIs('lake erie');
  const { page, problems } = await openPage(browser.context, `${server.url}?seed=${seed}`);
  const region = page.locator('#screen-text');
  assert.equal(await region.getAttribute('aria-live'), 'polite');
  assert.deepEqual(await screenTextLines(page),
    ['KORVANDA', 'Please use lower case letters.', 'No capital letters.', 'Press any key to continue.']);
  await expectDesktopFrame(page, ['x'], ['x']);
  assert.deepEqual(await screenTextLines(page),
    ['KORVANDA', '(1) FIND A WATERWAY', '(2) NAME THE WATERWAY', 'Type 1,  2', 'Press ESC to QUIT.']);
  const wrong = ['x', '2', ...typed('zz'), 'Enter'];
  await expectDesktopFrame(page, wrong, wrong.slice(1), { seed });
  assert.deepEqual(await screenTextLines(page), ['zz', 'SCORE = 0 NO. TRIED = 1', 'WRONG:The waterway is lake erie',
    'Input is MISSPELLED or it is NOT A waterway.', 'Press any key to continue.']);
  const atPrompt = await stats(page);
  await press(page, ['Space']);
  await waitForWaits(page, atPrompt.waits + 1);
  assert.deepEqual(await screenTextLines(page), ['SCORE = 0 NO. TRIED = 1',
    'Type the NAME of the highlighted waterway.', 'Type <list> to view the list of waterways.', 'Type END to exit']);
  // The same start time again, and the right answer.
  await page.reload();
  await waitForWaits(page, 1);
  const right = ['x', '2', ...typed('lake erie'), 'Enter'];
  await expectDesktopFrame(page, right, right, { seed, pause: true });
  assert.deepEqual(await screenTextLines(page), ['lake erie', 'SCORE = 1 NO. TRIED = 1', 'CORRECT']);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the touch controls are labelled buttons', async () => {
  const phone = await launchBrowser(PHONE);
  try {
    const { page } = await openPage(phone.context, server.url);
    for (const name of ['Escape', 'Backspace', 'Enter']) {
      assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
    }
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

    ownServer.stop();
    await page.goto(`${ownServer.url}?seed=4242`);
    await waitForWaits(page, 1);
    const keys = ['x', '2', ...typed('zz'), 'Enter'];
    await expectDesktopFrame(page, keys, keys, { seed: 4242 });
    assert.equal((await stats(page)).failure, null);
  } finally {
    await installed.close();
    ownServer.stop();
  }
});

test('a new build brings a new cache in place of the old', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'korvanda-site-'));
  cpSync(siteDir, copy, { recursive: true });
  // Built an hour ago: the server's Last-Modified has whole seconds only,
  // and a rebuild within the same second would look unchanged to it.
  const anHourAgo = new Date(Date.now() - 3600 * 1000);
  for (const name of readdirSync(copy)) utimesSync(join(copy, name), anHourAgo, anHourAgo);
  const ownServer = await startServer(copy);
  const installed = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const oldVersion = await page.evaluate(() => window.korvandaBuild.version);
    // The next build: another page script, and so another record.
    const script = join(copy, 'korvanda-page.js');
    writeFileSync(script, readFileSync(script, 'utf8') + '\n// the next build\n');
    const newVersion = restamp(copy);
    assert.notEqual(newVersion, oldVersion);
    // As the browser checks on a visit: it finds the new worker.
    const checkForUpdate = () => page.evaluate(() => navigator.serviceWorker.getRegistration()
      .then((registration) => registration.update()).then(() => true, () => false));
    let caches = [];
    for (let tries = 0; tries < 150; ++tries) {
      if (tries % 20 === 0) await checkForUpdate();
      caches = await page.evaluate(() => window.caches.keys());
      if (caches.length === 1 && caches[0] === `korvanda-${newVersion}`) break;
      await page.waitForTimeout(100);
    }
    assert.deepEqual(caches, [`korvanda-${newVersion}`], 'the old cache is gone');
    await page.reload();
    await waitForWaits(page, 1);
    assert.equal(await page.evaluate(() => window.korvandaBuild.version), newVersion);
  } finally {
    await installed.close();
    ownServer.stop();
    rmSync(copy, { recursive: true, force: true });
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

test('on a slow network the page says what it waits for instead of an endless Loading…', async () => {
  const page = await browser.context.newPage();
  await page.clock.install();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/korvanda.wasm', async (route) => {
    await held;
    await route.abort();
  });
  await page.goto(server.url);
  assert.equal(await page.locator('#status').innerText(), 'Loading…');
  await page.clock.fastForward(16000);
  assert.match(await page.locator('#status').innerText(), /^Still loading: the network seems slow/);
  assert.equal((await stats(page)).failure, null, 'not given up on');
  release();
  await page.close();
});
