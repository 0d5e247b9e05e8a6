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

// Plays tasks as `plan` says, one word a task: 'right' (right at the first try), 'hint' (wrong,
// then right after the hint) or 'wrong' (wrong twice, and the answer is shown). Member tasks are
// answered with ← (sim) or → (não), count tasks with ↑/↓ and SPACE; ENTER goes on after each.
async function play(frame, plan) {
  for (const how of plan) {
    const tries = how === 'right' ? [true] : how === 'hint' ? [false, true] : [false, false];
    for (const right of tries) await answer(frame, await lastExercise(frame), right);
    const after = (await lastExercise(frame)).exercise.phase;
    assert.equal(after, how === 'wrong' ? 'answer' : 'right', `the verdict after ${how}`);
    await key(frame, 'Enter');
  }
}

async function answer(frame, detail, right) {
  const exercise = detail.exercise;
  if (exercise.kind === 'member') {
    const [x, y] = exercise.point;
    const t = exercise.target;
    const inside = x > t.A1 && x < t.A2 && y > t.B1 && y < t.B2;
    await key(frame, inside === right ? 'ArrowLeft' : 'ArrowRight');
  } else if (exercise.kind === 'count') {
    const want = right ? exercise.pairs : exercise.pairs + 1;
    for (let c = exercise.count; c !== want; c += want > c ? 1 : -1) {
      await key(frame, want > exercise.count ? 'ArrowUp' : 'ArrowDown');
    }
    await key(frame, 'Space');
  } else {
    throw new Error('the test set has no ' + exercise.kind + ' tasks');
  }
}

// The values of cmi.interactions.N.*, as one object per interaction.
function interactions(log) {
  const out = [];
  for (const [call, element, value] of log) {
    const m = call === 'LMSSetValue' && /^cmi\.interactions\.(\d+)\.(.+)$/.exec(element);
    if (m) (out[Number(m[1])] ??= {})[m[2]] = value;
  }
  return out;
}

async function startSet(frame) {
  await frame.locator('#screen').click();
  await key(frame, 'Enter');  // the title
  assert.equal((await lastExercise(frame)).exercise.phase, 'task');
}

