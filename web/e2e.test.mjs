// The web page in Debian's chromium: key scripts played on the page give, pixel for pixel, the
// screens of the native headless program on the same script and seed.
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node --test web/e2e.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import {
  HEIGHT, WIDTH, afterKey, differences, endHeldRun, heldRunTokens, keypadButton, nativeRun, openPage, press,
  readCanvas, siteDir, startHeldRun, startServer, serveForTests, tap, tokenFor,
} from './harness.mjs';

const SEED = 7;

// The page's server and the browser, started before the tests and stopped after them.
const live = serveForTests();

// The turning curves of the title screen: their pictures depend on how many frames ran.
function titleCurveArea(x, y) {
  return y >= 171 && y <= 282 && ((x >= 480 && x <= 638) || (x >= 1 && x <= 172));
}

// A page together with the key script it has been sent so far.
class Session {
  constructor(opened) {
    Object.assign(this, opened);
    this.tokens = [];
  }

  async press(...keys) {
    for (const key of keys) {
      await press(this.page, key);
      this.tokens.push(tokenFor(key));
    }
  }

  // Taps on the touch keypad, by the keys' script names.
  async tap(...names) {
    for (const name of names) {
      await tap(this.page, name);
      this.tokens.push(name);
    }
  }

  async expectScreen(what, tokens = this.tokens, skip = undefined) {
    const native = nativeRun(tokens, SEED);
    const diff = differences(await readCanvas(this.page), native.indexes, skip);
    assert.equal(diff, '', `${what}: the page differs from "vortana --headless --keys '${tokens.join(' ')}'": ${diff}`);
    return native;
  }

  // Tones the program asked for since `since` (an index into the page's tone log).
  async tonesSince(since) {
    return this.page.evaluate((n) => window.vortana.tones.slice(n), since);
  }

  onlyLocalRequests() {
    const foreign = this.requests.filter((url) => !url.startsWith(live.server.origin + '/') &&
      !url.startsWith('data:') && !url.startsWith('blob:' + live.server.origin + '/'));
    assert.deepEqual(foreign, [], 'the page asked another origin');
  }

  async notScrolled() {
    const scroll = await this.page.evaluate(() => [window.scrollX, window.scrollY,
      document.scrollingElement.scrollLeft, document.scrollingElement.scrollTop]);
    assert.deepEqual(scroll, [0, 0, 0, 0], 'the page scrolled');
    const notPrevented = await this.page.evaluate(() => window.keyDefaults
      .filter(([key, prevented]) => ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' '].includes(key) && !prevented));
    assert.deepEqual(notPrevented, [], 'an arrow or SPACE kept its default action (scrolling)');
  }
}

async function session(query = `?test=1&seed=${SEED}`, viewport = undefined, options = {}) {
  return new Session(await openPage(live.browser, live.server.origin, query, viewport, options));
}

