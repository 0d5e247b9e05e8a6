// The page for everyone: the page's buttons from the keyboard, a network that never answers, a
// touch screen's small frame, zoom and small screens, the sound switch, reduced motion, odd
// addresses, the content security policy, and axe-core's accessibility rules.
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node --test web/access.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  axeViolations, differences, keypadButton, nativeRun, openPage, press, readCanvas, serveForTests, siteDir, startServer, tap,
} from './harness.mjs';

const SEED = 7;
const TOUCH = { hasTouch: true, isMobile: true };
const oneFile = join(siteDir, '..', 'vortana.html');

const live = serveForTests();

async function open(query = `?test=1&seed=${SEED}`, viewport = undefined, options = {}) {
  return openPage(live.browser, live.server.origin, query, viewport, options);
}

async function expectScreen(target, what, tokens, options = []) {
  const diff = differences(await readCanvas(target), nativeRun(tokens, SEED, options).indexes);
  assert.equal(diff, '', `${what}: the page differs from the native screen of '${tokens.join(' ')}': ${diff}`);
}

const received = (target) => target.evaluate(() => window.vortana.received);

// Tab until `selector` has the focus.
async function tabTo(page, selector) {
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((s) => document.activeElement === document.querySelector(s), selector)) return;
  }
  assert.fail(`Tab never reached ${selector}`);
}

test('a focused button takes its own ENTER and SPACE; the focused picture, with a ring, takes the keys', async () => {
  const { context, page, errors } = await open();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: live.server.origin });
  const pressed = () => page.evaluate(() => document.getElementById('sound').getAttribute('aria-pressed'));

  await tabTo(page, '#sound');
  for (const [key, state] of [['Enter', 'false'], ['Space', 'true'], [' ', 'false']]) {
    await page.keyboard.press(key);
    assert.equal(await pressed(), state, `${key} on the focused "Som"`);
  }
  await tabTo(page, '#share');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('share').textContent === 'Link copiado');
  assert.equal(await received(page), 0, 'a key pressed on a button reached the program');
  assert.deepEqual(await page.evaluate(() => window.keyDefaults.filter(([k, prevented]) => prevented)), [],
    'the program took a button\'s key from it');

  // Tab goes on to the picture, which says what it is and shows that it has the focus.
  await tabTo(page, '#screen');
  const look = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const s = getComputedStyle(c);
    return [c.getAttribute('role'), c.getAttribute('aria-label'), s.outlineStyle, parseFloat(s.outlineWidth) >= 2];
  });
  assert.deepEqual(look.slice(2), ['solid', true], 'no focus ring on the picture');
  assert.equal(look[0], 'application');
  assert.match(look[1], /^Tela de abertura do Vortana/);
  await press(page, 'Enter');
  await press(page, 'ArrowUp');
  await expectScreen(page, 'keys typed on the focused picture', ['enter', 'up']);
  // With nothing focused the page passes the keys on as well.
  await page.evaluate(() => document.activeElement.blur());
  await press(page, 'ArrowRight');
  await expectScreen(page, 'a key with nothing focused', ['enter', 'up', 'right']);
  assert.deepEqual(errors, []);
  await context.close();
});

// A server on `port` of 127.0.0.1 that accepts connections and never answers.
async function silentServer(port) {
  const sockets = new Set();
  const server = createServer((socket) => { sockets.add(socket); socket.on('error', () => {}); });
  for (let tries = 0; ; tries++) {
    try {
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', resolve);
      });
      break;
    } catch (e) {
      if (tries > 50) throw e;
      await new Promise((r) => setTimeout(r, 100));  // the port is still the old server's
    }
  }
  return {
    connections: () => sockets.size,
    stop: () => { for (const s of sockets) s.destroy(); server.close(); },
  };
}

