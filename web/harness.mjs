// Helpers of the browser test: the static server, Debian's chromium through playwright-core, keys
// sent one at a time, the canvas read back, and the native headless dump to compare it with.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const siteDir = resolve(process.env.VORTANA_SITE ?? join(here, '..', 'build-web', 'site'));
export const nativeBinary = resolve(process.env.VORTANA_BIN ?? join(here, '..', 'build', 'vortana'));

export const WIDTH = 640;
export const HEIGHT = 350;

// The 16 colours of the screen, as the page must show them.
export const PALETTE = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];

// Key names of the page (playwright) and the tokens of the native key script.
export const TOKEN = {
  Enter: 'enter', Escape: 'esc', Space: 'space',
  ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
  F1: 'f1', F2: 'f2', F3: 'f3', F4: 'f4', F5: 'f5', F6: 'f6', F7: 'f7', F8: 'f8', F9: 'f9', F10: 'f10',
};
export function tokenFor(key) {
  return TOKEN[key] ?? key;  // a printable character is its own token
}

// python3 -m http.server on a free port of 127.0.0.1.
export async function startServer(dir = siteDir) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolvePort, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the web server did not start: ' + text)), 10000);
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolvePort(Number(m[1]));
      }
    });
    child.on('exit', (code) => reject(new Error('the web server ended with ' + code + ': ' + text)));
  });
  child.stderr.resume();  // the request log
  return { origin: `http://127.0.0.1:${port}`, stop: () => child.kill() };
}

export function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true });
}

// A fresh page on the site; every request it makes is kept in `requests`. `options` go to the
// browser context (a touch screen: { hasTouch: true, isMobile: true }).
export async function openPage(browser, origin, query, viewport = { width: 1024, height: 768 }, options = {}) {
  const context = await browser.newContext({ viewport, acceptDownloads: true, ...options });
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // Whether the page stopped each key from doing what the browser would do with it.
  await page.addInitScript(() => {
    window.keyDefaults = [];
    window.addEventListener('keydown', (e) => setTimeout(() => window.keyDefaults.push([e.key, e.defaultPrevented])));
  });
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  return { context, page, requests, errors };
}

// Runs `send` (which types one key into the page or frame `target`) and waits until the program
// has taken the key and waits, idle, at a poll with the result on the canvas.
export async function afterKey(target, send) {
  const before = await target.evaluate(() => window.vortana.received);
  await send();
  await target.waitForFunction((n) => {
    const v = window.vortana;
    return v.received >= n && v.taken === v.received && v.idle;
  }, before + 1);
}

// axe-core's rules on the page or frame `target` as it is: every violation, of any impact, as
// "rule (impact): the elements". Run by evaluate, which the page's content security policy lets
// through, as it would not an injected script.
let axeSource = null;
export async function axeViolations(target) {
  axeSource ??= readFileSync(join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
  await target.evaluate(axeSource);
  const result = await target.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// One key from the keyboard.
export async function press(page, key) {
  await afterKey(page, () => page.keyboard.press(key));
}

// The touch keypad's button of a key, by its script name (up, enter, ...).
export function keypadButton(page, name) {
  return page.locator(`#keypad button[data-key="${name}"]`);
}

// One tap on the touch keypad.
export async function tap(page, name) {
  await afterKey(page, () => keypadButton(page, name).tap());
}

// Starts a run with SPACE (from the keyboard, or as `startRun` types it) and holds the program
// `points` polls after it (or at an idle poll before that), with the screen shown. Returns the
// number of polls the run made before the hold: the native script "space idle:N" leaves the
// same screen.
export async function startHeldRun(page, points, startRun = () => page.keyboard.press('Space')) {
  await page.evaluate((n) => { window.vortana.holdAfterTake = n + 1; }, points);
  await startRun();
  await page.waitForFunction(() => window.vortana.held && window.vortana.blits > 0, null, { timeout: 60000 });
  // The screen as of the held poll reaches the canvas at the next animation frame.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return page.evaluate(() => window.vortana.polls - window.vortana.takenAtPoll - 1);
}

// Ends a held run: ENTER is read at the very poll that was held.
export async function endHeldRun(page, endRun = () => page.keyboard.press('Enter')) {
  const before = await page.evaluate(() => window.vortana.received);
  await endRun();
  await page.waitForFunction((n) => window.vortana.received >= n, before + 1);
  await page.evaluate(() => { window.vortana.holdAt = 0; });
  await page.waitForFunction(() => {
    const v = window.vortana;
    return !v.held && v.taken === v.received && v.idle;
  });
}

// The native key script of a held run that made `polls` polls before ENTER.
export function heldRunTokens(polls, withEnter) {
  return ['space', ...(polls > 0 ? [`idle:${polls}`] : []), ...(withEnter ? ['enter'] : [])];
}

// The canvas as RGB bytes.
export async function readCanvas(page) {
  const result = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array((d.length / 4) * 3);
    for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
      rgb[j] = d[i];
      rgb[j + 1] = d[i + 1];
      rgb[j + 2] = d[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(s) };
  });
  return { width: result.width, height: result.height, rgb: Buffer.from(result.data, 'base64') };
}

