// SPDX-License-Identifier: LGPL-3.0-or-later
// The screen on the page: the program's canvas filling its room at every
// window size, every device pixel its screen pixel's colour.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launchBrowser, openPage, waitForWaits } from './harness.mjs';
import { assertFitsItsRoom, press, server, settle, shownAsCanvas, viewSize } from './suite.mjs';

// Window sizes and their device pixel ratio.
const WINDOW_SIZES = [
  [1366, 768, 1], [1920, 937, 1], [1920, 1080, 1], [1280, 800, 1], [1280, 1024, 1], [800, 600, 1],
  [500, 400, 1], [3840, 2160, 1], [1366, 768, 2], [1280, 800, 1.5], [500, 400, 3], [390, 844, 3], [844, 390, 3],
];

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