test('a network that connects and never answers: after one visit the page starts from its copy within 3 s', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'vortana-site-'));
  cpSync(siteDir, dir, { recursive: true });
  const server = await startServer(dir);
  let silent = null;
  try {
    const opened = await openPage(live.browser, server.origin, `?test=1&seed=${SEED}`);
    const { context, page } = opened;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    server.stop();
    silent = await silentServer(Number(new URL(server.origin).port));

    const started = Date.now();
    await page.reload({ waitUntil: 'commit', timeout: 10000 });
    await page.waitForFunction(() => window.vortana && window.vortana.polls > 0, null, { timeout: 10000 });
    const ms = Date.now() - started;
    assert.ok(ms <= 3000, `the page took ${ms} ms to start`);
    console.log(`a server that never answers: the page ran from its kept copy after ${ms} ms`);
    assert.ok(silent.connections() > 0, 'the page never asked the network');
    await press(page, 'Enter');
    await expectScreen(page, 'from the kept copy', ['enter']);
    assert.deepEqual(opened.errors, []);
    await context.close();
  } finally {
    silent?.stop();
    server.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});

// The picture, every button of the keypad and what a finger finds over them, in a frame or page.
async function layout(target) {
  return target.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { id: e.id || e.dataset.key, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
        height: r.height };
    };
    const at = (x, y) => document.elementFromPoint(x, y);
    const shown = (b) => b.getClientRects().length > 0;
    const buttons = [...document.querySelectorAll('#keypad button')].filter(shown).map((b) => {
      const r = box(b);
      const found = at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      return { ...r, reached: found === b || b.contains(found) };
    });
    const c = box(document.getElementById('screen'));
    const hits = [];
    for (const fx of [0.02, 0.5, 0.98]) {
      for (const fy of [0.02, 0.5, 0.98]) hits.push(at(c.left + fx * c.width, c.top + fy * c.height)?.id ?? null);
    }
    return { canvas: c, buttons, hits, vw: innerWidth, vh: innerHeight,
      header: box(document.querySelector('header')), footer: box(document.querySelector('footer')),
      headerButtons: [...document.querySelectorAll('header button')].map(box),
      rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
      scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight] };
  });
}

const inside = (r, w, h) => r.left >= 0 && r.top >= 0 && r.right <= w + 0.5 && r.bottom <= h + 0.5;
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

test('embedded on a touch screen: the picture takes at least 60 % of a small frame, every key 44 x 44', async () => {
  for (const [w, h] of [[320, 240], [640, 480]]) {
    const context = await live.browser.newContext({ viewport: { width: w + 40, height: h + 80 }, ...TOUCH });
    const page = await context.newPage();
    await page.setContent(`<!doctype html><meta name="viewport" content="width=device-width">
      <body style="margin:0;background:#fff"><p>Plataforma</p><iframe id="lesson" title="Vortana"
      src="${live.server.origin}/?embed=1&test=1&seed=${SEED}" width="${w}" height="${h}" style="border:0"></iframe>`);
    const frame = await (await page.$('#lesson')).contentFrame();
    await frame.waitForFunction(() => window.vortana && window.vortana.polls > 0);
    const t = await layout(frame);
    const where = `${w} x ${h}: ${JSON.stringify(t)}`;
    assert.deepEqual([t.vw, t.vh], [w, h]);
    assert.ok(t.canvas.width * t.canvas.height >= 0.6 * w * h, `the picture is small: ${where}`);
    assert.ok(Math.abs(t.canvas.width * 3 - t.canvas.height * 4) <= 4, `not 4:3: ${where}`);
    assert.deepEqual(t.hits, Array(9).fill('screen'), `something lies over the picture: ${where}`);
    assert.equal(t.buttons.length, 9, 'seven keys, the copy button and the sound switch');
    for (const b of t.buttons) {
      assert.ok(b.width >= 44 && b.height >= 44, `${b.id} is ${b.width} x ${b.height} at ${w} x ${h}`);
      assert.ok(inside(b, w, h) && b.reached && apart(b, t.canvas), `${b.id} is cut or covered: ${where}`);
    }
    // Fewer device pixels than the screen has: smoothed, so that no row or column is dropped.
    assert.equal(t.rendering, t.canvas.width >= 640 && t.canvas.height >= 350 ? 'pixelated' : 'auto', where);
    console.log(`embedded on touch, ${w} x ${h}: picture ${t.canvas.width} x ${t.canvas.height} ` +
      `(${(100 * t.canvas.width * t.canvas.height / (w * h)).toFixed(1)} %), keys ` +
      `${Math.min(...t.buttons.map((b) => b.width))}-${Math.max(...t.buttons.map((b) => b.width))} x ` +
      `${Math.min(...t.buttons.map((b) => b.height))}-${Math.max(...t.buttons.map((b) => b.height))}`);
    for (const key of ['enter', 'right', 'up']) await tap(frame, key);
    await expectScreen(frame, `taps in the ${w} x ${h} frame`, ['enter', 'right', 'up']);
    await context.close();
  }
});

