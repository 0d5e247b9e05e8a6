// Sets of exercises on the page: played by keys and by taps on a phone to the pixels of the native
// headless program with the same seed and keys, the test hook's state report, the exercise events,
// the spoken line, a set taken up from its progress, the link to share, and no accessibility
// violation (axe-core).
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node --test web/desafios.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import {
  axeViolations, differences, endHeldRun, heldRunTokens, keypadButton, nativeBinary, nativeRun, openPage, press, readCanvas,
  serveForTests, startHeldRun, tap,
} from './harness.mjs';

const PLAYER = fileURLToPath(new URL('../tests/desafios_play.py', import.meta.url));  // the native tests' answers

const live = serveForTests();

const SEED = 42;
const SET = 'n=3 tipos=monte,pertence,conte';
const QUERY = `?test=1&desafios=1&n=3&tipos=monte,pertence,conte&seed=${SEED}`;
const TOUCH = { hasTouch: true, isMobile: true };
const CYCLE = [1, 2, 3, 4, 6];  // the panel fields from left to right

// The keys (script names) that give the open task of `report` its right answer, or a wrong one;
// for the panel's kinds, the keys before the rain, which the caller starts and ends.
function answerKeys(report, right) {
  const e = report.exercise;
  const t = e.target;
  if (e.kind === 'member') {
    const [x, y] = e.point;
    const inside = t.A1 < x && x < t.A2 && t.B1 < y && y < t.B2;
    return [inside === right ? 'left' : 'right'];
  }
  if (e.kind === 'choose' && right) {
    // One pair of intervals with the asked count: a columns by b rows, b the largest factor up to 6.
    const rows = Math.max(...[1, 2, 3, 4, 5, 6].filter((f) => f * f <= e.pairs && e.pairs % f === 0));
    return panelKeys(report, [0, e.pairs / rows + 1, 0, rows + 1]);
  }
  if (e.kind === 'choose') return panelKeys(report, [0, 1, 0, 1]);  // no pairs at all
  if (e.kind === 'count') {
    const goal = Math.max(0, t.A2 - t.A1 - 1) * Math.max(0, t.B2 - t.B1 - 1) + (right ? 0 : 1);
    // The field starts empty: down shows 0, up 1.
    if (e.count === null) return [...(goal === 0 ? ['down'] : Array(goal).fill('up')), 'space'];
    const d = goal - e.count;
    return [...Array(Math.abs(d)).fill(d > 0 ? 'up' : 'down'), 'space'];
  }
  return panelKeys(report, right ? [t.A1, t.A2, t.B1, t.B2] : [t.B1, t.B2, t.A1, t.A2]);  // wrong: A and B swapped
}

// The keys that set the panel's A1, A2, B1 and B2 to `want`, ending on B2.
function panelKeys(report, want) {
  const keys = Array(CYCLE.indexOf(report.SelectedField)).fill('left');
  const have = [report.A1, report.A2, report.B1, report.B2];
  want.forEach((goal, i) => {
    keys.push(...Array(Math.abs(goal - have[i])).fill(goal > have[i] ? 'up' : 'down'));
    if (i < 3) keys.push('right');
  });
  return keys;
}

const KEY = { enter: 'Enter', esc: 'Escape', space: 'Space', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft',
  right: 'ArrowRight' };

// A page with the keys it has been sent, by the keyboard or by taps on the keypad.
class SetSession {
  constructor(opened, byTaps, set) {
    Object.assign(this, opened);
    this.byTaps = byTaps;
    this.set = set;
    this.tokens = [];
  }

  async send(...names) {
    for (const name of names) {
      if (this.byTaps) await tap(this.page, name);
      else await press(this.page, KEY[name]);
      this.tokens.push(name);
    }
  }

  report() {
    return this.page.evaluate(() => window.vortana.state());
  }

  // One answer to the open task; the panel's kinds are looked at first, a rain on the answer
  // for 200 polls that its ENTER ends, and then ENTER checks the answer.
  async answer(right) {
    const report = await this.report();
    const keys = answerKeys(report, right);
    await this.send(...keys);
    if (['build', 'find', 'choose'].includes(report.exercise.kind)) {
      const start = () => (this.byTaps ? keypadButton(this.page, 'space').tap() : this.page.keyboard.press('Space'));
      const end = () => (this.byTaps ? keypadButton(this.page, 'enter').tap() : this.page.keyboard.press('Enter'));
      const polls = await startHeldRun(this.page, 200, start);
      await endHeldRun(this.page, end);
      this.tokens.push(...heldRunTokens(polls, true));
      await this.send('enter');
      // The page's next key comes polls later; natively an arrow right after the ENTER that ends
      // the panel's polling would be dropped, as on the activity screen.
      this.tokens.push('idle:1');
    }
  }

