// The teacher's page keeps a record the teacher can trust: codes whose outcomes their answers
// do not give are refused; a classmate's code of the same name is shown as a replacement, undone,
// or kept as a second pupil; a CSV of hostile names stays text in LibreOffice; storage that is
// full or tampered with is said, never hidden; a class goes to a file and comes back in another
// browser; classes stay apart and say who is missing; the page fits a phone and its hand-out QR
// code a projector; the printout holds the set, the seed, the date and the legend; the camera
// asks to come closer to a code too small to read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumPath, nativeBinary, startServer } from './harness.mjs';
import { decode, encode } from './test/result-code.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), 'vortana-turma-record-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));

const SET = 'n=4 tipos=monte,pertence,conte seed=777';
// The code of a pupil who plays SET as `plan` says (right, wrong,right or wrong,wrong a task).
function codeOf(name, plan) {
  const keys = execFileSync('python3', [join(here, '..', 'tests', 'desafios_play.py'), nativeBinary, SET, ...plan],
    { encoding: 'utf8' }).trim();
  const out = execFileSync(nativeBinary, ['--headless', '--desafios', SET, '--aluno', name, '--keys', keys, '--state'], { encoding: 'utf8' });
  return JSON.parse(out).exercise.result_code;
}
// The set's tasks are conte, pertence, monte, conte: Ana answers the yes/no task wrong (its one
// answer) and the third after a hint, 63 %; her second code is 50 %.
const ana = codeOf('Ana', ['right', 'wrong', 'wrong,right', 'right']);
const bruno = codeOf('Bruno', ['right', 'right', 'right', 'right']);
const anaToo = codeOf('Ana ', ['wrong,wrong', 'wrong,wrong', 'right', 'right']);

async function openTurma(options = {}, init = null) {
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('dialog', (d) => d.accept());
  if (init) await page.addInitScript(init.script, init.arg);
  const go = async () => {
    await page.goto(`${server.origin}/turma.html?test=1`);
    await page.waitForFunction(() => document.body.dataset.ready === '1');
  };
  await go();
  return { page, context, browser, errors, go, origin: server.origin, close: async () => { await browser.close(); server.stop(); } };
}

const add = (page, code) => page.evaluate((c) => window.vortanaTurma.add(c).kind, code);
const names = (page) => page.$$eval('#table tbody tr', (rows) => rows.map((r) => r.cells[0].textContent));
const scanStatus = (page) => page.textContent('#scan-status');