test('400 % zoom: the picture fills the window and the rest scrolls; a phone lying down fits its keypad', async () => {
  // 1280 x 720 at 400 %: a 320 x 180 window of CSS pixels.
  {
    const { context, page } = await open(`?seed=${SEED}`, { width: 320, height: 180 }, { deviceScaleFactor: 4 });
    const t = await layout(page);
    const where = JSON.stringify(t);
    assert.ok(t.canvas.height >= 175 && t.canvas.width <= 320, `the picture does not fill the window: ${where}`);
    assert.ok(t.scroll[0] <= 320, `the page scrolls sideways: ${where}`);
    assert.ok(t.scroll[1] > 180, `the page does not scroll: ${where}`);
    assert.ok(t.canvas.top >= -1 && t.canvas.bottom <= 181, `the page does not open on the picture: ${where}`);
    // Each button of the bar can be scrolled to and pressed.
    for (const id of ['fullscreen', 'shot', 'share', 'sound']) {
      await page.locator('#' + id).scrollIntoViewIfNeeded();
      const hit = await page.evaluate((i) => {
        const r = document.getElementById(i).getBoundingClientRect();
        return document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)?.closest('button')?.id;
      }, id);
      assert.equal(hit, id, `the button ${id} cannot be reached`);
    }
    await context.close();
  }
  for (const viewport of [{ width: 568, height: 320 }, { width: 390, height: 844 }]) {
    const { context, page } = await open(`?seed=${SEED}`, viewport, TOUCH);
    const t = await layout(page);
    const where = `${viewport.width} x ${viewport.height}: ${JSON.stringify(t)}`;
    for (const b of t.buttons) {
      assert.ok(inside(b, t.vw, t.vh) && b.reached, `${b.id} is cut or covered: ${where}`);
      assert.ok(apart(b, t.header) && apart(b, t.footer), `${b.id} runs into the header or the footer: ${where}`);
    }
    for (const b of t.headerButtons) assert.ok(b.width >= 44 && b.height >= 44, `${b.id} is small: ${where}`);
    assert.ok(apart(t.canvas, t.header), `the header covers the picture: ${where}`);
    await context.close();
  }
});