  async expectScreen(what) {
    const native = nativeRun(this.tokens, SEED, ['--desafios', this.set]);
    const diff = differences(await readCanvas(this.page), native.indexes);
    assert.equal(diff, '', `${what}: the page differs from the native run of '${this.tokens.join(' ')}': ${diff}`);
    const report = await this.report();
    assert.deepEqual(report.exercise, native.state.exercise, `${what}: the exercise object`);
    return report;
  }

  said() {
    return this.page.evaluate(() => document.getElementById('status').textContent);
  }
}

async function open(query = QUERY, viewport = undefined, options = {}, byTaps = false, set = SET) {
  const opened = await openPage(live.browser, live.server.origin, query, viewport, options);
  await opened.page.evaluate(() => {
    window.exerciseEvents = [];
    window.addEventListener('vortana-exercise', (e) => window.exerciseEvents.push(e.detail));
  });
  return new SetSession(opened, byTaps, set);
}

// A whole set (pertence, conte, monte from seed 42): the yes/no task wrong at its one try, the
// count wrong then right, the intervals wrong twice.
async function playSet(s, name) {
  await s.send('enter');
  let report = await s.expectScreen(`${name}: the first task`);
  assert.equal(report.exercise.phase, 'task');
  assert.equal(report.exercise.kind, 'member');
  await s.answer(false);
  report = await s.expectScreen(`${name}: a wrong yes or no, its verdict at once`);
  assert.equal(report.exercise.phase, 'answer');
  await s.send('enter');
  await s.answer(false);
  report = await s.expectScreen(`${name}: a hint`);
  assert.equal(report.exercise.phase, 'hint');
  await s.answer(true);
  report = await s.expectScreen(`${name}: right after the hint`);
  assert.equal(report.exercise.phase, 'right');
  await s.send('enter');
  await s.answer(false);
  await s.answer(false);
  report = await s.expectScreen(`${name}: the right answer shown`);
  assert.equal(report.exercise.phase, 'answer');
  await s.send('enter');
  report = await s.expectScreen(`${name}: the results`);
  assert.deepEqual(report.exercise.score, { first: 0, after_hint: 1, wrong: 2 });
  assert.equal(report.exercise.grade, 17);  // half a task of three
}

test('a set played by keys gives the native pixels and report at every step', async () => {
  const s = await open();
  await playSet(s, 'keys');
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('a set played by taps on a phone gives the native pixels', async () => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    const s = await open(QUERY, viewport, TOUCH, true);
    await playSet(s, `taps, ${viewport.width} x ${viewport.height}`);
    assert.deepEqual(s.errors, []);
    await s.context.close();
  }
});

test('descubra and escolha by taps on a phone give the native pixels: the region drawn, a hint, the results', async () => {
  const set = 'n=2 tipos=descubra,escolha';
  const s = await open(`?test=1&desafios=1&n=2&tipos=descubra,escolha&seed=${SEED}`, { width: 390, height: 844 }, TOUCH,
    true, set);
  const kinds = [];
  await s.send('enter');
  for (let task = 1; task <= 2; task++) {
    const { kind } = (await s.expectScreen(`task ${task}`)).exercise;
    kinds.push(kind);
    await s.answer(false);
    assert.equal((await s.expectScreen(`${kind}: a hint`)).exercise.phase, 'hint');
    await s.answer(true);
    assert.equal((await s.expectScreen(`${kind}: right after the hint`)).exercise.phase, 'right');
    await s.send('enter');
  }
  assert.deepEqual(kinds.sort(), ['choose', 'find']);
  const report = await s.expectScreen('the results');
  assert.deepEqual(report.exercise.score, { first: 0, after_hint: 2, wrong: 0 });
  assert.deepEqual(s.errors, []);
  await s.context.close();
});

