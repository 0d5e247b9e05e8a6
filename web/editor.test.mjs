// The set editor of the teacher's page in chromium: a set with written tasks, a range, no hints
// and the wrong tasks asked again is built in its fields; its link plays it on the pupil's page,
// its SCORM zip is the package script's byte for byte, and its HTML5 app zip plays it in a frame
// with an offline school server's sandbox and SCORM stand-in, to the same results, offline too.
// Every refusal of what the teacher types is said, and no link is shown for it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { unzipSync } from 'fflate';
import { afterKey, launch, nativeBinary, siteDir, startServer } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const PLAYER = join(here, '..', 'tests', 'desafios_play.py');

// The set as the program writes it back, and how a pupil plays it: the written build task wrong,
// the rest right but one drawn task, then the two wrong ones asked again, right.
const SET = 'n=5 tipos=pertence,conte seed=77 nota=60 faixa=0-10 tarefas=monte.2.7.3.9,pertence.4.11 dicas=nao repetir=sim';
const PLAN = ['wrong', 'right', 'right', 'wrong', 'right', 'right', 'right'];

const live = { server: null, browser: null, dir: null };
before(async () => {
  live.dir = mkdtempSync(join(tmpdir(), 'vortana-editor-'));
  live.server = await startServer();
  live.browser = await launch();
});
after(async () => {
  await live.browser?.close();
  live.server?.stop();
  if (live.dir) rmSync(live.dir, { recursive: true, force: true });
});

async function teacherPage(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${live.server.origin}/turma.html?test=1`);
  await page.waitForFunction(() => window.vortanaEditor && window.vortanaTurma);
  await page.click('#set-editor summary');
  return { page, errors };
}

// Types the set of the test into the editor's fields.
async function typeSet(page) {
  await page.fill('#set-n', '5');
  await page.fill('#set-seed', '77');
  for (const kind of ['monte', 'descubra', 'escolha']) await page.uncheck(`#set-kinds input[value=${kind}]`);
  await page.fill('#range-a2', '10');
  await page.fill('#range-b2', '10');
  await page.fill('#set-written', 'monte A = (2; 7), B = (3; 9)\n\npertence (4; 11)');
  await page.uncheck('#set-hints');
  await page.check('#set-repeat');
  await page.fill('#set-pass', '60');
}