test('"Som": the clicks on and off, remembered, ?som=0 in the address and in the shared link', async () => {
  const { context, page, errors } = await open();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: live.server.origin });
  const counts = () => page.evaluate(() => [window.vortana.tones.length, window.vortana.sounded]);
  await press(page, 'Enter');
  await press(page, 'ArrowUp');
  const [tones0, sounded0] = await counts();
  assert.ok(sounded0 > 0, 'no click was played');

  await page.getByRole('button', { name: 'Som' }).click();
  assert.equal(await page.evaluate(() => document.getElementById('sound').getAttribute('aria-pressed')), 'false');
  assert.equal(await page.evaluate(() => document.getElementById('status').textContent), 'Som desligado');
  await press(page, 'ArrowUp');
  await press(page, 'ArrowUp');
  const [tones1, sounded1] = await counts();
  assert.ok(tones1 > tones0, 'the program asked for no click');
  assert.equal(sounded1, sounded0, 'a click was played with the sound off');
  assert.equal(await page.evaluate(() => document.getElementById('status').textContent), 'A1 = 4',
    'the spoken line stopped');
  await page.getByRole('button', { name: 'Copiar link' }).click();
  await page.waitForFunction(() => document.getElementById('share').textContent === 'Link copiado');
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, `${live.server.origin}/?seed=${SEED}&A=4;5&B=1;5&cor=1&som=0`);

  // The next visit in this browser remembers it; the address says otherwise when it says so.
  for (const [query, on] of [[`?test=1&seed=${SEED}`, 'false'], [`?test=1&seed=${SEED}&som=1`, 'true'],
    [`?test=1&seed=${SEED}&SOM=0`, 'false']]) {
    await page.goto(live.server.origin + '/' + query);
    await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
    assert.deepEqual(await page.evaluate(() => [document.getElementById('sound').getAttribute('aria-pressed'),
      document.getElementById('sound-keypad').getAttribute('aria-pressed')]), [on, on], query);
    await press(page, 'Enter');
    await press(page, 'ArrowDown');
    assert.equal(await page.evaluate(() => window.vortana.sounded > 0), on === 'true', `${query}: clicks`);
  }
  await page.getByRole('button', { name: 'Som' }).click();
  await press(page, 'ArrowDown');
  assert.ok(await page.evaluate(() => window.vortana.sounded > 0), 'switched on again, still silent');
  assert.equal(await page.evaluate(() => localStorage.getItem('vortana.som')), '1');
  assert.deepEqual(errors, []);
  await context.close();
});

test('reduced motion: the title shows its first picture still, and the rest is as usual', async () => {
  const { context, page } = await open(undefined, undefined, { reducedMotion: 'reduce' });
  await page.waitForFunction(() => window.vortana.idle);
  const blits = await page.evaluate(() => window.vortana.blits);
  await page.waitForTimeout(700);
  assert.equal(await page.evaluate(() => window.vortana.blits), blits, 'the title went on painting');
  await expectScreen(page, 'the still title', ['idle:1']);
  await press(page, 'Enter');
  await expectScreen(page, 'the activity screen', ['enter']);
  await context.close();
});

test('addresses: any length, names in any case, control characters escaped, a long value cut', async () => {
  const preset = ['--preset', 'A=3;13 B=1;12 cor=13'];
  for (const query of [`?test=1&pad=${'x'.repeat(2100)}&seed=${SEED}&A=3;13&B=1;12&cor=13`,
    `?TEST=1&Seed=${SEED}&a=3;13&b=1%3B12&COR=13`]) {
    const { context, page } = await open(query);
    await press(page, 'Enter');
    await expectScreen(page, query.slice(0, 40), ['enter'], preset);
    assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true);
    await context.close();
  }
  for (const [value, shown] of [['3%00;13', '3\\x00;13'], ['%E2%80%AE3;13', '\\xe2\\x80\\xae3;13'],
    ['9'.repeat(5000), '9'.repeat(58) + '…']]) {  // 60 characters of the part A=999...
    const { context, page } = await open(`?test=1&seed=${SEED}&A=${value}`, { width: 800, height: 600 });
    const notice = page.locator('#notice');
    await notice.waitFor({ state: 'visible' });
    const look = await notice.evaluate((n) => ({ text: n.textContent, wide: n.scrollWidth > n.clientWidth,
      page: document.scrollingElement.scrollWidth }));
    assert.ok(look.text.includes(`(A=${shown})`), `the notice for A=${value.slice(0, 20)}: ${look.text}`);
    assert.ok(!/[\u0000\u202e]/.test(look.text), 'a control character is shown as is');
    assert.ok(!look.wide && look.page <= 800, `the notice is too wide: ${JSON.stringify(look)}`);
    await context.close();
  }
});

