// SPDX-License-Identifier: LGPL-3.0-or-later
// The browser edition in headless chromium, checked against the desktop
// program: every screen the page shows must be, pixel for pixel, the frame
// korvanda-replay captures at the same wait for the same keys; the keys the
// page takes and leaves; the data files it loads, missing or malformed.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  canvasRgb, countColour, openPage, rgbAt, runDesktop, screenDifferences, stats, waitForEnd, waitForWaits,
} from './harness.mjs';
import {
  LIGHT_CYAN, WHITE, YELLOW, browser, dataFiles, desktop, expectDesktopFrame, press, replayTool, scriptOf,
  seedWhoseFirstPickIs, server, typed,
} from './suite.mjs';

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