test('title, activity edits, a run and its clean-up, a crossed interval, the exit screen and back', async () => {
  const s = await session();
  const { page } = s;

  // The title: everything but the turning curves (their frame count depends on time).
  await page.waitForFunction(() => window.vortana.blits > 0 && window.vortana.polls > 1);
  await s.expectScreen('title screen', [], titleCurveArea);

  await s.press('Enter');
  await s.expectScreen('activity screen');
  const tonesFrom = (await page.evaluate(() => window.vortana.tones.length));

  // Arrow edits of the panel: fields, end points, the colour.
  await s.press('ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowDown');
  await s.expectScreen('after editing A');
  await s.press('ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowUp',
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp');
  await s.expectScreen('after editing B and the colour');

  // A run, held after a fixed number of points so that the random points can be compared too.
  const polls = await startHeldRun(page, 400);
  await s.expectScreen('during a run', [...s.tokens, ...heldRunTokens(polls, false)]);
  await endHeldRun(page);
  s.tokens.push(...heldRunTokens(polls, true));
  await s.expectScreen('after the run was cleared');

  // Every click of the activity screen, in order, as the native program asks for them.
  const nativeTones = (tokens) => nativeRun(tokens, SEED).state.tones;
  const expected = nativeTones(s.tokens).slice(nativeTones(['enter']).length);
  assert.deepEqual(await s.tonesSince(tonesFrom), expected, 'the clicks differ from the native ones');

  // Exit screen, keys that do nothing there, and back to a fresh activity screen.
  await s.press('Escape');
  await s.expectScreen('exit screen');
  await s.press('ArrowUp', 'ArrowLeft', 'F2', 'x');
  await s.expectScreen('exit screen after ignored keys');
  await s.press('Enter');
  await s.expectScreen('fresh activity screen');

  // A crossed interval: A1 = 6 > A2 = 5. The run shows the failure; the clean-up restores A1.
  await s.press('ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp');
  const crossedPolls = await startHeldRun(page, 60);
  await s.expectScreen('a run of a crossed interval', [...s.tokens, ...heldRunTokens(crossedPolls, false)]);
  await endHeldRun(page);
  s.tokens.push(...heldRunTokens(crossedPolls, true));
  await s.expectScreen('after the crossed run');

  // The end: ESC on the exit screen. The last screen stays; the page offers to start again.
  await s.press('Escape');
  await page.keyboard.press('Escape');
  s.tokens.push('esc');
  await page.waitForFunction(() => window.vortana.finished);
  const end = await s.expectScreen('last screen after the end');
  assert.equal(end.state.state, 'Finished');
  const message = page.locator('#message');
  assert.ok(await message.isVisible());
  assert.match(await message.innerText(), /O programa terminou/);
  await s.notScrolled();

  // Keyboard only: the button has the focus, and ENTER no longer goes to the program.
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Começar de novo');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  await page.waitForFunction(() => window.vortana && window.vortana.blits > 0 && !window.vortana.finished);
  assert.ok(!(await message.isVisible()));
  await s.expectScreen('title screen after starting again', [], titleCurveArea);

  s.onlyLocalRequests();
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('F12 saves the screen as a 640 x 480 PNG and does not reach the program', async () => {
  const s = await session();
  const { page } = s;
  await s.press('Enter', 'ArrowRight', 'ArrowUp');
  const received = await page.evaluate(() => window.vortana.received);

  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
  assert.match(download.suggestedFilename(), /^vortana-\d{8}-\d{6}\.png$/);
  const png = readFileSync(await download.path());
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  assert.equal(png.readUInt32BE(16), 640);
  assert.equal(png.readUInt32BE(20), 480);
  assert.equal(await page.evaluate(() => window.vortana.received), received, 'F12 reached the program');

  // Row r of the picture is the screen row under its middle, floor((2r + 1) * 350 / 960).
  const picture = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    return { width: c.width, height: c.height, rgb: Array.from(d.filter((_, i) => i % 4 !== 3)) };
  }, png.toString('base64'));
  const native = nativeRun(s.tokens, SEED);
  const stretched = new Uint8Array(640 * 480);
  for (let row = 0; row < 480; row++) {
    const from = Math.floor(((2 * row + 1) * HEIGHT) / 960) * WIDTH;
    stretched.set(native.indexes.subarray(from, from + WIDTH), row * WIDTH);
  }
  assert.equal(differences(picture, stretched, undefined, 640, 480), '', 'the screenshot differs from the screen');
  s.onlyLocalRequests();
  await s.context.close();
});

// Where the screen sits in the stage, and how it is drawn.
async function screenBox(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const st = document.getElementById('stage').getBoundingClientRect();
    return { w: c.width, h: c.height, sw: st.width, sh: st.height, top: c.top - st.top, left: c.left - st.left,
      rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
      lang: document.documentElement.lang,
      fullscreen: document.fullscreenElement ? document.fullscreenElement.id : null };
  });
}

function assertLargestFit(box) {
  assert.ok(Math.abs(box.w * 3 - box.h * 4) <= 4, `not 4:3: ${box.w} x ${box.h}`);
  assert.ok(box.w <= box.sw && box.h <= box.sh, `larger than the window: ${JSON.stringify(box)}`);
  assert.ok(box.sw - box.w < 2 || box.sh - box.h < 2, `not the largest fit: ${JSON.stringify(box)}`);
  assert.ok(box.top >= 0 && box.left >= 0);
}

