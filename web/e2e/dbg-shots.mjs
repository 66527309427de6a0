import { launchBrowser, openPage, startServer, waitForWaits, stats } from './harness.mjs';
const server = await startServer(process.env.KORVANDA_SITE);
const devices = {
  phone: { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
  desk: { viewport: { width: 1366, height: 768 } },
  land: { viewport: { width: 844, height: 390 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
  tablet: { viewport: { width: 820, height: 1180 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
};
const which = (process.env.SHOTS || 'phone,desk').split(',');
const keys = (process.env.KEYS || 'x2').split('|');
for (const name of which) {
  const d = await launchBrowser(devices[name]);
  try {
    const { page, problems } = await openPage(d.context, `${server.url}?seed=4242`);
    page.on('console', (m) => console.log('console', m.text()));
    let n = 0;
    for (const k of keys) {
      for (const key of (k.startsWith('@') ? [k.slice(1)] : [...k])) await page.keyboard.press(key === ' ' ? 'Space' : key);
      await page.waitForTimeout(300);
      await page.screenshot({ path: `/tmp/wp-shot-${name}-${n++}.png` });
    }
    console.log(name, JSON.stringify(await stats(page)).slice(0, 400), problems);
  } catch (e) { console.log('ERR', e.message); } finally { await d.close(); }
}
server.stop();