test('the exercise event: sent at each task and phase, the same object as the report, with the records', async () => {
  const s = await open();
  await s.send('enter');
  await s.answer(false);
  let events = await s.page.evaluate(() => window.exerciseEvents);
  assert.deepEqual(events.map((e) => e.exercise.phase), ['task', 'answer']);
  assert.equal(events.at(-1).records[0].result, 'wrong');
  assert.equal(events.at(-1).records[0].tries, 1);
  await s.send('enter');
  await s.answer(false);
  await s.answer(true);
  events = await s.page.evaluate(() => window.exerciseEvents);
  assert.deepEqual(events.map((e) => e.exercise.phase), ['task', 'answer', 'task', 'hint', 'right']);
  const last = events.at(-1);
  assert.deepEqual(last.exercise, (await s.report()).exercise);
  assert.deepEqual(last.set, { n: 3, kinds: ['build', 'member', 'count'], seed: SEED, pass: null, credit: 'meio' });
  assert.equal(last.records.length, 2);
  const record = last.records[1];
  assert.deepEqual(Object.keys(record), ['kind', 'response', 'correct', 'result', 'tries', 'latency_ms', 'first_response']);
  assert.equal(record.result, 'after_hint');
  assert.equal(record.tries, 2);
  assert.equal(record.response, record.correct);
  assert.notEqual(record.first_response, record.correct, 'the first, wrong answer');
  assert.equal(last.exercise.grade, 17);
  assert.match(last.progress, /^n=3 tipos=monte,pertence,conte seed=42 feito=pe1:\d+:[01],cd2:\d+:\d+$/);
  assert.ok(Number.isInteger(last.elapsed_ms) && last.elapsed_ms >= record.latency_ms);
  await s.send('enter');
  assert.equal((await s.page.evaluate(() => window.exerciseEvents.at(-1))).exercise.number, 3);
  await s.context.close();

  // The event is there without the test mode too.
  const plain = await openPage(live.browser, live.server.origin, `?desafios=1&n=2&seed=${SEED}`);
  await plain.page.evaluate(() => {
    window.got = null;
    window.addEventListener('vortana-exercise', (e) => { window.got = e.detail; });
  });
  await plain.page.keyboard.press('Enter');
  await plain.page.waitForFunction(() => window.got !== null);
  assert.equal(await plain.page.evaluate(() => window.got.exercise.total), 2);
  assert.equal(await plain.page.evaluate(() => typeof window.vortana.state), 'undefined');
  await plain.context.close();
});

test('a set taken up from its progress text starts at its next task with its records', async () => {
  const s = await open();
  await s.send('enter');
  await s.answer(true);
  const progress = (await s.page.evaluate(() => window.exerciseEvents.at(-1))).progress;
  await s.context.close();
  const resumed = await open(`?test=1&seed=${SEED}&progresso=${encodeURIComponent(progress)}`);
  await resumed.send('enter');
  const report = await resumed.report();
  assert.equal(report.exercise.number, 2);
  assert.deepEqual(report.exercise.score, { first: 1, after_hint: 0, wrong: 0 });
  await resumed.context.close();
});

// A wrong first answer on the page cannot be wiped by reloading it: the address keeps the set's
// progress, the link to share does not.
test('a reload of the page after a wrong first answer gives back the task with its try and its hint', async () => {
  const s = await open();
  await s.send('enter');
  await s.answer(true);
  await s.send('enter');
  await s.answer(false);
  const left = await s.report();
  assert.deepEqual([left.exercise.number, left.exercise.phase, left.exercise.tries], [2, 'hint', 1]);
  assert.match(new URL(s.page.url()).searchParams.get('progresso'), / aberta=\w1:\d+:\S+$/);
  await s.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await s.page.click('#share');
  assert.equal(new URL(await s.page.evaluate(() => navigator.clipboard.readText())).searchParams.has('progresso'), false);
  await s.page.reload();
  await s.page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  await s.send('enter');
  const back = await s.report();
  assert.deepEqual(back.exercise, left.exercise, 'the same task, try and hint');
  assert.deepEqual([back.A1, back.A2, back.B1, back.B2], [left.A1, left.A2, left.B1, left.B2]);
  await s.context.close();
});