test('the screen is the largest 4:3 picture that fits, with crisp pixels when it has room for them, also in full screen', async () => {
  // Crisp pixels where every screen column and row gets a device pixel; smoothed where fewer than
  // 640 columns would drop some.
  for (const [viewport, rendering] of [[{ width: 1280, height: 800 }, 'pixelated'], [{ width: 600, height: 900 }, 'auto']]) {
    const s = await session(`?seed=${SEED}`, viewport);
    const box = await screenBox(s.page);
    assertLargestFit(box);
    assert.equal(box.rendering, rendering, `${viewport.width} x ${viewport.height}`);
    assert.equal(box.lang, 'pt-BR');
    assert.equal(box.fullscreen, null);

    // F11 and the button switch full screen on and off; neither reaches the program.
    await s.page.keyboard.press('F11');
    await s.page.waitForFunction(() => document.fullscreenElement !== null);
    await s.page.waitForTimeout(100);
    const full = await screenBox(s.page);
    assert.equal(full.fullscreen, 'stage');
    assertLargestFit(full);
    await s.page.keyboard.press('F11');
    await s.page.waitForFunction(() => document.fullscreenElement === null);
    await s.page.getByRole('button', { name: /Tela cheia/ }).click();
    await s.page.waitForFunction(() => document.fullscreenElement !== null);
    await s.page.keyboard.press('F11');
    await s.page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await s.page.evaluate(() => window.vortana.received), 0, 'F11 reached the program');
    s.onlyLocalRequests();
    await s.context.close();
  }
});

