// The page on a slow phone network, then on a slowed processor.
//
// The first picture: the page served gzipped, as a static host serves it, by a small server of
// this bench, to chromium on a phone-sized screen with its processor slowed 4 times, through
// chromium's emulated slow 3G (400 kbit/s, 400 ms round trip) and fast 3G (1.6 Mbit/s, 150 ms)
// links; three loads each, from an empty cache. The first picture is the moment the program's
// first frame is on the page's canvas: the mark 'vortana-first-picture' that the page's runtime
// sets at its first paint of the canvas, in milliseconds from the navigation's start. Its floor
// is what no page of the same bytes can beat on that link: the bytes that arrived by then (every
// response that ended before the mark by the page's resource timing, headers included, as the
// server's socket sent them: chromium's own count says 0 for a WebAssembly file compiled as it
// streams in) at the link's rate, plus two round trips (the page, then all it names at once).
//
// The main thread's load: for each CPU slow-down of chromium's throttling, the main
// thread's busy share (task time from the browser's performance metrics) and the page's own
// counters of polls and paints, on the title, on the activity screen waiting for a key, and
// during a run at the default speed; and, for comparison, the same share for a bare page that
// only changes a canvas at every animation frame.
//
// Run with: make web-bench   (or VORTANA_SITE=build-web/site node web/bench.mjs)
// BENCH_PARTS=first,load chooses the parts, BENCH_LOADS=3 the loads of each link,
// BENCH_RATES=1,4,8,16 the slow-downs, BENCH_SECONDS=4 the length of each measurement.
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openPage, press, siteDir, startServer } from './harness.mjs';

const parts = (process.env.BENCH_PARTS ?? 'first,load').split(',');
const loads = Number(process.env.BENCH_LOADS ?? 3);

const rates = (process.env.BENCH_RATES ?? '1,4,8,16').split(',').map(Number);
const seconds = Number(process.env.BENCH_SECONDS ?? 4);
const settle = 1000;  // ms after each change of screen before measuring

// --- the first picture on a slow network ----------------------------------------------------

const LINKS = [
  { name: 'slow 3G', kbits: 400, upKbits: 400, rttMs: 400 },
  { name: 'fast 3G', kbits: 1600, upKbits: 750, rttMs: 150 },
];
// Service workers are blocked: chromium emulates the link for the page's own requests only, so a
// worker that fetched the page's files (as one installing does) would bring them in past the slow
// link. (The page registers its worker after its first picture.)
const PHONE = {
  viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, serviceWorkers: 'block',
};
const FIRST_PICTURE = 'vortana-first-picture';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSED = new Set(['.png', '.zip']);  // already compressed: sent as they are

// The site's files as a static host sends them: gzipped (at the strongest level, once each) when
// the browser accepts it, with their types, the site's folder as its index.html.
function startGzipServer(dir) {
  const kept = new Map();
  // path -> the bytes of its response (status line, headers and body), the same for every request
  // of it (the page's, and a service worker's that keeps a copy)
  const sent = new Map();
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(dir, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(dir) + sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    const ext = extname(file);
    const gzip = !COMPRESSED.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    if (!kept.has(file)) {
      const body = readFileSync(file);
      kept.set(file, { body, gzipped: gzipSync(body, { level: 9 }) });
    }
    const { body, gzipped } = kept.get(file);
    const headers = { 'Content-Type': TYPES[ext] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (gzip) Object.assign(headers, { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
    // Counted on the socket as they left.
    const socket = response.socket;
    const before = socket.bytesWritten;
    response.on('finish', () => sent.set(path, socket.bytesWritten - before));
    response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : gzip ? gzipped : body);
  });
  server.keepAliveTimeout = 60000;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    origin: `http://127.0.0.1:${server.address().port}`,
    sent,
    stop: () => { server.closeAllConnections(); server.close(); },
  })));
}

