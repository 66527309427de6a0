// SPDX-License-Identifier: LGPL-3.0-or-later
// Failures to start: a page opened from disk, no WebAssembly, files
// missing, damaged or slow, a dropped connection.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { stats, waitForWaits } from './harness.mjs';
import { browser, expectDesktopFrame, failureShown, server, siteDir } from './suite.mjs';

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