test('the spoken line says the task, the hint and the verdict', async () => {
  const s = await open(`?test=1&desafios=1&n=2&tipos=monte&seed=${SEED}`);
  await s.send('enter');
  assert.match(await s.said(), /^DESAFIO 1 DE 2: monte A × B com A = \(\d+; \d+\), B = \(\d+; \d+\)\. No painel: A = \(1; 5\), B = \(1; 5\); campo escolhido: A1\. Setas esquerda e direita/);
  await s.answer(false);  // A and B swapped, as far as the panel's ranges let them
  assert.match(await s.said(), /^DICA: (A E B ESTÃO TROCADOS|NEM A NEM B ESTÃO CERTOS)\. Tente de novo\.$/);
  await s.answer(true);
  assert.match(await s.said(), /^Certo: A = \(\d+; \d+\), B = \(\d+; \d+\)\. ENTER continua\.$/);
  await s.send('enter');
  assert.match(await s.said(), /^DESAFIO 2 DE 2: monte A × B com/);
  await s.answer(false);
  await s.answer(false);
  assert.match(await s.said(), /^Errado\. A resposta: A = \(\d+; \d+\), B = \(\d+; \d+\)\. ENTER mostra o resultado\.$/);
  await s.send('enter');
  assert.match(await s.said(), /^Resultado dos desafios: 0 certas de primeira, 1 certas depois da dica, 1 erradas; pontos: 0,5 de 2, nota 25%\. O professor lê o código desta tela\./);
  await s.context.close();

  const member = await open(`?test=1&desafios=1&n=1&tipos=pertence&seed=${SEED}`);
  await member.send('enter');
  assert.match(await member.said(),
    /^DESAFIO 1 DE 1: A = \(\d+; \d+\), B = \(\d+; \d+\)\. O par \(\d+; \d+\) pertence a A × B\? Seta esquerda: sim; seta direita: não\.$/);
  await member.context.close();
});

// Each kind of mistake on one task (A = (2; 8), B = (5; 7) for seed 7), answered with the keys
// the native tests play: the spoken line names the mistake, and the task stays open.
test('the spoken line names each kind of mistake', async () => {
  const set = 'n=1 tipos=monte seed=7';
  const hints = {
    swapped: 'DICA: A E B ESTÃO TROCADOS',
    ends: 'DICA: ESSES SÃO INTEIROS DE DENTRO, NÃO OS EXTREMOS',
    crossed: 'DICA: UM INTERVALO TERMINA ANTES DE COMEÇAR',
    'a-right': 'DICA: A ESTÁ CERTO, B NÃO',
    wrong: 'DICA: NEM A NEM B ESTÃO CERTOS',
  };
  for (const [how, hint] of Object.entries(hints)) {
    const keys = execFileSync('python3', [PLAYER, nativeBinary, set, how],
      { encoding: 'utf8' }).trim().split(' ').slice(0, -1);  // without the ENTER that goes on
    const s = await open('?test=1&desafios=1&n=1&tipos=monte&seed=7');
    for (const [i, key] of keys.entries()) {
      if (key.startsWith('idle:')) await s.page.waitForTimeout(300);  // the rain on the answer
      else if (key === 'space') await s.page.keyboard.press('Space');  // the rain never idles
      else await s.send(key);
    }
    assert.equal(await s.said(), hint + '. Tente de novo.', how);
    assert.equal((await s.report()).exercise.phase, 'hint', how);
    await s.context.close();
  }
});

test('Copiar link carries the set and its seed; the Desafios button opens a set and leaves it', async () => {
  const s = await open(`?test=1&desafios=1&n=4&tipos=conte&nota=70&seed=${SEED}`);
  await s.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await s.page.click('#share');
  const link = new URL(await s.page.evaluate(() => navigator.clipboard.readText()));
  assert.equal(link.searchParams.get('desafios'), '1');
  assert.equal(link.searchParams.get('n'), '4');
  assert.equal(link.searchParams.get('tipos'), 'conte');
  assert.equal(link.searchParams.get('nota'), '70');
  assert.equal(link.searchParams.get('seed'), String(SEED));
  assert.equal(await s.page.textContent('#desafios'), 'Atividade');
  await Promise.all([s.page.waitForNavigation(), s.page.click('#desafios')]);
  assert.equal(new URL(s.page.url()).searchParams.has('desafios'), false);
  await s.page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  assert.equal(await s.page.textContent('#desafios'), 'Desafios');
  await Promise.all([s.page.waitForNavigation(), s.page.click('#desafios')]);
  assert.equal(new URL(s.page.url()).searchParams.get('desafios'), '1');
  await s.context.close();
});

