// SPDX-License-Identifier: LGPL-3.0-or-later
// What the screen says: the live region and the labelled controls.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { launchBrowser, openPage, waitForEnd, waitForWaits } from './harness.mjs';
import {
  PHONE, browser, expectDesktopFrame, listenToLiveRegion, press, screenTextLines, scriptOf, seedWhoseFirstPickIs,
  server, spokenSince, typed,
} from './suite.mjs';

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