test('sound starts with the first key, not before', async () => {
  const s = await session();
  assert.equal(await s.page.evaluate(() => window.vortana.sound), 'off');
  await s.press('Enter');
  assert.notEqual(await s.page.evaluate(() => window.vortana.sound), 'off');
  await s.press('ArrowUp', 'ArrowDown');
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('?speed=N limits the keyboard polls per second', async () => {
  const speed = 300;
  const s = await session(`?test=1&speed=${speed}&seed=${SEED}`);
  await s.press('Enter');
  await s.page.keyboard.press('Space');  // a run polls without pause
  const [p0, t0] = await s.page.evaluate(() => [window.vortana.polls, performance.now()]);
  await s.page.waitForTimeout(1000);
  const [p1, t1] = await s.page.evaluate(() => [window.vortana.polls, performance.now()]);
  const allowed = (speed * (t1 - t0)) / 1000 + speed * 0.03 + 2;
  assert.ok(p1 - p0 <= allowed, `${p1 - p0} polls in ${Math.round(t1 - t0)} ms at speed ${speed}`);
  await s.context.close();
});

// ---- Touch screens, offline, one file, a learning platform's frame, and the screen in words ----

const here = dirname(fileURLToPath(import.meta.url));
const TOUCH = { hasTouch: true, isMobile: true };
const KEYPAD_NAMES = {
  left: 'Seta para a esquerda', right: 'Seta para a direita', up: 'Seta para cima', down: 'Seta para baixo',
  space: 'Espaço', enter: 'Enter', esc: 'Esc',
  'ear-left': 'ouvir à esquerda', 'ear-right': 'ouvir à direita', 'ear-up': 'ouvir acima', 'ear-down': 'ouvir abaixo',
  'ear-say': 'dizer o ponto', 'ear-sweep': 'tocar A × B',
};

// Where the picture, the keypad and its buttons are, and what a finger finds over the picture.
async function touchLayout(page) {
  return page.evaluate(() => {
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const c = rect(document.getElementById('screen'));
    const hits = [];
    for (const fx of [0.01, 0.5, 0.99]) {
      for (const fy of [0.01, 0.5, 0.99]) {
        const e = document.elementFromPoint(c.left + fx * c.width, c.top + fy * c.height);
        hits.push(e ? e.id : null);
      }
    }
    const style = (id) => getComputedStyle(document.getElementById(id));
    return {
      canvas: c, header: rect(document.querySelector('header')), keypad: rect(document.getElementById('keypad')),
      buttons: [...document.querySelectorAll('#keypad button[data-key]')].map((b) => ({
        key: b.dataset.key, tag: b.tagName, name: b.getAttribute('aria-label'), box: rect(b),
        shown: b.getClientRects().length > 0 })),
      hits, vw: innerWidth, vh: innerHeight, coarse: matchMedia('(pointer: coarse)').matches,
      touchAction: [style('stage').touchAction, style('keypad').touchAction], select: style('keypad').userSelect,
    };
  });
}

function apart(a, b) {
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

function assertTouchLayout(t, portrait) {
  const where = JSON.stringify(t);
  assert.ok(t.coarse, 'the touch context has no coarse pointer');
  assert.deepEqual(t.buttons.map((b) => [b.key, b.tag, b.name]).sort(),
    Object.entries(KEYPAD_NAMES).map(([k, n]) => [k, 'BUTTON', n]).sort());
  for (const b of t.buttons.filter((b) => b.shown)) {
    assert.ok(b.box.width >= 48 && b.box.height >= 48, `button ${b.key} is small: ${where}`);
  }
  const c = t.canvas;
  assert.ok(Math.abs(c.width * 3 - c.height * 4) <= 4, `the picture is not 4:3: ${where}`);
  assert.ok(c.left >= 0 && c.top >= 0 && c.right <= t.vw && c.bottom <= t.vh, `the picture is cut: ${where}`);
  assert.ok(apart(c, t.keypad) && apart(c, t.header), `the picture is covered: ${where}`);
  assert.deepEqual(t.hits, Array(9).fill('screen'), 'something lies over the picture');
  if (portrait) assert.ok(t.keypad.top >= c.bottom, `the keypad is not below the picture: ${where}`);
  else assert.ok(t.keypad.left >= c.right, `the keypad is not beside the picture: ${where}`);
  assert.deepEqual(t.touchAction, ['none', 'none'], 'touches may scroll or zoom the page');
  assert.equal(t.select, 'none');
}

test('touch keypad: a phone upright and lying and a tablet play by taps to the native pixels', async () => {
  const layouts = [
    { name: 'phone, portrait', viewport: { width: 390, height: 844 }, portrait: true },
    { name: 'phone, landscape', viewport: { width: 844, height: 390 }, portrait: false },
    { name: 'tablet', viewport: { width: 1024, height: 768 }, portrait: false },
  ];
  for (const layout of layouts) {
    const s = await session(undefined, layout.viewport, TOUCH);
    const { page } = s;
    assertTouchLayout(await touchLayout(page), layout.portrait);
    assertLargestFit(await screenBox(page));

    // Two quick taps on the picture neither zoom nor scroll.
    const box = await page.locator('#screen').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForTimeout(400);
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, `${layout.name}: the page zoomed`);

    await s.tap('enter', 'right', 'up', 'up', 'up', 'left', 'down', 'left', 'up', 'up');
    await s.expectScreen(`${layout.name}: panel edits by taps`);
    const polls = await startHeldRun(page, 300, () => keypadButton(page, 'space').tap());
    await s.expectScreen(`${layout.name}: a run started by a tap`, [...s.tokens, ...heldRunTokens(polls, false)]);
    await endHeldRun(page, () => keypadButton(page, 'enter').tap());
    s.tokens.push(...heldRunTokens(polls, true));
    await s.expectScreen(`${layout.name}: the run ended by a tap`);
    await s.tap('esc');
    await s.expectScreen(`${layout.name}: the exit screen by a tap`);
    await s.tap('enter');
    await s.expectScreen(`${layout.name}: a fresh activity screen by a tap`);
    assert.equal(await page.evaluate(() => window.vortana.taken), s.tokens.filter((t) => !t.startsWith('idle:')).length,
      'a tap gave more or less than one key');
    await s.notScrolled();
    s.onlyLocalRequests();
    assert.deepEqual(s.errors, []);
    await s.context.close();
  }
});

test('touch keypad: a held button repeats after half a second and stops on release or when the finger leaves', async () => {
  const s = await session(undefined, { width: 390, height: 844 }, TOUCH);
  const { page } = s;
  // A screen reader presses a button with a click that no pointer made: one key.
  await afterKey(page, () => keypadButton(page, 'enter').evaluate((b) => b.click()));
  s.tokens.push('enter');
  const cdp = await s.context.newCDPSession(page);
  const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: point ? [point] : [] });
  const received = () => page.evaluate(() => window.vortana.received);
  const centre = async (name) => {
    const b = await keypadButton(page, name).boundingBox();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  };

  // The page's own clock of every key event and every end of a touch on the keypad.
  await page.evaluate(() => {
    window.keyTimes = [];
    window.addEventListener('keydown', (e) => window.keyTimes.push([e.key, e.repeat, performance.now()]));
    window.touchEnds = [];
    for (const type of ['pointerup', 'pointerleave']) {
      document.getElementById('keypad').addEventListener(type, () => window.touchEnds.push(performance.now()), true);
    }
  });
  const timesOf = (key) => page.evaluate((k) => window.keyTimes.filter((t) => t[0] === k), key);

  // Held: the key comes at once (no wait for the finger to lift), repeats from about 0.5 s on at
  // about 25 a second, and stops when the finger lifts.
  const r0 = await received();
  await touch('touchStart', await centre('up'));
  await page.waitForFunction((n) => window.vortana.received === n + 1, r0);
  await page.waitForTimeout(1200);
  await touch('touchEnd');
  await page.waitForTimeout(300);
  const r1 = await received();
  const ups = await timesOf('ArrowUp');
  const lifted = await page.evaluate(() => window.touchEnds[0]);
  assert.deepEqual(ups.map((t) => t[1]).slice(0, 2), [false, true], 'one press, then repeats');
  const firstRepeat = ups[1][2] - ups[0][2];
  assert.ok(firstRepeat >= 480 && firstRepeat <= 700, `the first repeat came after ${firstRepeat} ms`);
  const gaps = ups.slice(2).map((t, i) => t[2] - ups[i + 1][2]).sort((x, y) => x - y);
  const median = gaps[Math.floor(gaps.length / 2)];
  assert.ok(gaps.length >= 5 && median >= 35 && median <= 50, `repeats ${gaps.length + 1}, median gap ${median} ms`);
  assert.ok(ups.every((t) => t[2] <= lifted), 'the key went on repeating after the finger lifted');
  assert.equal(r1 - r0, ups.length, 'a key event did not reach the program');

  // Sliding the finger off the button ends the press as well.
  const down = await centre('down');
  await page.evaluate(() => { window.touchEnds = []; });
  await touch('touchStart', down);
  await page.waitForTimeout(800);
  await touch('touchMove', { x: down.x, y: down.y - 400 });
  await page.waitForTimeout(300);
  const downs = await timesOf('ArrowDown');
  const left = await page.evaluate(() => window.touchEnds[0]);
  assert.ok(downs.length >= 3, `the second press gave ${downs.length} keys`);
  assert.ok(downs.every((t) => t[2] <= left), 'the key went on repeating after the finger left the button');
  await touch('touchEnd');
  const r2 = await received();
  assert.equal(r2 - r1, downs.length);

  // The program took every key as the keyboard's: the same screen as the native script.
  await page.waitForFunction(() => window.vortana.taken === window.vortana.received && window.vortana.idle);
  assert.equal(await received(), 1 + (r1 - r0) + (r2 - r1));
  s.tokens.push(...Array(r1 - r0).fill('up'), ...Array(r2 - r1).fill('down'));
  await s.expectScreen('after holding up and down');
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('touch keypad: after the end its ENTER starts again, as ENTER does on the focused button', async () => {
  const s = await session(undefined, { width: 1024, height: 768 }, TOUCH);
  const { page } = s;
  await s.tap('enter', 'esc');
  await keypadButton(page, 'esc').tap();
  await page.waitForFunction(() => window.vortana.finished);
  assert.match(await page.locator('#message').innerText(), /O programa terminou/);
  await Promise.all([page.waitForNavigation(), keypadButton(page, 'enter').tap()]);
  await page.waitForFunction(() => window.vortana && window.vortana.blits > 0 && !window.vortana.finished);
  await s.expectScreen('title screen after starting again', [], titleCurveArea);
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

// The build's cache name, as the service worker of `dir` holds it.
function builtCache(dir) {
  const m = /const kBuild = (\{.*\});/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'));
  return JSON.parse(m[1]);
}

async function waitForOffline(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

test('installable: the manifest in Portuguese, the icons at 192 and 512 px, nothing missing', async () => {
  const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.lang, 'pt-BR');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.name, /^Vortana/);
  assert.match(manifest.description, /produto cartesiano/);
  for (const icon of manifest.icons) {
    const png = readFileSync(join(siteDir, icon.src));
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes);
  }
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);

  const s = await session();
  await waitForOffline(s.page);
  const cdp = await s.context.newCDPSession(s.page);
  assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
  // A test browser is a private window, which installs nothing; that is the only objection left.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
  s.onlyLocalRequests();
  await s.context.close();
});

test('offline: after one visit the page loads and plays without network', async () => {
  const s = await session();
  await waitForOffline(s.page);
  assert.deepEqual(await s.page.evaluate(() => caches.keys()), [builtCache(siteDir).cache]);
  await s.context.setOffline(true);
  await s.page.reload();
  await s.page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  await s.press('Enter', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowLeft', 'ArrowDown');
  await s.expectScreen('offline, after panel edits');
  const polls = await startHeldRun(s.page, 250);
  await s.expectScreen('offline, a run', [...s.tokens, ...heldRunTokens(polls, false)]);
  s.onlyLocalRequests();
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('offline: a new build replaces the kept files at the next visit', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'vortana-site-'));
  cpSync(siteDir, dir, { recursive: true });
  const other = await startServer(dir);
  try {
    const opened = await openPage(live.browser, other.origin, `?test=1&seed=${SEED}`);
    const { page, context } = opened;
    await waitForOffline(page);
    const old = builtCache(dir);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [old.cache]);

    // A new build: another page, and its service worker with a new cache name.
    const index = join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="build" content="next">'));
    execFileSync('python3', [join(here, 'site_tool.py'), 'service-worker', dir, join(here, 'sw.js'), ...old.files]);
    const next = builtCache(dir);
    assert.notEqual(next.cache, old.cache);
    // Built later than the copy was served (the server tells changes by the second).
    const later = new Date(Date.now() + 10000);
    for (const f of [index, join(dir, 'sw.js')]) utimesSync(f, later, later);

    await page.reload();
    for (let tries = 0; ; tries++) {
      const kept = await page.evaluate(() => caches.keys());
      if (kept.length === 1 && kept[0] === next.cache) break;
      assert.ok(tries < 100, `the caches are still ${kept}`);
      await page.waitForTimeout(100);
    }
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'next');
    assert.deepEqual(opened.errors, []);
    await context.close();
  } finally {
    other.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('one file: vortana.html from disk plays to the native pixels, and the page stays small', async () => {
  const oneFile = process.env.VORTANA_ONE_FILE ?? join(siteDir, '..', 'vortana.html');
  const size = statSync(oneFile).size;
  // The budget holds the results screen's QR code too: its library and its encoder, about 40 KB.
  assert.ok(size <= 160_000, `vortana.html has ${size} bytes`);
  // The pupil's page: the site without the teacher's page, whose files the service worker lists.
  const teacher = JSON.parse(readFileSync(join(siteDir, 'sw.js'), 'utf8').match(/"teacher": (\[[^\]]*\])/)[1]);
  let site = 0;
  let gzipped = 0;  // each file gzipped, as a static host sends it
  const count = (d) => {
    for (const e of readdirSync(d, { withFileTypes: true })) {
      if (e.isDirectory()) count(join(d, e.name));
      else if (!teacher.includes(relative(siteDir, join(d, e.name)))) {
        site += statSync(join(d, e.name)).size;
        gzipped += gzipSync(readFileSync(join(d, e.name)), { level: 9 }).length;
      }
    }
  };
  count(siteDir);
  assert.ok(site <= 250_000, `the page's files have ${site} bytes`);
  assert.ok(gzipped <= 90_000, `the page's files have ${gzipped} bytes gzipped`);

  const context = await live.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${pathToFileURL(oneFile).href}?test=1&seed=${SEED}`);
  await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  const s = new Session({ context, page, requests, errors });
  await s.press('Enter', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowLeft', 'ArrowUp');
  await s.expectScreen('one file, panel edits');
  const polls = await startHeldRun(page, 300);
  await s.expectScreen('one file, a run', [...s.tokens, ...heldRunTokens(polls, false)]);
  await endHeldRun(page);
  s.tokens.push(...heldRunTokens(polls, true));
  await s.expectScreen('one file, after the run');
  assert.deepEqual(requests.filter((url) => !url.startsWith('file:') && !url.startsWith('data:')), [],
    'the one-file page asked for something');
  assert.deepEqual(errors, []);
  await context.close();
});

test('embedded: ?embed=1 fills a 640 x 480 frame at 4:3 and takes keys after a click', async () => {
  const context = await live.browser.newContext({ viewport: { width: 900, height: 700 } });
  const page = await context.newPage();
  await page.setContent(`<!doctype html><body style="margin:0;background:#fff"><p>Plataforma</p>
    <iframe id="lesson" title="Vortana" src="${live.server.origin}/?embed=1&test=1&seed=${SEED}" width="640" height="480"
      style="border:0;display:block"></iframe></body>`);
  const frame = await (await page.$('#lesson')).contentFrame();
  await frame.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  const look = await frame.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const h = document.querySelector('header').getBoundingClientRect();
    return { box: [r.left, r.top, r.width, r.height], header: h.width <= 1 && h.height <= 1 ? 'none' : 'shown',
      background: getComputedStyle(document.body).backgroundColor, keypad: document.getElementById('keypad').hidden };
  });
  assert.deepEqual(look, { box: [0, 0, 640, 480], header: 'none', background: 'rgb(0, 0, 0)', keypad: true });

  // Keys typed before the click belong to the platform's page.
  await page.keyboard.press('Enter');
  await page.waitForTimeout(200);
  assert.equal(await frame.evaluate(() => window.vortana.received), 0);
  await page.click('#lesson');
  const tokens = [];
  for (const key of ['Enter', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowUp']) {
    await afterKey(frame, () => page.keyboard.press(key));
    tokens.push(tokenFor(key));
  }
  const diff = differences(await readCanvas(frame), nativeRun(tokens, SEED).indexes);
  assert.equal(diff, '', `the framed page differs from the native screen: ${diff}`);
  await context.close();
});

test('spoken: the status line and the picture\'s description follow the program', async () => {
  const s = await session();
  const { page } = s;
  const words = () => page.evaluate(() => [document.getElementById('status').textContent,
    document.getElementById('screen').getAttribute('aria-label')]);
  const region = await page.evaluate(() => {
    const e = document.getElementById('status');
    const r = e.getBoundingClientRect();
    return [e.getAttribute('role'), e.getAttribute('aria-live'), r.width <= 1 && r.height <= 1,
      document.getElementById('screen').getAttribute('role')];
  });
  assert.deepEqual(region, ['status', 'polite', true, 'application']);

  await page.waitForFunction(() => document.getElementById('status').textContent === 'Tela de abertura: ENTER começa, ESC sai');
  assert.match((await words())[1], /^Tela de abertura do Vortana/);
  const steps = [
    [['Enter'], 'Atividade',
      'Atividade: plano cartesiano com A = (1; 5), B = (1; 5); cor: azul; campo escolhido: A1. ' +
      'Para ouvir o plano: W, A, S e D movem o cursor, F diz o ponto, V toca A × B de baixo para cima.'],
    [['ArrowUp', 'ArrowUp'], 'A1 = 3'],
    [['ArrowRight', ...Array(8).fill('ArrowUp')], 'A2 = 13'],
    [['ArrowRight'], 'B1 = 1'],
    [['ArrowRight', ...Array(7).fill('ArrowUp')], 'B2 = 12'],
    [['ArrowRight'], 'Cor: azul',
      'Atividade: plano cartesiano com A = (3; 13), B = (1; 12); cor: azul; campo escolhido: cor. ' +
      'Para ouvir o plano: W, A, S e D movem o cursor, F diz o ponto, V toca A × B de baixo para cima.'],
    [['ArrowUp'], 'Cor: verde'],
    [['ArrowDown', 'ArrowDown'], 'Cor: branco'],
    [['ArrowUp', ...Array(12).fill('ArrowUp')], 'Cor: magenta-claro'],
  ];
  for (const [keys, news, description] of steps) {
    await s.press(...keys);
    const [said, described] = await words();
    assert.equal(said, news, `after ${keys.join(' ')}`);
    if (description) assert.equal(described, description);
  }

  await startHeldRun(page, 50);
  assert.deepEqual(await words(), ['Sorteio de pontos em A × B, A = (3; 13), B = (1; 12)',
    'Sorteio de pontos em A × B, A = (3; 13), B = (1; 12); cor: magenta-claro. ENTER volta.']);
  await endHeldRun(page);
  assert.equal((await words())[0], 'Fim do sorteio');

  // A2 = 2 < A1 = 3: the run is refused.
  await s.press('ArrowLeft', 'ArrowLeft', 'ArrowLeft', ...Array(11).fill('ArrowDown'));
  assert.equal((await words())[0], 'A2 = 2');
  await startHeldRun(page, 50);
  assert.deepEqual(await words(), ['Falha na definição de intervalos',
    'Falha na definição de intervalos: A = (3; 2), B = (1; 12). ENTER volta.']);
  await endHeldRun(page);
  assert.equal((await words())[0], 'Nenhum ponto sorteado: corrija os intervalos');

  await s.press('Escape');
  assert.deepEqual(await words(), ['Tela de saída', 'Tela de saída: ENTER volta à atividade, ESC termina.']);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.vortana.finished);
  assert.deepEqual(await words(), ['O programa terminou.', 'O programa terminou.']);
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('the page sleeps while a screen waits for a key, and wakes at most once per frame in a run', async () => {
  const s = await session(`?test=1&speed=2000&seed=${SEED}`);
  const { page } = s;
  await s.press('Enter');
  const counters = () => page.evaluate(() => ({ wakes: window.vortana.wakes, blits: window.vortana.blits }));
  const idle = await counters();
  await page.waitForTimeout(500);
  assert.deepEqual(await counters(), idle, 'the activity screen woke up or painted while it waited for a key');

  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.vortana.polls > 200);
  // The page's wakes and paints against the display frames of the same second.
  const run = await page.evaluate(() => new Promise((resolve) => {
    const v = window.vortana;
    const from = { wakes: v.wakes, blits: v.blits, polls: v.polls };
    let frames = 0;
    const start = performance.now();
    const frame = () => {
      frames++;
      if (performance.now() - start < 1000) requestAnimationFrame(frame);
      else resolve({ frames, wakes: v.wakes - from.wakes, blits: v.blits - from.blits, polls: v.polls - from.polls });
    };
    requestAnimationFrame(frame);
  }));
  assert.ok(run.polls > 1000, `a run at 2000 polls per second made ${run.polls} in a second`);
  assert.ok(run.wakes <= run.frames + 1, `${run.wakes} wakes in ${run.frames} frames`);
  assert.ok(run.blits <= run.frames + 1, `${run.blits} paints in ${run.frames} frames`);
  await s.context.close();
});
