// SPDX-License-Identifier: LGPL-3.0-or-later
// Words, field, keyboard, magnifying: the screen's words as page text, the
// field, focus, magnifying and pinching, control sizes and contrast.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { launchBrowser, openPage, stats, waitForEnd, waitForWaits } from './harness.mjs';
import {
  PHONE, TABLET, desktop, expectDesktopFrame, expectDesktopWait, inView, press, screenTextLines, server, settle,
  shownAsCanvas, siteDir, softKeyboard, typed, viewSize,
} from './suite.mjs';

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

// Keys sent to the page itself, the field not focused, make the line there:
// it stops at the program's 79 characters as the typed field does.
test('keys typed with the field not focused stop at 79 characters, as the program\'s line does', async () => {
  const device = await launchBrowser({ viewport: { width: 1366, height: 768 } });
  try {
    const { page } = await openPage(device.context, `${server.url}?seed=4242`);
    const field = page.locator('#answer');
    await expectDesktopFrame(page, ['x', '2'], ['x', '2'], { seed: 4242 });
    await field.evaluate((element) => element.blur());
    const line = typed('x'.repeat(85));
    await expectDesktopFrame(page, ['x', '2', ...line], line, { seed: 4242 });
    assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'answer', 'the field is not focused');
    assert.equal(await field.inputValue(), 'x'.repeat(79));
  } finally {
    await device.close();
  }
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
