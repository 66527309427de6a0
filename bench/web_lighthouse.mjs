// SPDX-License-Identifier: LGPL-3.0-or-later
// Lighthouse on the page, as its mobile and desktop presets measure it, in
// Debian's chromium, in both editions: fails unless accessibility, best
// practices and SEO are 100 and nothing shifts at load; prints performance,
// which under the presets' simulated slow network and CPU follows the
// machine's load. Lighthouse is not among the browser test's packages:
// Debian 12's npm cannot install its lock (a dependency asks for
// third-party-web "latest"), so it is installed beside this script:
//   (cd bench && npm install --no-save lighthouse@12.8.2 chrome-launcher@1.2.3)
//   KORVANDA_SITE=build-web/site node --test bench/web_lighthouse.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { findChromium, requiredEnv, startServer } from '../web/e2e/harness.mjs';

const siteDir = requiredEnv('KORVANDA_SITE');
let server;

before(async () => {
  server = await startServer(siteDir);
});

after(async () => {
  await server.stop();
});

async function audit(url, preset) {
  const profile = mkdtempSync(join(tmpdir(), 'korvanda-lighthouse-'));
  const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({ chromePath: findChromium(), chromeFlags: flags, userDataDir: profile });
  try {
    const config = preset === 'desktop' ? (await import('lighthouse/core/config/desktop-config.js')).default : undefined;
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
    return result.lhr;
  } finally {
    await chrome.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

for (const preset of ['mobile', 'desktop']) {
  for (const lang of ['en', 'fr']) {
    test(`Lighthouse ${preset}, ${lang}: accessibility, best practices and SEO 100, no layout shift`, async () => {
      const report = await audit(`${server.url}?lang=${lang}`, preset);
      const scores = Object.fromEntries(Object.entries(report.categories).map(([k, v]) => [k, Math.round(v.score * 100)]));
      const shift = report.audits['cumulative-layout-shift'].numericValue;
      console.log(`lighthouse ${preset} ${lang}: ${JSON.stringify(scores)}, layout shift ${shift}, ` +
        `LCP ${report.audits['largest-contentful-paint'].displayValue}`);
      const failing = Object.values(report.audits)
        .filter((a) => a.scoreDisplayMode === 'binary' && a.score === 0).map((a) => a.id);
      assert.equal(scores.accessibility, 100, `accessibility audits failing: ${failing.join(', ')}`);
      assert.equal(scores['best-practices'], 100, `audits failing: ${failing.join(', ')}`);
      assert.equal(scores.seo, 100, `audits failing: ${failing.join(', ')}`);
      assert.equal(shift, 0);
    });
  }
}
