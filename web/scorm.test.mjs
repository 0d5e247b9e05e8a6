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
  copyFileSync(join(siteDir, '..', 'vortana.html'), join(dir, 'vortana.html'));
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
  // A value the run-time refused (of a wrong type or too long) is a fault too.
  page.on('console', (m) => { if (/refused cmi\./.test(m.text())) errors.push(m.text()); });
  // The package holds only the pupil's page: a file it asks for and lacks is a fault too.
  page.on('response', (r) => { if (r.status() >= 400 && r.url().includes('/pacote/')) errors.push(`${r.status()} ${r.url()}`); });
  await page.goto(`${live.server.origin}/${direct ?? 'plataforma.html?' + query}`);
  const frame = await activityFrame(page);
  return { context: ctx, page, frame, errors };
}

async function activityFrame(page) {
  for (;;) {
    const frame = page.frames().find((f) => /\/((pacote|site)\/index|vortana)\.html/.test(f.url()));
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

// A key, and the platform's calls it led to (they run after the frame that shows the verdict).
async function key(frame, name) {
  await afterKey(frame, () => frame.page().keyboard.press(name));
  await settled(frame);
}

function settled(frame) {
  return frame.waitForFunction(() => !window.vortanaLms.link || window.vortanaLms.link.waiting() === 0);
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
  const oneFile = encodeURIComponent('vortana.html?lms=1&test=1');
  for (const query of ['acima=2', `janela=1&conteudo=${lmsPage}`, `acima=2&conteudo=${oneFile}`]) {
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
    await startSet(frame);
    await play(frame, ['right']);
    assert.equal((await lastExercise(frame)).records.length, 1, 'a task played');
    await leave(page);
    assert.deepEqual(calls(await platformLog(page)), [`LMSInitialize ${mode === 'recusa' ? 'refused' : 'threw'}`], mode);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('without a platform, and on the plain and one-file pages without ?lms=1, nothing is looked for and nothing is shown', async () => {
  const framed = (content) => 'plataforma.html?conteudo=' + encodeURIComponent(content);
  for (const direct of ['pacote/index.html?test=1', framed('site/index.html?test=1'), framed('vortana.html?test=1')]) {
    const { context, page, frame, errors } = await openPlatform('', { direct });
    const link = await frame.evaluate(() => window.vortanaLms && window.vortanaLms.link);
    if (direct.startsWith('pacote')) assert.equal(link.mode, 'none');
    else assert.equal(link, undefined, 'the plain page has no link to a platform');
    // The site's page does not even load the platform's script (the one file carries it).
    const loaded = await frame.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name.split('/').pop()));
    assert.equal(loaded.includes('lms.js'), direct.startsWith('pacote'), `lms.js loaded: ${direct}`);
    assert.equal(await frame.locator('#lms').isVisible().catch(() => false), false, direct);
    if (!direct.startsWith('pacote')) {
      assert.deepEqual(await platformLog(page), [], direct);
      assert.equal(await frame.evaluate(() => location.search), '?test=1', 'the address is left alone');
      assert.equal(await frame.locator('#desafios').isVisible(), true, 'the page\'s own Desafios button');
    }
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
    const t = exercise.target;
    const pairs = Math.max(0, t.A2 - t.A1 - 1) * Math.max(0, t.B2 - t.B1 - 1);
    const want = right ? pairs : pairs + 1;
    for (let c = exercise.count; c !== want; c += want > c ? 1 : -1) {
      await key(frame, want > exercise.count ? 'ArrowUp' : 'ArrowDown');
    }
    await key(frame, 'Space');
  } else {
    throw new Error('the test set has no ' + exercise.kind + ' tasks');
  }
}

// The name an interaction's id gives the test set's kinds of task.
function kindName(kind) {
  return { member: 'pertence', count: 'conte' }[kind];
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

test('a set played right and wrong: the status, the score, one interaction and one commit per task and per hint, then LMSFinish', async () => {
  const cases = [
    // plan of the four tasks, the score in percent, the status
    { plan: ['right', 'hint', 'wrong', 'right'], raw: '75', status: 'passed' },
    { plan: ['wrong', 'wrong', 'hint', 'right'], raw: '50', status: 'failed' },
  ];
  for (const { plan, raw, status } of cases) {
    const { context, page, frame, errors } = await openPlatform('');
    assert.equal(await frame.locator('#desafios').isVisible(), false, 'no way out of the set');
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
    assert.equal(v['cmi.suspend_data'], result.progress, 'the finished set, to show it again in a review');
    assert.match(v['cmi.core.session_time'], TIMESPAN);
    // One interaction per answer: a task answered twice has its first (wrong) answer before it.
    const all = interactions(log);
    const tasks = all.filter((t) => !t.id.endsWith('_1a_resposta'));
    assert.equal(tasks.length, 4);
    assert.deepEqual(all.map((t) => t.id), plan.flatMap((how, i) => {
      const id = `tarefa_${i + 1}_${kindName(result.records[i].kind)}`;
      return how === 'right' ? [id] : [`${id}_1a_resposta`, id];
    }));
    for (const [n, t] of all.entries()) {
      if (!t.id.endsWith('_1a_resposta')) continue;
      const final = all[n + 1];
      assert.equal(t.result, 'wrong', t.id);
      assert.equal(t.type, final.type, t.id);
      assert.equal(t['correct_responses.0.pattern'], final['correct_responses.0.pattern'], t.id);
      assert.notEqual(t.student_response, t['correct_responses.0.pattern'], `${t.id}: the wrong first answer`);
    }
    tasks.forEach((t, i) => {
      const record = result.records[i];
      assert.equal(t.id, `tarefa_${i + 1}_${kindName(record.kind)}`);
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
    // A commit after each task, one after each first wrong answer (the task in progress with
    // its try) and one with the result, one finish at the end.
    const firstWrong = plan.filter((how) => how !== 'right').length;
    assert.deepEqual(calls(log), ['LMSInitialize', ...Array(plan.length + firstWrong + 1).fill('LMSCommit'), 'LMSFinish']);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// The pupil's record that the platform kept from the launch before, and the entry it gave.
function kept(page) {
  return page.evaluate(() => ({ record: window.platformKept, entry: window.platformEntry }));
}

// The ids of the interactions set in this launch, by their number n.
function interactionIds(log) {
  return Object.fromEntries(Object.entries(interactions(log)).map(([n, t]) => [n, t.id]));
}

test('a pupil who leaves in the middle resumes at the next task, with the same tasks, from the stored suspend_data', async () => {
  const { context, page, frame, errors } = await openPlatform('guardar=1');
  assert.equal(await frame.evaluate(() => window.vortanaLms.link.resumed), false);
  await startSet(frame);
  const tasks = [(await lastExercise(frame)).exercise];
  await play(frame, ['right']);
  tasks.push((await lastExercise(frame)).exercise);
  await play(frame, ['hint']);
  tasks.push((await lastExercise(frame)).exercise);
  // The pupil reloads the course page: the activity ends its session, the platform keeps it.
  await page.reload();
  const again = await activityFrame(page);
  const { record, entry } = await kept(page);
  assert.equal(entry, 'resume');
  assert.equal(record['cmi.core.exit'], 'suspend');
  assert.equal(record['cmi.core.lesson_status'], 'incomplete');
  assert.match(record['cmi.core.session_time'], TIMESPAN);
  const stored = record['cmi.suspend_data'];
  assert.ok(stored.length > 0 && stored.length <= 4096);
  assert.match(stored, /seed=11 .*feito=\S+,\S+$/, 'the seed and two tasks done');
  // The second task was answered twice: its first answer has an interaction of its own.
  const second = `tarefa_2_${kindName(tasks[1].kind)}`;
  assert.deepEqual([0, 1, 2].map((n) => record[`cmi.interactions.${n}.id`]), [`tarefa_1_${kindName(tasks[0].kind)}`,
    `${second}_1a_resposta`, second]);

  assert.equal(await again.evaluate(() => window.vortanaLms.link.resumed), true);
  await startSet(again);
  const resumed = await lastExercise(again);
  assert.equal(resumed.exercise.number, 3);
  assert.deepEqual(resumed.exercise.target, tasks[2].target, 'the same third task');
  assert.deepEqual(resumed.records.map((r) => r.result), ['first', 'after_hint']);
  await play(again, ['right', 'right']);
  const done = (await lastExercise(again)).records;
  await leave(page);
  const log = await platformLog(page);
  const v = values(log);
  assert.equal(v['cmi.core.score.raw'], '100');
  assert.equal(v['cmi.core.lesson_status'], 'passed');
  // The tasks of this launch follow the three interactions the platform holds; the first two tasks
  // are not sent again.
  assert.deepEqual(interactionIds(log), { 3: `tarefa_3_${kindName(done[2].kind)}`, 4: `tarefa_4_${kindName(done[3].kind)}` });
  assert.deepEqual(errors, []);
  await context.close();
});

// A wrong first answer cannot be wiped by reloading: the task comes back with its try and its
// hint, from the platform's suspend_data and, without a platform, from the browser.
test('a reload after a wrong first answer gives back the task with its try and its hint', async () => {
  for (const how of ['platform', 'browser']) {
    const opened = how === 'platform' ? await openPlatform('guardar=1')
      : await openPlatform('', { direct: 'pacote/index.html?test=1' });
    await startSet(opened.frame);
    await play(opened.frame, ['right']);
    await answer(opened.frame, await lastExercise(opened.frame), false);
    const left = await lastExercise(opened.frame);
    assert.deepEqual([left.exercise.number, left.exercise.phase, left.exercise.tries], [2, 'hint', 1], how);
    assert.match(left.progress, / aberta=[pc]1:\d+:\d+$/, how);
    await opened.page.reload();
    if (how === 'platform') assert.equal((await kept(opened.page)).record['cmi.suspend_data'], left.progress);
    const again = await activityFrame(opened.page);
    assert.equal(await again.evaluate(() => window.vortanaLms.link.resumed), true, how);
    await again.locator('#screen').click();
    await key(again, 'Enter');  // the title
    const back = await lastExercise(again);
    assert.deepEqual(back.exercise, left.exercise, `${how}: the same task, try and hint`);
    await answer(again, back, true);
    const after = await lastExercise(again);
    assert.deepEqual([after.exercise.phase, after.records.at(-1).result], ['right', 'after_hint'], how);
    assert.deepEqual(opened.errors, [], how);
    await opened.context.close();
  }
});

test('a set left at its last verdict gets its grade at the next launch; a finished set starts a new attempt', async () => {
  const { context, page, frame, errors } = await openPlatform('guardar=1');
  await startSet(frame);
  const first = (await lastExercise(frame)).exercise;
  await play(frame, ['right', 'wrong', 'right']);
  await answer(frame, await lastExercise(frame), true);   // the fourth task's verdict, no ENTER
  assert.equal((await lastExercise(frame)).records.length, 4);
  await page.reload();

  // The second launch: the set is over, so the results come at once and the grade is sent.
  let shown = await activityFrame(page);
  assert.equal((await kept(page)).entry, 'resume');
  await shown.locator('#screen').click();
  await key(shown, 'Enter');
  assert.equal((await lastExercise(shown)).exercise.phase, 'result');
  assert.match(await shown.locator('#lms').textContent(), /75%/);
  let log = await platformLog(page);
  let v = values(log);
  assert.deepEqual([v['cmi.core.score.raw'], v['cmi.core.lesson_status'], v['cmi.core.exit']], ['75', 'passed', '']);
  assert.match(v['cmi.suspend_data'], /feito=(\S+,){3}\S+$/, 'the finished set, to show it again in a review');
  assert.deepEqual(interactionIds(log), {}, 'the four tasks went to the platform in the first launch');
  await page.reload();

  // The third launch: a new attempt from the first task, with the set's tasks again.
  shown = await activityFrame(page);
  const { record, entry } = await kept(page);
  assert.equal(entry, 'ab-initio');
  assert.equal(record['cmi.core.score.raw'], '75');
  assert.equal(await shown.evaluate(() => window.vortanaLms.link.resumed), false);
  await startSet(shown);
  const fresh = (await lastExercise(shown)).exercise;
  assert.deepEqual([fresh.number, fresh.target, (await lastExercise(shown)).records], [1, first.target, []]);
  assert.equal(values(await platformLog(page))['cmi.core.lesson_status'], 'incomplete');
  assert.deepEqual(errors, []);
  await context.close();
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
  assert.equal(await frame.locator('#lms span').textContent(), 'O conjunto continua de onde você parou.');
  await startSet(frame);
  assert.equal((await lastExercise(frame)).exercise.number, 2);
  await restart.click();
  const fresh = await activityFrame(opened.page);
  assert.equal(await fresh.evaluate(() => window.vortanaLms.link.resumed), false);
  assert.equal(await restart.isVisible(), false);
  assert.equal(await fresh.locator('#lms').isVisible(), false);
  await startSet(fresh);
  const again = (await lastExercise(fresh)).exercise;
  assert.deepEqual([again.number, again.target], [1, firstTask.target]);
  // A finished set keeps nothing: the next visit starts it afresh.
  await play(fresh, ['right', 'wrong', 'hint', 'right']);
  assert.equal((await lastExercise(fresh)).exercise.phase, 'result');
  await opened.page.reload();
  const after = await activityFrame(opened.page);
  assert.equal(await after.evaluate(() => window.vortanaLms.link.resumed), false);
  assert.equal(await restart.isVisible(), false);
  await startSet(after);
  assert.equal((await lastExercise(after)).exercise.number, 1);
  assert.deepEqual(opened.errors, []);
  await context.close();
});

test('every kind of task gives interaction values that the run-time takes', async () => {
  const { context, frame } = await openPlatform('');
  // Records as the program sends them: a panel's intervals, a yes or no, a count; long latencies.
  const records = [
    { kind: 'build', response: '(2;7)x(3;9)', correct: '(2;7)x(3;9)', result: 'first', latency_ms: 5200 },
    { kind: 'find', response: '(0;26)x(0;18)', correct: '(1;5)x(1;5)', result: 'wrong', latency_ms: 61000 },
    { kind: 'choose', response: '(3;13)x(1;12)', correct: '(3;13)x(1;12)', result: 'after_hint', latency_ms: 7 },
    { kind: 'member', response: 'sim', correct: 'nao', result: 'wrong', latency_ms: 800 },
    { kind: 'count', response: '425', correct: '425', result: 'after_hint', latency_ms: 3 * 3600000 },
  ];
  const taken = await frame.evaluate((all) => all.flatMap((record, i) =>
    window.vortanaLms.interaction(record, i).map(([element, value]) => {
      const name = `cmi.interactions.${i}.${element}`;
      return [name, value, window.parent.API.LMSSetValue(name, value), window.parent.API.LMSGetLastError()];
    })), records);
  for (const [name, value, answer, code] of taken) {
    assert.deepEqual([answer, code], ['true', '0'], `${name} = ${value}`);
    assert.ok(value.length <= 255, name);
  }
  // The run-time does not check the formats of each type; SCORM 1.2's are these.
  const byTask = records.map((_, i) => Object.fromEntries(taken.filter(([name]) => name.startsWith(`cmi.interactions.${i}.`))
    .map(([name, value]) => [name.split('.').slice(3).join('.'), value])));
  assert.deepEqual(byTask.map((t) => t.type), ['performance', 'performance', 'performance', 'choice', 'numeric']);
  const formats = { choice: /^[0-9a-z]$/, numeric: /^\d+(\.\d+)?$/, performance: /^[\x20-\x7e]+$/ };
  for (const t of byTask) {
    assert.match(t.student_response, formats[t.type], t.id);
    assert.match(t['correct_responses.0.pattern'], formats[t.type], t.id);
  }
  await context.close();
});