test('a set played right and wrong: the status, the score, one interaction and one commit per task, then LMSFinish', async () => {
  const cases = [
    // plan of the four tasks, the score in percent, the status
    { plan: ['right', 'hint', 'wrong', 'right'], raw: '75', status: 'passed' },
    { plan: ['wrong', 'wrong', 'hint', 'right'], raw: '50', status: 'failed' },
  ];
  for (const { plan, raw, status } of cases) {
    const { context, page, frame, errors } = await openPlatform('');
    await startSet(frame);
    const early = values(await platformLog(page));
    assert.equal(early['cmi.core.lesson_status'], 'incomplete');
    assert.equal(early['cmi.core.exit'], 'suspend');
    await play(frame, plan);
    const result = await lastExercise(frame);
    assert.equal(result.exercise.phase, 'result');
    assert.equal((await frame.locator('#lms').textContent()).includes(`${raw}%`), true);
    await leave(page);
    const log = await platformLog(page);
    const v = values(log);
    assert.equal(v['cmi.core.lesson_status'], status, plan.join());
    assert.deepEqual([v['cmi.core.score.raw'], v['cmi.core.score.min'], v['cmi.core.score.max']], [raw, '0', '100']);
    assert.equal(v['cmi.core.exit'], '', 'a finished set is not to be resumed');
    assert.equal(v['cmi.suspend_data'], '');
    assert.match(v['cmi.core.session_time'], TIMESPAN);
    const tasks = interactions(log);
    assert.equal(tasks.length, 4);
    tasks.forEach((t, i) => {
      const record = result.records[i];
      const kind = { member: 'pertence', count: 'conte' }[record.kind];
      assert.equal(t.id, `tarefa_${i + 1}_${kind}`);
      assert.equal(t.type, { member: 'choice', count: 'numeric' }[record.kind]);
      assert.equal(t.result, plan[i] === 'wrong' ? 'wrong' : 'correct', `task ${i + 1}`);
      assert.match(t.latency, TIMESPAN);
      if (record.kind === 'member') {
        assert.match(t.student_response, /^[sn]$/);
        assert.equal(t.student_response === t['correct_responses.0.pattern'], plan[i] !== 'wrong');
      } else {
        assert.match(t.student_response, /^\d+$/);
        assert.equal(Number(t.student_response) - Number(t['correct_responses.0.pattern']), plan[i] === 'wrong' ? 1 : 0);
      }
    });
    // A commit after each task (the last one with the result), one finish at the end.
    const order = calls(log);
    assert.deepEqual(order, ['LMSInitialize', 'LMSCommit', 'LMSCommit', 'LMSCommit', 'LMSCommit', 'LMSFinish']);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('a pupil who leaves in the middle resumes at the next task, with the same tasks, from the stored suspend_data', async () => {
  const first = await openPlatform('');
  await startSet(first.frame);
  const tasks = [(await lastExercise(first.frame)).exercise];
  await play(first.frame, ['right']);
  tasks.push((await lastExercise(first.frame)).exercise);
  await play(first.frame, ['hint']);
  tasks.push((await lastExercise(first.frame)).exercise);
  await leave(first.page);
  const log = await platformLog(first.page);
  const stored = values(log)['cmi.suspend_data'];
  assert.equal(values(log)['cmi.core.exit'], 'suspend');
  assert.ok(stored.length > 0 && stored.length <= 4096);
  assert.equal(calls(log).at(-1), 'LMSFinish');
  await first.context.close();

  const again = await openPlatform(`retomar=${encodeURIComponent(stored)}`);
  assert.equal(await again.frame.evaluate(() => window.vortanaLms.link.resumed), true);
  await startSet(again.frame);
  const resumed = await lastExercise(again.frame);
  assert.equal(resumed.exercise.number, 3);
  assert.deepEqual(resumed.exercise.target, tasks[2].target, 'the same third task');
  assert.deepEqual(resumed.records.map((r) => r.result), ['first', 'after_hint']);
  await play(again.frame, ['right', 'right']);
  await leave(again.page);
  const v = values(await platformLog(again.page));
  assert.equal(v['cmi.core.score.raw'], '100');
  assert.equal(v['cmi.core.lesson_status'], 'passed');
  // Only the tasks of this session are new interactions.
  assert.deepEqual(interactions(await platformLog(again.page)).map((t) => t.id.split('_')[1]), ['3', '4']);
  assert.deepEqual([...first.errors, ...again.errors], []);
  await again.context.close();
});

test('without a platform the browser keeps the progress, and "Recomeçar" drops it', async () => {
  const context = await live.browser.newContext({ viewport: { width: 1100, height: 800 } });
  const opened = await openPlatform('', { direct: 'pacote/index.html?test=1', context });
  await startSet(opened.frame);
  const firstTask = (await lastExercise(opened.frame)).exercise;
  await play(opened.frame, ['right']);
  const restart = opened.page.getByRole('button', { name: 'Recomeçar' });
  await opened.page.reload();
  const frame = await activityFrame(opened.page);
  assert.equal(await frame.evaluate(() => window.vortanaLms.link.resumed), true);
  assert.equal(await restart.isVisible(), true);
  await startSet(frame);
  assert.equal((await lastExercise(frame)).exercise.number, 2);
  await restart.click();
  const fresh = await activityFrame(opened.page);
  assert.equal(await fresh.evaluate(() => window.vortanaLms.link.resumed), false);
  assert.equal(await restart.isVisible(), false);
  await startSet(fresh);
  const again = (await lastExercise(fresh)).exercise;
  assert.deepEqual([again.number, again.target], [1, firstTask.target]);
  assert.deepEqual(opened.errors, []);
  await context.close();
});