// Plays the keys of the native player in `frame` (a page or a frame) of the pupil's page.
async function playKeys(frame, keys) {
  const names = { enter: 'Enter', space: 'Space', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
  const keyboard = (frame.page ? frame.page() : frame).keyboard;
  for (const key of keys) {
    if (key.startsWith('idle:')) await new Promise((done) => setTimeout(done, 300));  // the rain on the answer
    else if (key === 'space') await keyboard.press('Space');  // the rain never idles
    else await afterKey(frame, () => keyboard.press(names[key]));
  }
}

function nativeKeys() {
  return execFileSync('python3', [PLAYER, nativeBinary, SET, ...PLAN], { encoding: 'utf8' }).trim().split(' ');
}

// What the teacher's page reads of a pupil's code: each task's kind, outcome, tries and answer.
async function reading(teacher, code) {
  return teacher.evaluate((c) => {
    const r = window.vortanaTurma.add(c).read;
    return { ok: r.ok, set: r.set, n: r.n, score: r.score,
      tasks: (r.tasks || []).map((t) => [t.kind, t.outcome, t.tries, t.answer.text]) };
  }, code);
}

test('a set built in the editor plays the same from its link, its SCORM zip and its Kolibri zip, offline too', async () => {
  const context = await live.browser.newContext({ viewport: { width: 1200, height: 900 }, acceptDownloads: true });
  const { page, errors } = await teacherPage(context);
  await typeSet(page);
  assert.equal(await page.textContent('#set-status'), 'Desafio de 5 tarefas.');
  const link = new URL(await page.textContent('#link-text'));
  assert.equal(link.origin + link.pathname, `${live.server.origin}/`);
  assert.equal([...link.searchParams].map(([k, v]) => `${k}=${v}`).join(' '), `desafios=1 ${SET}`);
  assert.equal(await page.isVisible('#link-qr'), true);

  // The native program plays the set as written; the pupil's page from the link, the same.
  const keys = nativeKeys();
  const native = JSON.parse(execFileSync(nativeBinary, ['--headless', '--desafios', SET, '--keys', keys.join(' '), '--state'],
    { encoding: 'utf8' })).exercise;
  assert.deepEqual([native.phase, native.total, native.score], ['result', 7, { first: 5, after_hint: 0, wrong: 2 }]);
  const pupil = await context.newPage();
  const pupilErrors = [];
  pupil.on('pageerror', (e) => pupilErrors.push(e.message));
  await pupil.goto(link.href + '&test=1');
  await pupil.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  await playKeys(pupil, keys);
  const played = (await pupil.evaluate(() => window.vortana.state())).exercise;
  assert.deepEqual([played.phase, played.total, played.score], [native.phase, native.total, native.score]);
  const fromLink = await reading(page, played.result_code);
  assert.equal(fromLink.ok, true, JSON.stringify(fromLink));
  assert.equal(fromLink.set, SET);
  assert.equal(fromLink.n, 7);
  // The written tasks first, then the drawn ones; the two wrong ones again at the end, one try each.
  assert.deepEqual(fromLink.tasks.map((t) => t[1]), ['wrong', 'first', 'first', 'wrong', 'first', 'first', 'first']);
  assert.deepEqual(fromLink.tasks.map((t) => t[2]), [1, 1, 1, 1, 1, 1, 1]);
  const kinds = fromLink.tasks.map((t) => t[0]);
  assert.deepEqual([kinds[0], kinds[1], kinds[5], kinds[6]], ['build', 'member', 'build', kinds[3]]);

  // The SCORM zip from the button: the package script's bytes for the same set.
  const [scorm] = await Promise.all([page.waitForEvent('download'), page.click('#download-scorm')]);
  assert.equal(scorm.suggestedFilename(), 'vortana-scorm12.zip');
  const scormFile = join(live.dir, 'browser-scorm.zip'), pythonFile = join(live.dir, 'python-scorm.zip');
  await scorm.saveAs(scormFile);
  execFileSync('python3', [join(here, 'scorm_package.py'), siteDir, pythonFile, SET]);
  assert.ok(readFileSync(scormFile).equals(readFileSync(pythonFile)), 'the browser\'s SCORM zip differs from the script\'s');
  assert.match(await page.textContent('#download-status'), /^Pacote pronto: vortana-scorm12\.zip \(\d+ KB\)\.$/);

  // Offline, once the page has been opened: the Kolibri zip is made from the kept files.
  await page.waitForFunction(() => document.body.dataset.offline === '1' && navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.vortanaEditor && window.vortanaTurma);
  await page.click('#set-editor summary');
  await typeSet(page);
  const [kolibri] = await Promise.all([page.waitForEvent('download'), page.click('#download-kolibri')]);
  await context.setOffline(false);
  assert.equal(kolibri.suggestedFilename(), 'vortana-kolibri.zip');
  const kolibriFile = join(live.dir, 'browser-kolibri.zip'), pythonHtml5 = join(live.dir, 'python-kolibri.zip');
  await kolibri.saveAs(kolibriFile);
  execFileSync('python3', [join(here, 'scorm_package.py'), siteDir, pythonHtml5, SET, '--html5']);
  assert.ok(readFileSync(kolibriFile).equals(readFileSync(pythonHtml5)), 'the browser\'s Kolibri zip differs from the script\'s');

  // The Kolibri zip, unpacked as that server does, in a frame with exactly its sandbox, beside a
  // SCORM stand-in on the frame's parent: it plays the whole set and reports it there.
  const files = unzipSync(new Uint8Array(readFileSync(kolibriFile)));
  assert.equal(files['imsmanifest.xml'], undefined);
  assert.ok(files['index.html'], 'index.html at the root');
  const app = join(live.dir, 'kolibri', 'app');
  for (const [name, bytes] of Object.entries(files)) {
    mkdirSync(dirname(join(app, name)), { recursive: true });
    writeFileSync(join(app, name), bytes);
  }
  writeFileSync(join(live.dir, 'kolibri', 'host.html'), `<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,">
<script>
  // The server's stand-in: every value kept in memory, every call logged.
  const values = {}, log = window.kolibriLog = [];
  window.API = {
    LMSInitialize: () => { log.push(['LMSInitialize']); return 'true'; },
    LMSFinish: () => { log.push(['LMSFinish']); return 'true'; },
    LMSGetValue: (e) => { log.push(['LMSGetValue', e]); return e in values ? values[e] : ''; },
    LMSSetValue: (e, v) => { log.push(['LMSSetValue', e, String(v)]); values[e] = String(v); return 'true'; },
    LMSCommit: () => { log.push(['LMSCommit']); return 'true'; },
    LMSGetLastError: () => '0', LMSGetErrorString: () => '', LMSGetDiagnostic: () => '',
  };
</script>
<iframe id="app" sandbox="allow-scripts allow-same-origin" allow="fullscreen" src="app/index.html?test=1"
  style="width: 1100px; height: 800px; border: 0"></iframe>`);
  const server = await startServer(join(live.dir, 'kolibri'));
  try {
    const host = await context.newPage();
    const hostErrors = [];
    host.on('pageerror', (e) => hostErrors.push(e.message));
    host.on('response', (r) => { if (r.status() >= 400) hostErrors.push(`${r.status()} ${r.url()}`); });
    await host.goto(`${server.origin}/host.html`);
    let frame = null;
    while (!(frame = host.frames().find((f) => f.url().includes('/app/index.html')))) await host.waitForTimeout(50);
    await frame.waitForFunction(() => window.vortana && window.vortana.polls > 0);
    await frame.locator('#screen').click();
    await playKeys(frame, keys);
    const inFrame = (await frame.evaluate(() => window.vortana.state())).exercise;
    assert.deepEqual([inFrame.phase, inFrame.total, inFrame.score], [native.phase, native.total, native.score]);
    const fromKolibri = await reading(page, inFrame.result_code);
    assert.deepEqual(fromKolibri.tasks, fromLink.tasks);
    // The results reach the stand-in as the page reports them, a moment after the screen.
    await host.waitForFunction(() => {
      const log = window.kolibriLog;
      const graded = log.findIndex((c) => c[1] === 'cmi.core.lesson_status' && c[2] !== 'incomplete');
      return graded >= 0 && log.slice(graded).some((c) => c[0] === 'LMSCommit');
    });
    const log = await host.evaluate(() => window.kolibriLog);
    const set = Object.fromEntries(log.filter((c) => c[0] === 'LMSSetValue').map((c) => [c[1], c[2]]));
    assert.equal(log[0][0], 'LMSInitialize');
    assert.equal(set['cmi.core.score.raw'], String(Math.round(100 * 5 / 7)), JSON.stringify(log));
    assert.equal(set['cmi.core.lesson_status'], 'passed');
    assert.ok(log.some((c) => c[0] === 'LMSCommit'));
    assert.deepEqual(hostErrors, []);
  } finally {
    server.stop();
  }
  assert.deepEqual(errors, []);
  assert.deepEqual(pupilErrors, []);
  await context.close();
});

// Each refusal: the program's sentence, in Portuguese, for what was typed; no link, nothing to
// copy or download; and back to a set it reads, the link again.
test('every refusal of the editor is said, and no link is given for it', async () => {
  const context = await live.browser.newContext({ viewport: { width: 1200, height: 900 } });
  const { page, errors } = await teacherPage(context);
  const cases = [
    [['#set-written', 'monte A = (7; 2), B = (3; 9)'],
      'Linha 1 das tarefas escritas (“monte A = (7; 2), B = (3; 9)”): um intervalo cruzado: o fim tem de ser maior que o começo.'],
    [['#set-written', 'ok\nmonte A = (2; 3), B = (3; 9)'],
      'Linha 1 das tarefas escritas (“ok”): comece pelo tipo: monte, descubra, pertence, conte ou escolha.'],
    [['#set-written', 'pertence (4; 16)'],
      'Linha 1 das tarefas escritas (“pertence (4; 16)”): um número fora do plano: A vai de 0 a 26 e B de 0 a 15.'],
    [['#set-written', 'escolha 401'],
      'Linha 1 das tarefas escritas (“escolha 401”): nenhum par de intervalos do plano tem esse número de pares.'],
    [['#set-written', 'monte A = (2; 7)'], /^Linha 1 das tarefas escritas \(“monte A = \(2; 7\)”\): faltam ou sobram números: /],
    [['#range-a2', '1'], '“faixa=0-1,0-15”: a faixa é estreita demais para as tarefas de monte (pedem 2 números entre o começo e o fim).'],
    [['#range-b1', '13'], /^“faixa=0-26,13-15”: a faixa é estreita demais para as tarefas de escolha/],
    [['#range-a1', 'x'], /^“faixa=x-26,0-15”: a faixa é como 0-10 \(A e B\)/],
    [['#range-b2', '18'], /^“faixa=0-26,0-18”: a faixa é como 0-10/],
    [['#set-n', '0'], '“n=0”: o número de tarefas vai de 1 a 20.'],
    [['#set-n', '2', '#set-written', 'escolha 4\nescolha 6\nescolha 8'],
      /^“n=2”: as tarefas sorteadas e as escritas não dão o número de tarefas/],
    [['#count-monte', '15', '#count-descubra', '6'], /^“tipos=monte:15,descubra:6,pertence,conte,escolha”: os tipos são/],
    [['#set-pass', '101'], '“nota=101”: a nota para passar vai de 0 a 100.'],
    [['#set-n', '11', '#set-repeat', true], '“repetir=sim”: repetir é sim ou nao, e repete as erradas de até 10 tarefas.'],
  ];
  for (const [fields, said] of cases) {
    await page.reload();
    await page.waitForFunction(() => window.vortanaEditor);
    await page.click('#set-editor summary');
    for (let i = 0; i < fields.length; i += 2) {
      if (fields[i + 1] === true) await page.check(fields[i]);
      else await page.fill(fields[i], fields[i + 1]);
    }
    const status = await page.textContent('#set-status');
    if (typeof said === 'string') assert.equal(status, said);
    else assert.match(status, said);
    assert.equal(await page.textContent('#link-text'), '', status);
    assert.equal(await page.isVisible('#link-qr'), false, status);
    for (const id of ['#copy-link', '#download-scorm', '#download-kolibri']) assert.equal(await page.isDisabled(id), true, `${id}: ${status}`);
  }
  // No kind at all is refused too, not taken as every kind.
  await page.reload();
  await page.waitForFunction(() => window.vortanaEditor);
  for (const box of await page.$$('#set-kinds input[type=checkbox]')) await box.uncheck();
  assert.match(await page.textContent('#set-status'), /^“tipos=”: os tipos são monte, descubra, pertence, conte e escolha/);
  await page.check('#set-kinds input[value=conte]');
  assert.equal(await page.textContent('#set-status'), 'Desafio de 6 tarefas.');
  assert.match(await page.textContent('#link-text'), /[?&]tipos=conte&seed=\d+$/);
  assert.deepEqual(errors, []);
  await context.close();
});