test('codes whose outcomes their answers do not give are refused, with the task', async () => {
  const r = decode(ana);
  // Every task given as right at once, the wrong answers kept: a raised score.
  const raised = encode({ ...r, tasks: r.tasks.map((t) => ({ kind: t.kind, outcome: 0, answer: t.answer })) });
  // Bruno's member task, right at once, its answer turned over and still given as right: "sim"
  // where the answer is "não" (or the other way) and the outcome right.
  const b = decode(bruno);
  const member = b.tasks.findIndex((t) => t.kind === 2);
  const flipped = encode({ ...b, tasks: b.tasks.map((t, i) => (i === member ? { kind: 2, outcome: 0, answer: [1 - t.answer[0]] } : t)) });
  const t = await openTurma();
  try {
    for (const [forged, task] of [[raised, r.tasks.findIndex((x) => x.outcome === 2) + 1], [flipped, member + 1]]) {
      assert.equal(await add(t.page, forged), 'refused');
      assert.match(await scanStatus(t.page), new RegExp(`^Código alterado: na tarefa ${task} a resposta está errada, mas o código a dá como certa`));
    }
    assert.equal(await add(t.page, ana), 'new');
    assert.deepEqual(await names(t.page), ['Ana']);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('a classmate of the same name is shown as a replacement, undone, brought back and told apart', async () => {
  const t = await openTurma();
  const { page } = t;
  const score = () => page.textContent('#table tbody tr td:nth-child(2)');
  try {
    assert.equal(await add(page, ana), 'new');
    assert.equal(await add(page, anaToo), 'replaced');  // "Ana " is Ana
    assert.equal(await scanStatus(page), '✓ Ana: 50%, 2 de 4 certas (código novo no lugar do antigo de Ana, 63%, 3 de 4 certas)');
    assert.ok(await page.isVisible('#undo') && await page.isVisible('#keep-both'));
    await page.click('#undo');
    assert.equal(await scanStatus(page), 'Desfeito: voltou o código antigo de Ana (63%, 3 de 4 certas).');
    assert.equal(await score(), '63%, 3 de 4 certas (2 na primeira)');
    // The newer code read again is the replaced one now: it can always be brought back.
    assert.equal(await add(page, anaToo), 'old');
    assert.match(await scanStatus(page), /^Este é um código antigo de Ana \(50%, 2 de 4 certas\)/);
    await page.click('#bring-back');
    assert.equal(await score(), '50%, 2 de 4 certas (2 na primeira)');
    assert.equal(await add(page, anaToo), 'again');
    // Two pupils of one name: both kept, numbered, after a reload too.
    await page.click('#clear');
    assert.equal(await add(page, ana), 'new');
    assert.equal(await add(page, anaToo), 'replaced');
    await page.click('#keep-both');
    assert.deepEqual(await names(page), ['Ana (1)', 'Ana (2)']);
    await t.go();
    assert.deepEqual(await names(page), ['Ana (1)', 'Ana (2)']);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('the CSV of names a spreadsheet would take for formulas opens in LibreOffice as text', async (ctx) => {
  const soffice = ['/usr/bin/soffice', '/usr/bin/libreoffice'].find(existsSync);
  if (!soffice) {
    ctx.skip('no LibreOffice here (Debian libreoffice-calc-nogui): the CSV is not opened');
    return;
  }
  const hostile = ['=1+2', '+1', '-1+2', '@SUM(1)'];
  const t = await openTurma();
  try {
    for (const name of hostile) assert.equal(await add(t.page, codeOf(name, ['right', 'right', 'wrong,wrong', 'right'])), 'new');
    const [download] = await Promise.all([t.page.waitForEvent('download'), t.page.click('#csv')]);
    const csv = join(work, 'turma.csv');
    writeFileSync(csv, readFileSync(await download.path()));
    const text = readFileSync(csv, 'utf8');
    assert.match(text, /: (sim|não);/);
    assert.doesNotMatch(text, /\bnao\b/, '"não" spelled right');
    const home = join(work, 'home'), out = join(work, 'out');
    mkdirSync(home, { recursive: true });
    // ; " UTF-8, from row 1, Portuguese (Brazil), formulas evaluated: as a teacher's Calc opens it.
    execFileSync(soffice, ['--headless', '--infilter=CSV:59,34,76,1,,1046,,,,,,,true', '--convert-to', 'xlsx', '--outdir', out, csv],
      { env: { ...process.env, HOME: home }, stdio: 'ignore', timeout: 120000 });
    const sheet = execFileSync('unzip', ['-p', join(out, 'turma.xlsx'), 'xl/worksheets/sheet1.xml'], { encoding: 'utf8' });
    assert.doesNotMatch(sheet, /<f>/, 'a cell read as a formula');
    const strings = execFileSync('unzip', ['-p', join(out, 'turma.xlsx'), 'xl/sharedStrings.xml'], { encoding: 'utf8' }).replace(/&apos;/g, "'");
    for (const name of hostile) assert.ok(strings.includes(`>'${name}</t>`), `${name} as a text cell`);
  } finally {
    await t.close();
  }
});

test('storage that is full or tampered with is said, and what can be read is kept', async () => {
  // Full: no ✓, a message, and after a reload nothing that was never kept.
  const full = await openTurma({}, { script: () => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  } });
  try {
    assert.equal(await add(full.page, ana), 'new');
    const said = await scanStatus(full.page);
    assert.ok(!said.includes('✓'), said);
    assert.match(said, /^Lido mas não guardado: Ana/);
    assert.match(await full.page.textContent('#class-status'), /não guardou a turma.*Salvar turma/);
  } finally {
    await full.close();
  }
  const cases = [
    { what: 'not JSON', value: '{"classes": [', kept: [] },
    { what: 'wrong types, a newer version, a duplicate and a huge text', kept: ['Ana', 'Bruno'],
      value: JSON.stringify({ version: 1, current: 'Turma', classes: [
        { name: 'Turma', codes: [ana, 'VT5' + ana.slice(3), ana, 'VT1' + 'A'.repeat(1600000), bruno] },
        { name: 'Outra', codes: [42] }] }) },
    { what: 'an earlier build\'s list with a huge text', legacy: true, kept: ['Bruno'],
      value: JSON.stringify(['VT1' + 'A'.repeat(1600000), bruno, { code: 1 }]) },
  ];
  for (const c of cases) {
    const t = await openTurma({}, { script: (v) => {
      if (!sessionStorage.getItem('set')) {
        localStorage.setItem(v.key, v.value);
        sessionStorage.setItem('set', '1');
      }
    }, arg: { key: c.legacy ? 'vortana-turma' : 'vortana-turma-turmas', value: c.value } });
    try {
      assert.match(await t.page.textContent('#class-status'), /^Ao abrir: .*(não pôde ser lido|não puderam ser lidos).*ficou à parte/, c.what);
      assert.deepEqual((await names(t.page)).sort(), c.kept, c.what);
      const aside = await t.page.evaluate(() => JSON.parse(localStorage.getItem('vortana-turma-a-parte')));
      assert.ok(aside.length >= 1, c.what);
      // The page still reads codes.
      assert.equal(await add(t.page, anaToo), c.kept.includes('Ana') ? 'replaced' : 'new', c.what);
      assert.deepEqual(t.errors, [], c.what);
    } finally {
      await t.close();
    }
  }
});

test('what cannot be put aside rides along with the class until it can', async () => {
  // The aside key refused at the first opening (as a full storage refuses a big write), taken
  // at the second.
  const t = await openTurma({}, { script: (bad) => {
    if (!sessionStorage.getItem('set')) {
      localStorage.setItem('vortana-turma-turmas', bad);
      sessionStorage.setItem('set', '1');
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === 'vortana-turma-a-parte') throw new DOMException('full', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    }
  }, arg: '{"classes": [' });
  try {
    assert.match(await t.page.textContent('#class-status'), /não pôde nem ser posto à parte/);
    assert.equal(await add(t.page, ana), 'new');
    const kept = await t.page.evaluate(() => JSON.parse(localStorage.getItem('vortana-turma-turmas')));
    assert.deepEqual(kept.aside.map((a) => a.text), ['{"classes": [']);
    await t.go();
    assert.match(await t.page.textContent('#class-status'), /ficou à parte/);
    const aside = await t.page.evaluate(() => JSON.parse(localStorage.getItem('vortana-turma-a-parte')));
    assert.deepEqual(aside.map((a) => a.text), ['{"classes": [']);
    assert.deepEqual(await names(t.page), ['Ana']);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('a class saved to a file opens in a fresh browser; two classes stay apart; the list says who is missing', async () => {
  const t = await openTurma();
  const { page } = t;
  try {
    await page.fill('#class-name', '8º A');
    await page.click('#class-new');
    await page.click('#roster-box summary');
    await page.fill('#roster', 'Ana\nBruno\nCaio');
    await page.click('#roster-save');
    assert.equal(await page.textContent('#missing'), 'Faltam 3 de 3: Ana, Bruno, Caio.');
    await add(page, ana);
    assert.equal(await page.textContent('#missing'), 'Faltam 2 de 3: Bruno, Caio.');
    await page.fill('#class-name', '8º B');
    await page.click('#class-new');
    await add(page, bruno);
    assert.deepEqual(await names(page), ['Bruno']);
    await page.selectOption('#class-select', '8º A');
    assert.deepEqual(await names(page), ['Ana']);
    await page.click('#clear');
    await page.selectOption('#class-select', '8º B');
    assert.deepEqual(await names(page), ['Bruno'], 'clearing 8º A left 8º B alone');
    await page.selectOption('#class-select', '8º A');
    await add(page, ana);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-file')]);
    assert.match(download.suggestedFilename(), /^turma-8º-A-\d{4}-\d\d-\d\d\.json$/);
    const file = join(work, 'turma.json');
    writeFileSync(file, readFileSync(await download.path()));
    const fresh = await t.browser.newContext();
    const other = await fresh.newPage();
    await other.goto(`${t.origin}/turma.html?test=1`);
    await other.waitForFunction(() => document.body.dataset.ready === '1');
    // A file that is no saved class is refused, and changes nothing.
    const foreignFile = join(work, 'outro.json');
    writeFileSync(foreignFile, JSON.stringify({ classes: [ana] }));
    await other.setInputFiles('#open-file', foreignFile);
    await other.waitForFunction(() => document.getElementById('class-status').textContent !== '');
    assert.equal(await other.textContent('#class-status'), 'Este arquivo não é uma turma salva pelo Vortana.');
    assert.deepEqual(await names(other), []);
    await other.setInputFiles('#open-file', file);
    await other.waitForFunction(() => /aberta/.test(document.getElementById('class-status').textContent));
    assert.equal(await other.textContent('#class-status'), 'Turma “8º A” aberta: 1 código novo.');
    assert.deepEqual(await names(other), ['Ana']);
    assert.equal(await other.textContent('#missing'), 'Faltam 2 de 3: Bruno, Caio.');
    await other.reload();
    await other.waitForFunction(() => document.body.dataset.ready === '1');
    assert.deepEqual(await names(other), ['Ana'], 'kept in the fresh browser');
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('the page fits a phone from 320 px, with controls of 44 px on touch', async () => {
  for (const width of [320, 390]) {
    const t = await openTurma({ viewport: { width, height: 800 }, hasTouch: true, isMobile: true });
    try {
      await add(t.page, ana);
      await add(t.page, bruno);
      const sizes = await t.page.evaluate(() => ({ scroll: document.documentElement.scrollWidth, inner: innerWidth,
        small: Array.from(document.querySelectorAll('button, select, input, summary, a[href]')).filter((e) => e.offsetParent !== null)
          .map((e) => [e.id || e.textContent.trim() || e.type, e.getBoundingClientRect()])
          .filter(([, r]) => r.width < 44 || r.height < 44).map(([n, r]) => `${n} ${r.width}x${r.height}`) }));
      assert.ok(sizes.scroll <= sizes.inner, `${width} px: the page is ${sizes.scroll} px wide`);
      assert.deepEqual(sizes.small, [], `${width} px`);
    } finally {
      await t.close();
    }
  }
  // On the screen a projector shows, the hand-out QR code grows with it.
  const big = await openTurma({ viewport: { width: 1920, height: 1080 } });
  try {
    assert.ok(await big.page.$eval('#link-qr', (e) => e.getBoundingClientRect().width) > 600, 'a small QR code on a big screen');
  } finally {
    await big.close();
  }
});

test('the printout holds the class, the set, the seed, the date and the legend, and a light mosaic', async () => {
  const t = await openTurma();
  try {
    await t.page.fill('#class-name', '8º B');
    await t.page.click('#class-new');
    await add(t.page, ana);
    await add(t.page, bruno);
    const pdf = join(work, 'turma.pdf');
    await t.page.pdf({ path: pdf, format: 'A4' });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    const today = await t.page.evaluate(() => new Date().toLocaleDateString('pt-BR'));
    for (const words of [`Turma 8º B · Desafio: 4 tarefas: monte, pertence, conte; semente 777 · ${today}`,
      'certa na primeira tentativa', 'certa depois da dica', 'errada', 'monte', 'pertence', 'conte']) {
      assert.ok(text.includes(words), `no "${words}" in the printout`);
    }
    await t.page.emulateMedia({ media: 'print' });
    assert.equal(await t.page.$eval('#mosaic .ground', (e) => getComputedStyle(e).fill), 'rgb(255, 255, 255)');
  } finally {
    await t.close();
  }
});

test('the camera asks to come closer when it sees a code too small to read', async () => {
  const png = join(work, 'small.png'), video = join(work, 'small.y4m');
  const keys = execFileSync('python3', [join(here, '..', 'tests', 'desafios_play.py'), nativeBinary, SET, 'right', 'right', 'right', 'right'],
    { encoding: 'utf8' }).trim();
  execFileSync(nativeBinary, ['--headless', '--desafios', SET, '--aluno', 'Bruno', '--keys', keys, '--png', png]);
  // A fifth of the camera's width and noisy: the code is seen, not read (four shots, as the
  // noise of one may hide the code altogether).
  execFileSync('python3', [join(here, '..', 'tests', 'turma_video.py'), video, '4',
    ...['0.2:0:1.5', '0.2:1:1.5', '0.21:-1:1.3', '0.19:0:1.4'].map((shot) => `${png}:${shot}`)]);
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${video}`] });
  try {
    const context = await browser.newContext();
    await context.grantPermissions(['camera'], { origin: server.origin });
    const page = await context.newPage();
    await page.goto(`${server.origin}/turma.html?test=1`);
    await page.waitForFunction(() => document.body.dataset.ready === '1');
    await page.evaluate(() => {
      window.statusLog = [];
      new MutationObserver(() => window.statusLog.push(document.getElementById('scan-status').textContent))
        .observe(document.getElementById('scan-status'), { subtree: true, childList: true, characterData: true });
    });
    await page.click('#camera-start');
    await page.waitForFunction(() => window.statusLog.some((s) => /^Chegue mais perto/.test(s)), null, { timeout: 90000 })
      .catch(async (e) => { throw new Error(`${e.message}: ${JSON.stringify(await page.evaluate(() => window.statusLog))}`); });
  } finally {
    await browser.close();
    server.stop();
  }
});
