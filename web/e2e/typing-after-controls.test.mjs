// SPDX-License-Identifier: LGPL-3.0-or-later
// Typing after a control: letters, Space and Enter still reach the answer
// after a control is used by mouse, finger or keyboard.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launchBrowser, openPage, rgbAt, stats, waitForWaits } from './harness.mjs';
import {
  FR, PHONE, YELLOW, browser, desktop, expectDesktopFrame, expectDesktopWait, keyboardLayout, press, screenTextLines,
  server, softKeyboard, typed, viewSize,
} from './suite.mjs';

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
