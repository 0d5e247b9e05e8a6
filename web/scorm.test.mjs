// The exercises in a learning platform: the package that `make web` writes, unpacked, in a frame
// of a small platform page whose API is a real SCORM 1.2 run-time (scorm-again), in chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterKey, launch, siteDir, startServer } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The set of the test's package: member and count tasks from a fixed seed, 60 % to pass.
const SET = 'n=4 tipos=pertence,conte seed=11 nota=60';

const live = { server: null, browser: null, dir: null };
before(async () => {
  const dir = live.dir = mkdtempSync(join(tmpdir(), 'vortana-scorm-'));
  execFileSync('python3', [join(here, 'scorm_package.py'), siteDir, join(dir, 'pacote.zip'), SET]);
  execFileSync('unzip', ['-q', join(dir, 'pacote.zip'), '-d', join(dir, 'pacote')]);
  cpSync(siteDir, join(dir, 'site'), { recursive: true });
  for (const f of readdirSync(join(here, 'test'))) copyFileSync(join(here, 'test', f), join(dir, f));
  copyFileSync(join(here, 'node_modules', 'scorm-again', 'dist', 'scorm12.js'), join(dir, 'scorm12.js'));
  live.server = await startServer(dir);
  live.browser = await launch();
});
after(async () => {
  await live.browser?.close();
  live.server?.stop();
  if (live.dir) rmSync(live.dir, { recursive: true, force: true });
});

// The platform page (or, with `direct`, the content alone) with `query`; resolves once the
// activity runs. Every exercise event the activity sends is kept in its window.exerciseEvents.
async function openPlatform(query, { direct = null, context = null } = {}) {
  const ctx = context ?? await live.browser.newContext({ viewport: { width: 1100, height: 800 } });
  await ctx.addInitScript(() => {
    window.exerciseEvents = [];
    window.addEventListener('vortana-exercise', (e) => window.exerciseEvents.push(e.detail));
  });
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${live.server.origin}/${direct ?? 'plataforma.html?' + query}`);
  const frame = await activityFrame(page);
  return { context: ctx, page, frame, errors };
}

async function activityFrame(page) {
  for (;;) {
    const frame = page.frames().find((f) => /\/(pacote|site)\/index\.html/.test(f.url()));
    if (frame) {
      await frame.waitForFunction(() => window.vortana && window.vortana.polls > 0);
      return frame;
    }
    await page.waitForTimeout(50);
  }
}

function platformLog(page) {
  return page.evaluate(() => window.platformLog);
}

// What the activity set on the platform, element by element (the last value of each).
function values(log) {
  const out = {};
  for (const [call, element, value] of log) if (call === 'LMSSetValue') out[element] = value;
  return out;
}

function calls(log) {
  return log.filter((entry) => entry[0] !== 'LMSSetValue').map((entry) => entry[0]);
}

async function key(frame, name) {
  await afterKey(frame, () => frame.page().keyboard.press(name));
}

function lastExercise(frame) {
  return frame.evaluate(() => window.exerciseEvents.at(-1));
}

// The activity's frame leaves (the pupil goes on in the platform); the platform page stays.
async function leave(page) {
  await page.evaluate(() => new Promise((done) => {
    const frame = document.getElementById('curso');
    frame.addEventListener('load', done, { once: true });
    frame.src = 'about:blank';
  }));
}

const TIMESPAN = /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/;

test('time spans are written as HHHH:MM:SS.SS, rounded to hundredths', async () => {
  const { context, frame } = await openPlatform('', { direct: 'pacote/index.html?test=1' });
  const cases = [
    [0, '0000:00:00.00'], [4, '0000:00:00.00'], [5, '0000:00:00.01'], [1234, '0000:00:01.23'],
    [59999, '0000:01:00.00'], [3723450, '0001:02:03.45'], [-10, '0000:00:00.00'],
    [100 * 3600000, '0100:00:00.00'], [1e13, '9999:59:59.99'],
  ];
  for (const [ms, text] of cases) {
    assert.equal(await frame.evaluate((n) => window.vortanaLms.timespan(n), ms), text, `${ms} ms`);
  }
  await context.close();
});

test('a platform two frames up, or the opener of the window: the session begins at the start and ends with the time when the pupil leaves', async () => {
  const lmsPage = encodeURIComponent('site/index.html?lms=1&test=1');
  for (const query of ['acima=2', `janela=1&conteudo=${lmsPage}`]) {
    const context = await live.browser.newContext({ viewport: { width: 1100, height: 800 } });
    const page = await context.newPage();
    const popup = query.startsWith('janela') ? context.waitForEvent('page') : null;
    await page.goto(`${live.server.origin}/plataforma.html?${query}`);
    const shown = popup ? await popup : page;
    const errors = [];
    shown.on('pageerror', (e) => errors.push(e.message));
    const frame = await activityFrame(shown);
    assert.equal(await frame.evaluate(() => window.vortanaLms.link.mode), 'platform', query);
    assert.equal(await frame.locator('#lms').isVisible(), false, 'no notice');
    if (popup) await shown.close({ runBeforeUnload: true });
    else await leave(page);
    await page.waitForFunction(() => window.platformLog.some((entry) => entry[0] === 'LMSFinish'));
    const log = await platformLog(page);
    assert.deepEqual(calls(log), ['LMSInitialize', 'LMSFinish'], query);
    assert.match(values(log)['cmi.core.session_time'], TIMESPAN, query);
    assert.deepEqual(errors, [], query);
    await context.close();
  }
});

test('a platform that refuses or fails leaves the activity playable, with a notice that the grade is not recorded', async () => {
  for (const mode of ['recusa', 'falha']) {
    const { context, page, frame, errors } = await openPlatform(`modo=${mode}`);
    assert.equal(await frame.evaluate(() => window.vortanaLms.link.mode), 'refused', mode);
    const notice = frame.locator('#lms');
    assert.equal(await notice.isVisible(), true, mode);
    assert.match(await notice.textContent(), /A nota não está sendo registrada/);
    await frame.locator('#screen').click();
    await key(frame, 'Enter');
    await leave(page);
    assert.deepEqual(calls(await platformLog(page)), [`LMSInitialize ${mode === 'recusa' ? 'refused' : 'threw'}`], mode);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('without a platform, and on the plain page without ?lms=1, nothing is looked for and nothing is shown', async () => {
  for (const direct of ['pacote/index.html?test=1', 'plataforma.html?conteudo=' + encodeURIComponent('site/index.html?test=1')]) {
    const { context, page, frame, errors } = await openPlatform('', { direct });
    const link = await frame.evaluate(() => window.vortanaLms.link);
    if (direct.startsWith('pacote')) assert.equal(link.mode, 'none');
    else assert.equal(link, undefined, 'the plain page has no link to a platform');
    assert.equal(await frame.locator('#lms').isVisible().catch(() => false), false, direct);
    if (!direct.startsWith('pacote')) assert.deepEqual(await platformLog(page), []);
    assert.deepEqual(errors, []);
    await context.close();
  }
});