// One load of the page on `link`: when its first picture came, and the bytes that arrived by then.
async function firstPictureOn(browser, server, link) {
  const origin = server.origin;
  server.sent.clear();
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: link.rttMs,
      downloadThroughput: (link.kbits * 1000) / 8, uploadThroughput: (link.upKbits * 1000) / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(`${origin}/`, { waitUntil: 'commit' });
    // The mark, and the page's files that had arrived by then (by the page's own clock).
    const seen = await page.evaluate((name) => new Promise((resolve) => {
      const done = (mark) => resolve({
        at: mark.startTime,
        arrived: [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]
          .filter((r) => r.responseEnd > 0 && r.responseEnd <= mark.startTime)
          .map((r) => ({ name: r.name, asked: r.startTime, end: r.responseEnd })),
      });
      const found = performance.getEntriesByName(name)[0];
      if (found) {
        done(found);
        return;
      }
      new PerformanceObserver((list, observer) => {
        const mark = list.getEntriesByName(name)[0];
        if (mark) {
          observer.disconnect();
          done(mark);
        }
      }).observe({ type: 'mark', buffered: true });
    }), FIRST_PICTURE);
    if (errors.length > 0) throw new Error('the page failed: ' + errors.join('; '));
    const files = seen.arrived.map((r) => {
      const path = decodeURIComponent(new URL(r.name).pathname);
      return { url: path.slice(1) || '/', bytes: server.sent.get(path) ?? 0, asked: r.asked, end: r.end };
    });
    const missing = files.filter((f) => f.bytes === 0);
    if (missing.length > 0) throw new Error('the server sent nothing for ' + missing.map((f) => f.url).join(', '));
    const sent = files.reduce((sum, f) => sum + f.bytes, 0);
    const floor = (sent * 8) / link.kbits + 2 * link.rttMs;  // kbit/s is bits per ms
    return { at: seen.at, sent, floor, files };
  } finally {
    await context.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function firstPicture(browser) {
  const server = await startGzipServer(siteDir);
  try {
    const rows = [];
    for (const link of LINKS) {
      const runs = [];
      for (let i = 0; i < loads; i++) {
        const run = await firstPictureOn(browser, server, link);
        console.error(`${link.name} #${i + 1}: first picture ${run.at.toFixed(0)} ms, ${run.sent} bytes ` +
          `(${run.files.map((f) => `${f.url} ${f.bytes}`).join(', ')}), floor ${run.floor.toFixed(0)} ms`);
        runs.push(run);
      }
      rows.push({ link, runs });
    }
    console.log(`First picture of the page served gzipped, a phone's screen (${PHONE.viewport.width} x ` +
      `${PHONE.viewport.height}), CPU slowed 4×, median of ${loads} loads from an empty cache:\n`);
    console.log('| link | bytes by the first picture | floor | first picture | × floor | the loads |');
    console.log('|---|---:|---:|---:|---:|---|');
    for (const { link, runs } of rows) {
      const at = median(runs.map((r) => r.at));
      const sent = median(runs.map((r) => r.sent));
      const floor = median(runs.map((r) => r.floor));
      console.log(`| ${link.name} (${link.kbits} kbit/s, ${link.rttMs} ms) | ${sent} | ${(floor / 1000).toFixed(2)} s | ` +
        `${(at / 1000).toFixed(2)} s | ${(at / floor).toFixed(2)} | ${runs.map((r) => (r.at / 1000).toFixed(2)).join(', ')} s |`);
    }
    for (const { link, runs } of rows) {
      const run = runs.find((r) => r.at === median(runs.map((x) => x.at)));
      console.log(`\n${link.name}, the median load: each file's bytes on the wire (headers included) and when it was ` +
        `asked for and had come, in ms: ${run.files.map((f) => `${f.url} ${f.bytes} B ${f.asked.toFixed(0)}–${f.end.toFixed(0)}`)
          .join(', ')}; first picture ${run.at.toFixed(0)}`);
    }
    console.log('');
  } finally {
    server.stop();
  }
}

// --- the main thread's load ----------------------------------------------------------------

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

async function mainThreadLoad(browser) {
  const server = await startServer();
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
    server.stop();
  }
}

const browser = await launch();
try {
  if (parts.includes('first')) await firstPicture(browser);
  if (parts.includes('load')) await mainThreadLoad(browser);
} finally {
  await browser.close();
}
