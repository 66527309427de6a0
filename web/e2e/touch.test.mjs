// SPDX-License-Identifier: LGPL-3.0-or-later
// Touch devices: a phone and a tablet play by taps and their own keyboard;
// the map, the question and the answer stay in view.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { launchBrowser, openPage, rgbAt, waitForEnd, waitForWaits } from './harness.mjs';
import {
  PHONE, TABLET, YELLOW, assertFitsItsRoom, inView, screenTextLines, seedWhoseFirstPickIs, server, settle,
  softKeyboard, touchPlayer, typed, viewSize,
} from './suite.mjs';

const PHONE_LANDSCAPE = { ...PHONE, viewport: { width: 844, height: 390 } };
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
