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


// The page's own warnings about a platform's answers are no faults of the run-time.
function runTimeErrors(errors) {
  return errors.filter((e) => !e.startsWith('vortana:'));
}

test('a platform that refuses or throws on LMSSetValue, or refuses the commit: the grade is not said to be registered, the result stays in the browser and goes at the next opening', async () => {
  for (const how of ['recusa', 'falha', 'commit']) {
    const context = await live.browser.newContext({ viewport: { width: 1100, height: 800 } });
    const { page, frame, errors } = await openPlatform(`valores=${how}`, { context });
    await startSet(frame);
    await play(frame, ['right', 'hint', 'wrong', 'right']);
    const result = await lastExercise(frame);
    assert.equal(result.exercise.phase, 'result');
    const said = await frame.locator('#lms span').textContent();
    assert.doesNotMatch(said, /registrada no ambiente/, how);
    assert.match(said, /^A nota de 75% \(aprovado\) não foi registrada: o ambiente de aprendizagem não a aceitou\. O resultado fica guardado neste navegador/, how);
    assert.equal(await frame.evaluate(() => window.vortanaLms.link.registered), false, how);
    assert.equal(await keptInBrowser(frame), result.progress, how);
    // The next opening, with a platform that takes the values: the kept result is sent.
    await page.goto(`${live.server.origin}/plataforma.html`);
    const again = await activityFrame(page);
    assert.equal(await again.evaluate(() => window.vortanaLms.link.from), 'browser', how);
    await again.locator('#screen').click();
    await key(again, 'Enter');
    assert.equal((await lastExercise(again)).exercise.phase, 'result', how);
    assert.equal(await again.locator('#lms span').textContent(), 'Nota registrada no ambiente de aprendizagem: 75% (aprovado).');
    const sent = values(await platformLog(page));
    assert.deepEqual([sent['cmi.core.score.raw'], sent['cmi.core.lesson_status']], ['75', 'passed'], how);
    assert.equal(interactions(await platformLog(page)).filter((t) => !t.id.endsWith('_1a_resposta')).length, 4, 'every task');
    assert.equal(await keptInBrowser(again), null, 'nothing kept');
    assert.deepEqual(runTimeErrors(errors), []);
    await context.close();
  }
});

// The progress this browser keeps for the package's set, if any.
function keptInBrowser(frame) {
  return frame.evaluate(() => {
    const key = Object.keys(localStorage).find((k) => k.startsWith('vortana-desafios:'));
    return key === undefined ? null : localStorage.getItem(key);
  });
}

