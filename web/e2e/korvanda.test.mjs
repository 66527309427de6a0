// The browser edition in headless chromium, checked against the desktop
// program: every screen the page shows must be, pixel for pixel, the frame
// korvanda-replay captures at the same wait for the same keys.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  canvasRgb, countColour, launchBrowser, openPage, requiredEnv, rgbAt, runDesktop, screenDifferences,
  startServer, stats, waitForEnd, waitForWaits,
} from './harness.mjs';

const siteDir = requiredEnv('KORVANDA_SITE');
const replayTool = requiredEnv('KORVANDA_REPLAY');
const dataDir = requiredEnv('KORVANDA_DATA');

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
async function expectDesktopFrame(page, allKeys, newKeys, { pause = false, ...options } = {}) {
  const before = await stats(page);
  await press(page, newKeys);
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
  const keys = ['x', '1', 'Q', 'Control+c', 'ArrowLeft', 'F1', 'Backspace', 'Backspace',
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
  assert.match(await page.locator('#ended-text').innerText(), /exit status 1\b/);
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
  assert.match(await page.locator('#ended-text').innerText(), /exit status 255\b/);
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
    ['a', true], ['Z', true], ['Space', true], ['Enter', true], ['Tab', true], ['Backspace', true],
    ['ArrowUp', true], ['ArrowDown', true], ['ArrowLeft', true], ['ArrowRight', true], ['Home', true],
    ['End', true], ['PageUp', true], ['PageDown', true], ['Insert', true], ['Delete', true], ['F1', true],
    ['F10', true], ['Control+c', true], ['<', true],
    // reload, full screen, developer tools, back, tab switching, modifiers alone, non-ASCII
    ['F5', false], ['Control+r', false], ['F11', false], ['F12', false], ['Control+Shift+KeyI', false],
    ['Alt+ArrowLeft', false], ['Control+Digit1', false], ['Control+PageDown', false], ['Shift', false],
    ['CapsLock', false], ['é', false],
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

test('the page sits in the window at a whole scale, pixelated, and holds the focus', async () => {
  const { page } = await openPage(browser.context, server.url);
  for (const [width, height, factor] of [[1280, 1024, 2], [800, 600, 1], [2000, 1600, 3], [500, 400, 1]]) {
    await page.setViewportSize({ width, height });
    // The page fits the canvas when the window's resize event arrives.
    await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height]);
    await page.waitForTimeout(50);
    const size = await page.locator('#screen').evaluate((canvas) => [canvas.clientWidth, canvas.clientHeight]);
    assert.deepEqual(size, [640 * factor, 480 * factor], `canvas size in a ${width}x${height} window`);
  }
  const style = await page.locator('#screen').evaluate((canvas) => getComputedStyle(canvas).imageRendering);
  assert.equal(style, 'pixelated');
  assert.equal(await page.locator('#hint').innerText(), 'Type in lower case. Esc at the menu quits.');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.mouse.click(5, 5);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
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
  assert.match(await page.locator('#ended-text').innerText(), new RegExp(`exit status ${run.status}\\b`));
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
