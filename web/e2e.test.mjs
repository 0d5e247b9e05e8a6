// The web page in Debian's chromium: key scripts played on the page give, pixel for pixel, the
// screens of the native headless program on the same script and seed.
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node --test web/e2e.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  HEIGHT, WIDTH, differences, endHeldRun, heldRunTokens, launch, nativeRun, openPage, press, readCanvas,
  startHeldRun, startServer, tokenFor,
} from './harness.mjs';

const SEED = 7;

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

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
    const foreign = this.requests.filter((url) => !url.startsWith(server.origin + '/') &&
      !url.startsWith('data:') && !url.startsWith('blob:' + server.origin + '/'));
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

async function session(query = `?test=1&seed=${SEED}`, viewport = undefined) {
  return new Session(await openPage(browser, server.origin, query, viewport));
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

test('the screen is the largest 4:3 picture that fits, with crisp pixels, also in full screen', async () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 600, height: 900 }]) {
    const s = await session(`?seed=${SEED}`, viewport);
    const box = await screenBox(s.page);
    assertLargestFit(box);
    assert.equal(box.rendering, 'pixelated');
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
