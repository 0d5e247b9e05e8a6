// The page on a slowed processor: for each CPU slow-down of chromium's throttling, the main
// thread's busy share (task time from the browser's performance metrics) and the page's own
// counters of polls and paints, on the title, on the activity screen waiting for a key, and
// during a run at the default speed; and, for comparison, the same share for a bare page that
// only changes a canvas at every animation frame.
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

// The browser's own share for comparison: a bare page that changes one row of a canvas of the
// same size and shape at every animation frame, and does nothing else.
const BARE_PAGE = `<!doctype html><body style="margin:0;background:#000">
<canvas id="c" width="640" height="350" style="width:1024px;height:768px;image-rendering:pixelated"></canvas>
<script>
const context = document.getElementById('c').getContext('2d', { alpha: false });
const image = context.createImageData(640, 350);
const words = new Uint32Array(image.data.buffer);
let frame = 0;
window.vortana = { polls: 0, blits: 0 };
function paint() {
  frame++;
  const row = (frame * 13) % 350;
  words[row * 640 + (frame % 640)] = 0xff000000 | frame;
  context.putImageData(image, 0, 0, 0, row, 640, 1);
  window.vortana.blits++;
  requestAnimationFrame(paint);
}
requestAnimationFrame(paint);
</script>`;

async function bareAt(browser, rate) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    const page = await context.newPage();
    await page.setContent(BARE_PAGE);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await cdp.send('Performance.enable');
    await page.waitForTimeout(settle);
    return await measure(cdp);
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
    r.bare = await bareAt(browser, rate);
    rows.push(r);
    console.error(`${rate}x: ${JSON.stringify(r)}`);
  }
  const pct = (x) => `${x.toFixed(1)} %`;
  console.log(`Main thread of the page, ${seconds} s each, default speed (2000 polls/s):\n`);
  console.log('| CPU slowed | run: polls/s | run: busy | title: frames/s | title: busy | title: frame beyond its wait | ' +
    'activity idle: busy | bare page: busy |');
  console.log('|---|---:|---:|---:|---:|---:|---:|---:|');
  for (const { rate, title, idle, run, bare } of rows) {
    // What a title frame takes on top of its 0.1 s wait: the drawing, and whatever of the paint
    // does not fit in the wait.
    const work = title.paints > 0 ? 1000 / title.paints - 100 : 0;
    console.log(`| ${rate}× | ${Math.round(run.polls)} | ${pct(run.busy)} | ${title.paints.toFixed(1)} | ` +
      `${pct(title.busy)} | ${work.toFixed(1)} ms | ${pct(idle.busy)} | ${pct(bare.busy)} |`);
  }
  console.log('\nbare page: one canvas row changed per animation frame and nothing else (the browser\'s own share)');
} finally {
  await browser.close();
  server.stop();
}
