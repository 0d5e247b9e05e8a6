// Lessons on the web page: the start values from the address (?A=3;13&B=1;12&cor=13), a refused
// preset, and the "Copiar link" button, compared pixel for pixel with the native headless program.
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node --test web/lessons.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  differences, endHeldRun, heldRunTokens, nativeRun, openPage, press, readCanvas, startHeldRun, serveForTests,
  tap, tokenFor,
} from './harness.mjs';

const SEED = 7;

// The page's server and the browser, started before the tests and stopped after them.
const live = serveForTests();

// A page on `query`, the keys sent to it so far, and the native options it is compared under.
async function session(query, options = [], viewport = undefined, context = {}) {
  const opened = await openPage(live.browser, live.server.origin, query, viewport, context);
  const s = {
    ...opened,
    tokens: [],
    async press(...keys) {
      for (const key of keys) {
        await press(opened.page, key);
        s.tokens.push(tokenFor(key));
      }
    },
    async expectScreen(what, tokens = s.tokens) {
      const diff = differences(await readCanvas(opened.page), nativeRun(tokens, SEED, options).indexes);
      assert.equal(diff, '', `${what}: the page differs from "vortana --headless ${options.join(' ')} --keys '${tokens.join(' ')}'": ${diff}`);
    },
  };
  return s;
}

test('the address sets the start values of every fresh activity screen, as --preset does', async () => {
  const s = await session(`?test=1&seed=${SEED}&A=3;13&B=1;12&cor=13`, ['--preset', 'A=3;13 B=1;12 cor=13']);
  await s.press('Enter');
  await s.expectScreen('first activity screen');
  assert.equal(await s.page.evaluate(() => window.vortana.preset), 'A=3;13 B=1;12 cor=13');
  await s.press('ArrowUp', 'ArrowRight', 'ArrowDown');
  const polls = await startHeldRun(s.page, 300);
  await s.expectScreen('a run of the edited values', [...s.tokens, ...heldRunTokens(polls, false)]);
  await endHeldRun(s.page);
  s.tokens.push(...heldRunTokens(polls, true));
  await s.expectScreen('after the run: the edited values stay');
  await s.press('Escape', 'Enter');
  await s.expectScreen('fresh activity screen after the exit screen');
  assert.ok(!(await s.page.locator('#notice').isVisible()));
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('each part is optional, and an escaped ; is read too', async () => {
  for (const [query, preset] of [['B=0;18', 'B=0;18'], ['cor=15&A=2%3B9', 'cor=15 A=2;9'], ['A=9;2', 'A=9;2']]) {
    const s = await session(`?test=1&seed=${SEED}&${query}`, ['--preset', preset]);
    await s.press('Enter');
    await s.expectScreen(`?${query}`);
    await s.context.close();
  }
});

test('a preset that cannot be read: a short message, and the usual values', async () => {
  for (const [query, part] of [['A=3;30', 'A=3;30'], ['B=1;2&cor=0', 'cor=0'], ['A=1-5', 'A=1-5']]) {
    const s = await session(`?test=1&seed=${SEED}&${query}`);
    const notice = s.page.locator('#notice');
    await notice.waitFor({ state: 'visible' });
    const text = await notice.innerText();
    assert.ok(text.includes(part) && /valores de sempre/.test(text), `the message for ?${query}: ${text}`);
    assert.equal(await s.page.evaluate(() => window.vortana.presetRefused), part);
    await s.press('Enter');
    await s.expectScreen(`the usual values after ?${query}`);
    assert.deepEqual(s.errors, []);
    await s.context.close();
  }
});

test('"Copiar link" copies the address with the panel\'s values, and that link opens on them', async () => {
  const s = await session(`?test=1&seed=${SEED}&speed=0&cor=2`);
  await s.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: live.server.origin });
  await s.press('Enter', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowUp');
  const button = s.page.getByRole('button', { name: 'Copiar link' });
  await button.click();
  await s.page.waitForFunction(() => document.getElementById('share').textContent === 'Link copiado');
  const link = await s.page.evaluate(() => navigator.clipboard.readText());
  // The test hook stays out of a shared link: it would lift the speed limit.
  assert.equal(link, `${live.server.origin}/?seed=${SEED}&speed=0&A=1;7&B=1;6&cor=2`);
  await s.page.waitForFunction(() => document.getElementById('share').textContent === 'Copiar link', null,
    { timeout: 5000 });
  // The keys still reach the program after the click.
  await s.press('ArrowDown');
  await s.context.close();

  const shared = await session(link.slice(live.server.origin.length + 1), ['--preset', 'A=1;7 B=1;6 cor=2']);
  await shared.press('Enter');
  await shared.expectScreen('the shared link');
  await shared.context.close();
});

test('on a touch screen the keypad\'s row has "Copiar link" too', async () => {
  const s = await session(`?test=1&seed=${SEED}`, [], { width: 390, height: 844 }, { hasTouch: true, isMobile: true });
  await s.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: live.server.origin });
  for (const key of ['enter', 'left', 'down', 'right', 'up']) await tap(s.page, key);
  const button = s.page.locator('#share-keypad');
  assert.equal(await button.innerText(), 'Copiar link');
  const box = await button.boundingBox();
  assert.ok(box.width >= 48 && box.height >= 48, `the button is ${box.width} x ${box.height}`);
  await button.tap();
  await s.page.waitForFunction(() => document.getElementById('share-keypad').textContent === 'Link copiado');
  assert.equal(await s.page.evaluate(() => navigator.clipboard.readText()),
    `${live.server.origin}/?seed=${SEED}&A=2;5&B=1;5&cor=15`);
  // The picture is still what the taps made of it.
  await s.expectScreen('after the copy', ['enter', 'left', 'down', 'right', 'up']);
  assert.deepEqual(s.errors, []);
  await s.context.close();
});