test('a progress on the platform that the page cannot read: the package\'s set is played from its first task, the pupil is told, and the progress is kept until a task is done', async () => {
  const set = 'n=4 tipos=pertence,conte seed=11 nota=60';
  const cases = [
    // suspend_data (or how the platform reads), and what the notice names
    [`${set} feito=zz`, /a parte feito=zz/],
    [`${set} feito=cp1:10:3,cp1:10:3,cp1:10:3,cp1:10:3,cp1:10:3`, /a parte feito=/],
    [`${set} seed=11 feito=cp1:10:3`, /uma parte ilegível ou repetida/],
    [`${set} feito=cp1:10:3\u0007`, /caracteres que não são de um progresso/],
    [`${set} feito=cp1:10:3`.padEnd(4097, ' '), /mais de 4096 caracteres/],
    ['leitura=falha', /o ambiente não o entregou/],
    ['leitura=estranha', /o ambiente não o entregou/],
  ];
  for (const [given, named] of cases) {
    const query = given.startsWith('leitura=') ? given : `suspenso=${encodeURIComponent(given)}`;
    const { context, page, frame, errors } = await openPlatform(query);
    const said = await frame.locator('#lms span').textContent();
    assert.match(said, /^O progresso guardado no ambiente de aprendizagem não pôde ser lido \(/, given.slice(0, 60));
    assert.match(said, named, given.slice(0, 60));
    assert.match(said, /só é substituído quando você terminar uma tarefa\.$/);
    await startSet(frame);
    const first = await lastExercise(frame);
    assert.deepEqual([first.exercise.number, first.set.n, first.set.pass, first.set.seed], [1, 4, 60, 11], 'the package\'s set');
    assert.equal('cmi.suspend_data' in values(await platformLog(page)), false, 'nothing replaced before a task is done');
    await play(frame, ['right']);
    assert.equal(values(await platformLog(page))['cmi.suspend_data'], (await lastExercise(frame)).progress);
    assert.deepEqual(runTimeErrors(errors), []);
    await context.close();
  }
});

test('a platform whose every call takes 2 s: the verdict is on the screen within a frame of the key, the calls follow, each value sent once', async () => {
  const { context, page, frame, errors } = await openPlatform('lento=2000');
  await startSet(frame);
  // The frames the page shows, the paints of the program and the key, on one clock.
  await frame.evaluate(() => {
    const marks = window.marks = [];
    const stamp = () => performance.timeOrigin + performance.now();
    (function tick() { marks.push(['frame', stamp()]); requestAnimationFrame(tick); })();
    const present = window.Module.vt.present;
    window.Module.vt.present = function () { marks.push(['paint', stamp()]); return present.apply(this, arguments); };
    window.addEventListener('keydown', () => marks.push(['key', stamp()]), true);
  });
  const before = (await platformLog(page)).length;
  await answer(frame, await lastExercise(frame), true);
  const marks = await frame.evaluate(() => window.marks);
  const pressed = marks.find((m) => m[0] === 'key')[1];
  const painted = marks.find((m) => m[0] === 'paint' && m[1] >= pressed)[1];
  const framesBetween = marks.filter((m) => m[0] === 'frame' && m[1] > pressed && m[1] < painted).length;
  assert.ok(framesBetween <= 1, `${framesBetween} frames between the key and the verdict's paint`);
  assert.equal((await lastExercise(frame)).exercise.phase, 'right');
  const started = (await platformLog(page)).slice(before).filter((e) => e[0] === 'call');
  assert.ok(started.length > 0 && started[0][3] > painted, 'no platform call before the verdict is painted');
  await settled(frame);
  const all = (await platformLog(page)).filter((e) => e[0] === 'LMSSetValue');
  const seen = new Set();
  for (const [, element, value] of all) {
    assert.equal(seen.has(element + '=' + value), false, `${element} = ${value} sent twice`);
    seen.add(element + '=' + value);
  }
  assert.equal(all.filter((e) => e[1] === 'cmi.core.lesson_status').length, 1, 'the status once');
  assert.deepEqual(runTimeErrors(errors), []);
  await context.close();
});

test('as a course platform\'s server keeps attempts by default: right, wrong, resume, a finished attempt opened again for review (the grade unchanged), a new attempt; no value refused', async () => {
  const context = await live.browser.newContext({ viewport: { width: 1100, height: 800 } });
  const launch = async (query) => {
    const opened = await openPlatform(`servidor=1${query}`, { context });
    const { attempts, entry } = await opened.page.evaluate(() => ({ attempts: window.platformAttempts,
      entry: window.platformLaunch }));
    return { ...opened, attempts, entry };
  };
  // The first attempt: the pupil leaves at the title (the platform would count an attempt still
  // "not attempted" as completed), comes back, plays two tasks and leaves.
  let s = await launch('');
  assert.deepEqual(s.entry, { 'cmi.core.lesson_mode': 'normal', 'cmi.core.credit': 'credit', 'cmi.core.entry': 'ab-initio' });
  await leave(s.page);
  s = await launch('');
  assert.deepEqual([s.entry['cmi.core.lesson_mode'], s.entry['cmi.core.entry'], s.attempts.length], ['normal', 'resume', 1],
    'an attempt left at the title is no finished attempt');
  await startSet(s.frame);
  await play(s.frame, ['right', 'hint']);
  await leave(s.page);
  assert.deepEqual(s.errors, [], 'no value refused');
  // It resumes at the third task, and ends with 75 %.
  s = await launch('');
  assert.equal(s.entry['cmi.core.entry'], 'resume');
  await startSet(s.frame);
  assert.equal((await lastExercise(s.frame)).exercise.number, 3);
  await play(s.frame, ['right', 'wrong']);
  assert.match(await s.frame.locator('#lms span').textContent(), /^Nota registrada no ambiente de aprendizagem: 75% \(aprovado\)\.$/);
  await leave(s.page);
  assert.deepEqual(s.errors, [], 'no value refused');
  // Opened again: a review of the finished attempt, its results on the screen, nothing written.
  s = await launch('');
  assert.deepEqual([s.entry['cmi.core.lesson_mode'], s.entry['cmi.core.credit'], s.entry['cmi.core.entry']],
    ['review', 'no-credit', '']);
  assert.match(await s.frame.locator('#lms span').textContent(), /^Revisão de uma tentativa concluída: a nota registrada não muda/);
  await s.frame.locator('#screen').click();
  await key(s.frame, 'Enter');
  const review = await lastExercise(s.frame);
  assert.equal(review.exercise.phase, 'result');
  assert.deepEqual(review.records.map((r) => r.result), ['first', 'after_hint', 'first', 'wrong']);
  await key(s.frame, 'Enter');   // a new set, played as practice
  await play(s.frame, ['wrong', 'wrong', 'wrong', 'wrong']);
  await leave(s.page);
  assert.deepEqual(calls(await platformLog(s.page)), ['LMSInitialize', 'LMSFinish'], 'nothing set, nothing committed');
  let attempts = await s.page.evaluate(() => JSON.parse(localStorage.getItem('plataforma-tentativas')));
  assert.equal(attempts.length, 1);
  assert.deepEqual([attempts[0]['cmi.core.score.raw'], attempts[0]['cmi.core.lesson_status']], ['75', 'passed']);
  // With "force a new attempt": a second attempt from the first task, graded on its own.
  s = await launch('&nova=1');
  assert.equal(s.attempts.length, 2);
  assert.equal(s.entry['cmi.core.entry'], 'ab-initio');
  await startSet(s.frame);
  assert.deepEqual([(await lastExercise(s.frame)).exercise.number, (await lastExercise(s.frame)).records], [1, []]);
  await play(s.frame, ['wrong', 'wrong', 'hint', 'right']);
  await leave(s.page);
  attempts = await s.page.evaluate(() => JSON.parse(localStorage.getItem('plataforma-tentativas')));
  assert.deepEqual(attempts.map((a) => [a['cmi.core.score.raw'], a['cmi.core.lesson_status']]), [['75', 'passed'], ['50', 'failed']]);
  assert.deepEqual(s.errors, [], 'no value refused');
  await context.close();
});

test('a look without a grade (browse, or credit "no-credit") plays as practice and writes nothing', async () => {
  for (const start of [{ 'cmi.core.lesson_mode': 'browse' }, { 'cmi.core.credit': 'no-credit' }]) {
    const { context, page, frame, errors } = await openPlatform(`inicio=${encodeURIComponent(JSON.stringify(start))}`);
    assert.match(await frame.locator('#lms span').textContent(), /^Modo de treino, sem nota: nada do que você fizer agora é enviado/);
    await startSet(frame);
    await play(frame, ['right', 'hint', 'wrong', 'right']);
    assert.equal((await lastExercise(frame)).exercise.phase, 'result');
    await leave(page);
    assert.deepEqual(calls(await platformLog(page)), ['LMSInitialize', 'LMSFinish'], JSON.stringify(start));
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('in a frame sandboxed with scripts and its own origin only: the set reports through the frame\'s window.API, F12 and "Copiar link" say what they cannot do, nothing is thrown', async () => {
  const context = await live.browser.newContext({ viewport: { width: 1100, height: 800 } });
  await context.addInitScript(() => {
    if (window.frameElement && window.frameElement.id === 'app') window.API = window.parent.sandboxApi;
  });
  const { page, frame, errors } = await openPlatform('', { direct: 'caixa.html', context });
  const dialogs = [];
  const downloads = [];
  page.on('dialog', (d) => { dialogs.push(d.message()); d.dismiss(); });
  page.on('download', (d) => downloads.push(d.suggestedFilename()));
  assert.equal(await frame.evaluate(() => window.vortanaLms.link.mode), 'platform');
  await startSet(frame);
  await play(frame, ['right', 'hint', 'wrong', 'right']);
  assert.match(await frame.locator('#lms span').textContent(), /^Nota registrada no ambiente de aprendizagem: 75%/);
  const v = values(await page.evaluate(() => window.platformLog));
  assert.deepEqual([v['cmi.core.score.raw'], v['cmi.core.lesson_status']], ['75', 'passed']);
  await frame.page().keyboard.press('F12');
  const notice = frame.locator('#notice');
  await notice.waitFor({ state: 'visible' });
  assert.match(await notice.textContent(), /Este ambiente não deixa a página baixar arquivos: a captura da tela \(F12\) não foi salva\./);
  await frame.locator('#share').click();
  await frame.waitForFunction(() => /Link copiado/.test(document.getElementById('share').textContent) ||
    document.querySelector('#notice input') !== null);
  const shown = await frame.evaluate(() => ({ button: document.getElementById('share').textContent,
    field: document.querySelector('#notice input')?.value ?? null, notice: document.getElementById('notice').textContent }));
  if (shown.field !== null) {
    assert.match(shown.notice, /Este navegador não deixou copiar o link; selecione-o e copie/);
  } else {
    assert.equal(shown.button, 'Link copiado');
  }
  // Where no way of copying works, the link stays on the page, selected, and no dialog opens.
  await frame.evaluate(() => {
    Object.defineProperty(navigator, 'clipboard', { value: undefined });
    document.execCommand = () => false;
  });
  await frame.locator('#share').click();
  const field = frame.locator('#notice input');
  await field.waitFor();
  assert.match(await notice.textContent(), /Este navegador não deixou copiar o link; selecione-o e copie/);
  assert.match(await field.inputValue(), /\/pacote\/index\.html\?/);
  assert.equal(await frame.evaluate(() => document.activeElement === document.querySelector('#notice input')), true);
  assert.deepEqual([dialogs, downloads, errors], [[], [], []]);
  await context.close();
});

test('without a platform, a progress this browser kept that cannot be read: the set starts at its first task, and the pupil is told', async () => {
  const set = 'n=4 tipos=pertence,conte seed=11 nota=60';
  for (const [kept, named] of [[`${set} feito=zz`, /\(a parte feito=zz\)/], ['x'.repeat(4097), /\(mais de 4096 caracteres\)/]]) {
    const context = await live.browser.newContext({ viewport: { width: 1100, height: 800 } });
    const opened = await openPlatform('', { direct: 'pacote/index.html?test=1', context });
    await opened.frame.evaluate((text) => {
      const key = Object.keys(localStorage).find((k) => k.startsWith('vortana-desafios:')) ??
        'vortana-desafios:' + new URLSearchParams(document.querySelector('meta[name="vortana-pacote"]').content);
      localStorage.setItem(key, text);
    }, kept);
    await opened.page.reload();
    const frame = await activityFrame(opened.page);
    const said = await frame.locator('#lms span').textContent();
    assert.match(said, /^O progresso guardado neste navegador não pôde ser lido /, kept.slice(0, 40));
    assert.match(said, named);
    await startSet(frame);
    assert.equal((await lastExercise(frame)).exercise.number, 1);
    assert.deepEqual(opened.errors, []);
    await context.close();
  }
});

test('a platform that puts its API on the frame only once the page has loaded gets the set from its start', async () => {
  const { context, page, frame, errors } = await openPlatform('', { direct: 'caixa.html?tarde=1' });
  await page.waitForFunction(() => document.getElementById('app').contentWindow.API !== undefined);
  assert.equal(await frame.evaluate(() => window.vortanaLms.link.mode), 'none', 'not there at the start');
  await startSet(frame);
  assert.equal(await frame.evaluate(() => window.vortanaLms.link.mode), 'platform');
  await play(frame, ['right', 'hint', 'wrong', 'right']);
  assert.match(await frame.locator('#lms span').textContent(), /^Nota registrada no ambiente de aprendizagem: 75%/);
  const log = await page.evaluate(() => window.platformLog);
  assert.deepEqual(interactions(log).map((t) => t.id.replace(/_[a-z]+(_1a_resposta)?$/, '$1')),
    ['tarefa_1', 'tarefa_2_1a_resposta', 'tarefa_2', 'tarefa_3_1a_resposta', 'tarefa_3', 'tarefa_4']);
  assert.deepEqual([values(log)['cmi.core.score.raw'], values(log)['cmi.core.lesson_status']], ['75', 'passed']);
  assert.deepEqual(errors, []);
  await context.close();
});