// Every policy violation the page reports, from its first script on.
async function watchPolicy(page) {
  await page.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
}

// Tries what an injected text would: an inline script and an inline event handler.
async function inject(page) {
  await page.evaluate(() => {
    const s = document.createElement('script');
    s.textContent = 'window.injected = "script";';
    document.body.appendChild(s);
    document.body.insertAdjacentHTML('beforeend', '<img alt="" src="data:," onload="window.injected = \'handler\'">');
  });
  await page.waitForTimeout(300);
  return page.evaluate(() => [window.injected ?? null, window.violations.length]);
}

test('content security policy: nothing blocked in normal use, an injected script refused, on the site and in the one file', async () => {
  for (const where of ['site', 'one file']) {
    const context = await live.browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
    const page = await context.newPage();
    await watchPolicy(page);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const query = `?test=1&seed=${SEED}`;
    await page.goto(where === 'site' ? `${live.server.origin}/${query}` : pathToFileURL(oneFile).href + query);
    await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
    const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    assert.match(policy, /script-src (?!.*'unsafe-inline')/, where);
    assert.doesNotMatch(policy, /https?:|\*/, `${where}: the policy allows another origin`);
    // Normal use: keys, a run, the picture saved, the sound switched.
    await press(page, 'Enter');
    await press(page, 'ArrowUp');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
    assert.match(download.suggestedFilename(), /\.png$/);
    await page.getByRole('button', { name: 'Som' }).click();
    await page.keyboard.press('Space');
    await page.waitForTimeout(300);
    assert.deepEqual(await page.evaluate(() => window.violations), [], `${where}: blocked in normal use`);
    const [injected, violations] = await inject(page);
    assert.equal(injected, null, `${where}: the injected ${injected} ran`);
    assert.ok(violations >= 2, `${where}: ${violations} violations reported`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('axe-core: no violation on the page, with the keypad, embedded (also on touch) and in the one file', async () => {
  const cases = [
    ['the page', '?seed=7', {}],
    ['?teclas=1', '?seed=7&teclas=1', {}],
    ['?embed=1', '?seed=7&embed=1', {}],
    ['?embed=1 on touch', '?seed=7&embed=1', TOUCH],
    ['a refused preset', '?seed=7&A=3;30', {}],
  ];
  for (const [what, query, options] of cases) {
    const { context, page } = await open(query, { width: 1024, height: 768 }, options);
    await press(page, 'Enter');
    assert.deepEqual(await axeViolations(page), [], what);
    await context.close();
  }
  const context = await live.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  await page.goto(pathToFileURL(oneFile).href + `?seed=${SEED}`);
  await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  assert.deepEqual(await axeViolations(page), [], 'the one file');
  // The end of the program, with its message and button.
  await page.keyboard.press('Escape');  // ESC on the title ends the program
  await page.waitForFunction(() => window.vortana.finished);
  assert.deepEqual(await axeViolations(page), [], 'the one file, after the end');
  await context.close();
});

test('the touch keypad\'s own "Som" switches the sound as the bar\'s does', async () => {
  const { context, page } = await open(undefined, { width: 390, height: 844 }, TOUCH);
  await tap(page, 'enter');
  await page.locator('#sound-keypad').tap();
  assert.deepEqual(await page.evaluate(() => [Module.muted, document.getElementById('sound').getAttribute('aria-pressed')]),
    [true, 'false']);
  const sounded = await page.evaluate(() => window.vortana.sounded);
  await tap(page, 'up');
  assert.equal(await page.evaluate(() => window.vortana.sounded), sounded);
  assert.ok(await keypadButton(page, 'up').isVisible());
  await context.close();
});
