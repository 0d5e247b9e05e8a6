// Screenshots of the page (and one F12 picture) for docs/web.md and the README, on a desktop, a
// phone upright and lying and a tablet, and the figures docs/web.md quotes: the size of the built
// page and of its one-file form, the main-thread load while the program waits, and the polls per
// second at the default speed.
//
// Run with: VORTANA_SITE=build-web/site node web/docs.mjs docs
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  endHeldRun, keypadButton, launch, openPage, press, siteDir, startHeldRun, startServer, tap,
} from './harness.mjs';

const out = process.argv[2] ?? 'docs';
const server = await startServer();
const browser = await launch();

try {
  // Size of the page: every file the browser loads.
  let plain = 0;
  let gzipped = 0;
  const files = readdirSync(siteDir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile()).map((e) => join(e.path ?? e.parentPath, e.name).slice(siteDir.length + 1)).sort();
  for (const file of files) {
    const bytes = readFileSync(join(siteDir, file));
    const z = gzipSync(bytes, { level: 9 }).length;
    plain += bytes.length;
    gzipped += z;
    console.log(`${file}: ${bytes.length} bytes, ${z} gzipped`);
  }
  console.log(`page: ${plain} bytes, ${gzipped} gzipped`);
  const one = readFileSync(join(siteDir, '..', 'vortana.html'));
  console.log(`vortana.html: ${one.length} bytes, ${gzipSync(one, { level: 9 }).length} gzipped`);

  // The touch keypad: a run of A = (3; 13), B = (1; 12) in light magenta, set up by taps.
  const touchKeys = ['enter', 'up', 'up', 'right', ...Array(8).fill('up'), 'right', 'right', ...Array(7).fill('up'),
    'right', ...Array(12).fill('up')];
  for (const [name, viewport] of [['web-phone-portrait', { width: 390, height: 844 }],
    ['web-phone-landscape', { width: 844, height: 390 }], ['web-tablet', { width: 1024, height: 768 }]]) {
    const touch = await openPage(browser, server.origin, '?test=1&seed=7', viewport, { hasTouch: true, isMobile: true });
    for (const key of touchKeys) await tap(touch.page, key);
    await startHeldRun(touch.page, 3000, () => keypadButton(touch.page, 'space').tap());
    await touch.page.screenshot({ path: join(out, `${name}.png`) });
    await touch.context.close();
  }

  // A task in large print on a phone upright, after a wrong answer: the hint above the picture.
  const large = await openPage(browser, server.origin, '?test=1&desafios=1&n=1&tipos=pertence&seed=4',
    { width: 390, height: 844 }, { hasTouch: true, isMobile: true });
  await tap(large.page, 'enter');
  await tap(large.page, 'left');
  await large.page.screenshot({ path: join(out, 'web-large-print.png'), fullPage: true });
  await large.context.close();

  const { context, page } = await openPage(browser, server.origin, '?test=1&seed=7', { width: 1024, height: 768 });
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(out, 'web-title.png') });
  await press(page, 'Enter');
  await page.screenshot({ path: join(out, 'web-activity.png') });
  for (const key of ['ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowUp']) {
    await press(page, key);
  }
  await startHeldRun(page, 3000);
  await page.screenshot({ path: join(out, 'web-run.png') });
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
  await download.saveAs(join(out, 'web-f12.png'));
  await endHeldRun(page);
  await press(page, 'Escape');
  await page.screenshot({ path: join(out, 'web-exit.png') });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.vortana.finished);
  await page.screenshot({ path: join(out, 'web-finished.png') });
  await context.close();

  // Main-thread busy time at the default speed: on the activity screen, and during a run.
  const live = await openPage(browser, server.origin, '?seed=7', { width: 1024, height: 768 });
  const cdp = await live.context.newCDPSession(live.page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const measure = async (what, seconds) => {
    const [b0, p0] = [await busy(), await live.page.evaluate(() => window.vortana.polls)];
    const t0 = Date.now();
    await live.page.waitForTimeout(seconds * 1000);
    const [b1, p1] = [await busy(), await live.page.evaluate(() => window.vortana.polls)];
    const t = (Date.now() - t0) / 1000;
    console.log(`${what}: main thread busy ${((100 * (b1 - b0)) / t).toFixed(1)} %, ${Math.round((p1 - p0) / t)} polls/s`);
  };
  await measure('title screen', 5);
  await press(live.page, 'Enter');
  await measure('activity screen, waiting for a key', 5);
  await live.page.keyboard.press('Space');
  await measure('run (points rain), speed 2000', 5);
  await live.context.close();
} finally {
  await browser.close();
  server.stop();
}