export function parsePgm(bytes) {
  let pos = 0;
  const fields = [];
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(bytes[pos]))) pos++;
    let token = '';
    while (!/\s/.test(String.fromCharCode(bytes[pos]))) token += String.fromCharCode(bytes[pos++]);
    fields.push(token);
  }
  pos++;  // the single blank after the maximum value
  const [magic, w, h, max] = fields;
  if (magic !== 'P5' || Number(w) !== WIDTH || Number(h) !== HEIGHT || Number(max) !== 15) {
    throw new Error('unexpected PGM header ' + fields.join(' '));
  }
  return bytes.subarray(pos, pos + WIDTH * HEIGHT);
}

// The native headless run of the same key script: its screen (colour indexes) and its state.
// `options` are further options of the command line, such as a preset.
export function nativeRun(tokens, seed, options = []) {
  const dir = mkdtempSync(join(tmpdir(), 'vortana-web-'));
  try {
    const file = join(dir, 'screen.pgm');
    const out = execFileSync(nativeBinary,
      ['--headless', '--keys', tokens.join(' '), '--seed', String(seed), '--dump', file, '--state', ...options],
      { encoding: 'utf8' });
    return { indexes: parsePgm(readFileSync(file)), state: JSON.parse(out) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Compares a picture (RGB bytes) with colour indexes through the palette; `skip(x, y)` masks
// pixels. Returns a description of the differences, or '' when every compared pixel is equal.
export function differences(picture, indexes, skip = () => false, width = WIDTH, height = HEIGHT) {
  if (picture.width !== width || picture.height !== height) {
    return `the picture is ${picture.width} x ${picture.height}, not ${width} x ${height}`;
  }
  let count = 0;
  const examples = [];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (skip(x, y)) continue;
      const i = y * width + x;
      const want = PALETTE[indexes[i]];
      const got = [picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2]];
      if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) {
        if (examples.length < 5) examples.push(`(${x}, ${y}) is ${got} instead of colour ${indexes[i]} ${want}`);
        count++;
      }
    }
  }
  return count === 0 ? '' : `${count} pixels differ, e.g. ${examples.join('; ')}`;
}

export function colourCount(indexes) {
  return new Set(indexes).size;
}

// For a test file: starts the page's server and the browser before its tests and stops both after
// them. The returned object holds them (`server`, `browser`) once the tests run.
export function serveForTests() {
  const live = { server: null, browser: null };
  before(async () => {
    live.server = await startServer();
    live.browser = await launch();
  });
  after(async () => {
    await live.browser?.close();
    live.server?.stop();
  });
  return live;
}