test('axe-core finds no violation on a task, a hint and the results, on a computer and a phone', async () => {
  for (const [viewport, options, byTaps] of [[undefined, {}, false], [{ width: 390, height: 844 }, TOUCH, true]]) {
    const s = await open(`?test=1&desafios=1&n=1&tipos=pertence&seed=${SEED}`, viewport, options, byTaps);
    const check = async (what) => assert.deepEqual(await axeViolations(s.page), [], what);
    await s.send('enter');
    await check('a task');
    await s.answer(false);
    await check('a wrong answer and why');
    await s.send('enter');
    await check('the results');
    await s.context.close();
  }
});

test('a set part of the link that cannot be read is refused with a notice, escaped, and no set runs', async () => {
  const cases = [
    // the address's set parts, and the part as the notice shows it
    ['seed=12a', 'seed=12a'],
    ['seed=-1', 'seed=-1'],
    ['seed=%2012', 'seed= 12'],
    ['n=0', 'n=0'],
    ['n=4&tipos=monte,%E2%80%AEconte', 'tipos=monte,\\xe2\\x80\\xaeconte'],
    ['nota=7%000', 'nota=7\\x000'],
  ];
  for (const [parts, shown] of cases) {
    const { context, page, errors } = await openPage(live.browser, live.server.origin, `?test=1&desafios=1&${parts}`);
    const notice = page.locator('#notice');
    await notice.waitFor({ state: 'visible' });
    assert.equal(await notice.textContent(), `Conjunto de tarefas do link não aceito (${shown}): peça o link de novo ao ` +
      'professor. O Vortana abre a atividade, sem tarefas.', parts);
    assert.equal(await page.evaluate(() => window.vortana.setRefused), shown, parts);
    await press(page, 'Enter');
    const state = await page.evaluate(() => window.vortana.state());
    assert.equal(state.exercise, undefined, `${parts}: no set runs`);
    assert.equal(await page.evaluate(() => window.vortana.exerciseSet), '', parts);
    assert.equal(await page.locator('#desafios').textContent(), 'Desafios', parts);
    assert.deepEqual(errors, [], parts);
    await context.close();
  }
});

test('a name in ?aluno= that the result code cannot carry: the field says what is wrong, and the code goes without it', async () => {
  const cases = [
    // the name as the address gives it, and what the field says
    ['A'.repeat(25), /^O nome tem 25 caracteres; o código do resultado leva até 24\./],
    ['Ana%E2%80%AE', /^O nome tem o caractere U\+202E, que o código do resultado não leva/],
    ['Jose%CC%81', /^O nome tem o caractere U\+0301, que o código do resultado não leva/],
    ['Ana%F0%9F%98%80', /^O nome tem o caractere U\+1F600, que o código do resultado não leva/],
    ['Ana%07', /^O nome tem o caractere U\+0007, que o código do resultado não leva/],
    ['Ana%FF', /^O nome não é um texto válido \(UTF-8\)/],
  ];
  for (const [name, said] of cases) {
    const { context, page, errors } = await openPage(live.browser, live.server.origin,
      `?test=1&desafios=1&n=1&tipos=pertence&seed=${SEED}&aluno=${name}`);
    const field = page.locator('#pupil-name');
    const message = await field.evaluate((f) => f.validationMessage);
    assert.match(message, said, name);
    assert.equal(await field.getAttribute('aria-invalid'), 'true', name);
    assert.equal(await page.locator('#pupil-problem').textContent(), `${message} O código sai sem nome.`, name);
    assert.equal(await page.evaluate(() => window.Module.pupilName()), '', `${name}: not sent`);
    assert.deepEqual(errors, [], name);
    await context.close();
  }
  // A name it carries is taken as it is, and the field says nothing.
  const { context, page } = await openPage(live.browser, live.server.origin, `?test=1&aluno=Jo%C3%A3o%207`);
  assert.equal(await page.evaluate(() => window.Module.pupilName()), 'João 7');
  assert.equal(await page.locator('#pupil-problem').textContent(), '');
  assert.equal(await page.locator('#pupil-name').getAttribute('aria-invalid'), null);
  await context.close();
});
