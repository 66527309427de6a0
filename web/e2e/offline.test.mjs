// SPDX-License-Identifier: LGPL-3.0-or-later
// Offline: the page after one visit, and new builds taking over.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { launchBrowser, openPage, startServer, stats, waitForWaits } from './harness.mjs';
import { expectDesktopFrame, press, server, siteDir, typed, webDir } from './suite.mjs';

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

    await ownServer.stop();
    await page.goto(`${ownServer.url}?seed=4242`);
    await waitForWaits(page, 1);
    const keys = ['x', '2', ...typed('zz'), 'Enter'];
    await expectDesktopFrame(page, keys, keys, { seed: 4242 });
    assert.equal((await stats(page)).failure, null);
  } finally {
    await installed.close();
    await ownServer.stop();
  }
});

// A copy of the site, built an hour ago: the server's Last-Modified has
// whole seconds only, and a rebuild within the same second would look
// unchanged to it. `next(dir)` makes it the next build.
function siteCopy() {
  const copy = mkdtempSync(join(tmpdir(), 'korvanda-site-'));
  cpSync(siteDir, copy, { recursive: true });
  const anHourAgo = new Date(Date.now() - 3600 * 1000);
  for (const name of readdirSync(copy)) utimesSync(join(copy, name), anHourAgo, anHourAgo);
  return {
    dir: copy,
    next() {
      const script = join(copy, 'korvanda.css');
      writeFileSync(script, `${readFileSync(script, 'utf8')}\n/* the next build */\n`);
      return restamp(copy);
    },
    remove: () => rmSync(copy, { recursive: true, force: true }),
  };
}

test('a new build takes over at the first reload while nobody has played, with a new cache', async () => {
  const site = siteCopy();
  const ownServer = await startServer(site.dir);
  const installed = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const oldVersion = await page.evaluate(() => window.korvandaBuild.version);
    const newVersion = site.next();
    assert.notEqual(newVersion, oldVersion);
    await page.reload();
    // The page finds the new build and reloads itself into it.
    await page.waitForFunction((v) => window.korvandaBuild && window.korvandaBuild.version === v &&
      window.Module.korvandaStats.state === 'key', newVersion, { timeout: 15000 });
    assert.deepEqual(await page.evaluate(() => window.caches.keys()), [`korvanda-${newVersion}`], 'the old cache is gone');
    // Its style sheet is the new build's.
    assert.match(await page.evaluate(() => fetch('korvanda.css').then((r) => r.text())), /the next build/);
    await expectDesktopFrame(page, ['x'], ['x']);
  } finally {
    await installed.close();
    await ownServer.stop();
    site.remove();
  }
});

test('with the quiz under way, the page says a new version is ready and its Reload button brings it', async () => {
  const site = siteCopy();
  const ownServer = await startServer(site.dir);
  const installed = await launchBrowser({ serviceWorkers: 'allow' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    const newVersion = site.next();
    await press(page, ['x']);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const banner = page.getByText('A new version is ready.');
    await banner.waitFor({ timeout: 15000 });
    // Until then the old build plays on, from the old cache.
    const oldVersion = await page.evaluate(() => window.korvandaBuild.version);
    assert.notEqual(oldVersion, newVersion);
    assert.equal((await stats(page)).state, 'key');
    await page.getByRole('button', { name: 'Reload', exact: true }).click();
    await page.waitForFunction((v) => window.korvandaBuild && window.korvandaBuild.version === v &&
      window.Module.korvandaStats.state === 'key', newVersion, { timeout: 15000 });
    assert.deepEqual(await page.evaluate(() => window.caches.keys()), [`korvanda-${newVersion}`]);
  } finally {
    await installed.close();
    await ownServer.stop();
    site.remove();
  }
});

// Rewrites a site's build record and worker as the build does.
function restamp(dir) {
  const run = spawnSync('cmake', [`-DSITE=${dir}`, `-DWORKER=${join(webDir, 'sw.js')}`, '-P',
    join(webDir, 'stamp-site.cmake')], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return /"version":"([0-9a-f]+)"/.exec(readFileSync(join(dir, 'korvanda-build.js'), 'utf8'))[1];
}
