// SPDX-License-Identifier: LGPL-3.0-or-later
// Damaged copies and digests: the page's own SHA-256 and the offline copy
// healing.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { launchBrowser, openPage, startServer, waitForWaits } from './harness.mjs';
import { browser, damageCached, expectDesktopFrame, failureShown, server, siteDir } from './suite.mjs';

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
