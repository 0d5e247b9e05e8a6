// The page on a slowed processor: for each CPU slow-down of chromium's throttling, the main
// thread's busy share (task time from the browser's performance metrics) and the page's own
// counters of polls and paints, on the title, on the activity screen waiting for a key, and
// during a run at the default speed.
//
// Run with: make web-bench   (or VORTANA_SITE=build-web/site node web/bench.mjs)
// BENCH_RATES=1,4,8,16 chooses the slow-downs, BENCH_SECONDS=4 the length of each measurement.
import { launch, openPage, press, startServer } from './harness.mjs';

const rates = (process.env.BENCH_RATES ?? '1,4,8,16').split(',').map(Number);
const seconds = Number(process.env.BENCH_SECONDS ?? 4);
const settle = 1000;  // ms after each change of screen before measuring

// One measurement of `seconds`: the busy share of the main thread and the counters per second.
// The counters are read just outside the measured span, so that reading them is not counted, and
// the task of reading the metrics (slowed down as well) is taken off.
async function measure(cdp) {
  const counters = async () => (await cdp.send('Runtime.evaluate', {
    expression: '[window.vortana.polls, window.vortana.blits]', returnByValue: true })).result.value;
  const metrics = async () => {
    const { metrics: m } = await cdp.send('Performance.getMetrics');
    const metric = (name) => m.find((x) => x.name === name).value;
    return { busy: metric('TaskDuration'), at: metric('Timestamp') };
  };
  const [polls0, paints0] = await counters();
  const probe = await metrics();
  const a = await metrics();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = await metrics();
  const [polls1, paints1] = await counters();
  const t = b.at - a.at;
  const probeTask = a.busy - probe.busy;
  return { busy: Math.max(0, (100 * (b.busy - a.busy - probeTask)) / t), polls: (polls1 - polls0) / t, paints: (paints1 - paints0) / t };
}

async function benchAt(browser, origin, rate) {
  const { context, page, errors } = await openPage(browser, origin, '?seed=7');
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await cdp.send('Performance.enable');
    await page.waitForTimeout(settle);
    const title = await measure(cdp);
    await press(page, 'Enter');
    await page.waitForTimeout(settle);
    const idle = await measure(cdp);
    await page.keyboard.press('Space');
    await page.waitForTimeout(settle);
    const run = await measure(cdp);
    if (errors.length > 0) throw new Error('the page failed: ' + errors.join('; '));
    return { rate, title, idle, run };
  } finally {
    await context.close();
  }
}

const server = await startServer();
const browser = await launch();
try {
  const rows = [];
  for (const rate of rates) {
    const r = await benchAt(browser, server.origin, rate);
    rows.push(r);
    console.error(`${rate}x: ${JSON.stringify(r)}`);
  }
  const pct = (x) => `${x.toFixed(1)} %`;
  console.log(`Main thread of the page, ${seconds} s each, default speed (2000 polls/s):\n`);
  console.log('| CPU slowed | run: polls/s | run: busy | title: frames/s | title: busy | activity idle: busy |');
  console.log('|---|---:|---:|---:|---:|---:|');
  for (const { rate, title, idle, run } of rows) {
    console.log(`| ${rate}× | ${Math.round(run.polls)} | ${pct(run.busy)} | ${title.paints.toFixed(1)} | ` +
      `${pct(title.busy)} | ${pct(idle.busy)} |`);
  }
} finally {
  await browser.close();
  server.stop();
}
