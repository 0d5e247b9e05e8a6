// The teacher's page in chromium: a class of scripted pupils plays a set headless; a fake camera
// films their results screens (scaled, turned a little, noisy, one shown twice, one pupil with a
// newer code, a foreign, a damaged and a newer-version code among them); the page's table,
// mosaic, mistakes and CSV are what the pupils did; a replay ends on the pupil's results screen;
// the page works offline after one visit; a photo is read without a camera; the native and the
// page's QR encoders give the same modules; the page's results screen equals the native one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import qrcodegen from 'nayuki-qr-code-generator';
import { chromiumPath, differences, nativeBinary, nativeRun, openPage, parsePgm, press, readCanvas, startServer } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), 'vortana-turma-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));

const SET = 'n=6 tipos=monte,descubra,pertence,conte,escolha seed=4242';
const NAMES = ['Ana Luíza', 'Bruno', 'Caio', 'Débora', 'Enzo', 'Fábio', 'Gabriela', 'Heitor', 'Íris', 'João',
  'Kauã', 'Larissa', 'Mateus', 'Nicole', 'Otávio', 'Paula', 'Quésia', 'Rafael', 'Sofia', 'Tiago', 'Úrsula',
  'Valentina', 'Wesley', 'Xuxa', 'Yasmin', 'Zé Açaí'];
// Each pupil's way through the six tasks: right at once, right after a hint, or wrong twice,
// from a small generator of its own (the same class every run).
function plans() {
  let state = 7;
  const next = () => { state = (state * 1103515245 + 12345) % 2147483648; return state % 10; };
  return NAMES.map(() => Array.from({ length: 6 }, () => { const r = next(); return r < 5 ? 'right' : r < 8 ? 'wrong,right' : 'wrong,wrong'; }));
}

function play(plan, set = SET) {
  return execFileSync('python3', [join(here, '..', 'tests', 'desafios_play.py'), nativeBinary, set, ...plan],
    { encoding: 'utf8' }).trim();
}

// The page's own program draws the same results screen, QR code and name included.
test('the page\'s results screen, with the name typed, equals the native one pixel for pixel', async () => {
  const set = 'n=3 tipos=pertence,conte', seed = 4242, name = 'Zé Açaí';
  const keys = play(['wrong,right', 'right', 'wrong,wrong'], `${set} seed=${seed}`).split(' ');
  assert.ok(keys.every((k) => ['enter', 'left', 'right', 'up', 'down', 'space'].includes(k)), keys.join(' '));
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
  try {
    const query = `?test=1&desafios=1&n=3&tipos=pertence,conte&seed=${seed}&aluno=${encodeURIComponent(name)}`;
    const { page, errors } = await openPage(browser, server.origin, query);
    const KEY = { enter: 'Enter', space: 'Space', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
    for (const k of keys) await press(page, KEY[k]);
    const native = nativeRun(keys, seed, ['--desafios', set, '--aluno', name]);
    assert.ok(native.state.exercise.result_code, 'no result code natively');
    assert.equal(differences(await readCanvas(page), native.indexes), '');
    assert.equal((await page.evaluate(() => window.vortana.state())).exercise.result_code, native.state.exercise.result_code);
    assert.equal(await page.inputValue('#pupil-name'), name);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.stop();
  }
});

// The QR code library is not part of the page's start: it comes when a set begins. A library that
// comes late is waited for (the results screen is the native one); one that does not come at all
// leaves the screen without its code, and the page says so.
test('the QR code library comes with a set: waited for when late, and a notice when it cannot come', async () => {
  const set = 'n=2 tipos=pertence', seed = 77;
  const keys = play(['right', 'wrong,right'], `${set} seed=${seed}`).split(' ');
  const KEY = { enter: 'Enter', space: 'Space', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
  const native = nativeRun(keys, seed, ['--desafios', set]);
  const inCode = (x, y) => x >= 410 && x < 610 && y >= 60 && y < 260;  // the results screen's code
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
  try {
    // Without a set the page never asks for it (its service worker keeps a copy for offline).
    const plain = await openPage(browser, server.origin, '?test=1');
    await press(plain.page, 'Enter');
    const loaded = await plain.page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name.split('/').pop()));
    assert.deepEqual(loaded.filter((name) => ['qrcodegen.js', 'lms.js'].includes(name)), [], 'the activity loaded a set\'s scripts');
    await plain.context.close();

    for (const late of [true, false]) {
      const context = await browser.newContext();
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await context.route('**/qrcodegen.js', async (route) => {
        if (!late) return route.fulfill({ status: 404, body: '' });
        await held;
        return route.continue();
      });
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(`${server.origin}/?test=1&desafios=1&n=2&tipos=pertence&seed=${seed}`);
      await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
      for (const k of keys.slice(0, -1)) await press(page, KEY[k]);
      // The last ENTER asks for the results screen: its code waits for the library.
      await page.keyboard.press(KEY[keys.at(-1)]);
      if (late) {
        await page.waitForTimeout(300);
        assert.equal(await page.evaluate(() => window.vortana.idle), false, 'the results screen did not wait');
        release();
      }
      await page.waitForFunction(() => window.vortana.idle && window.vortana.taken === window.vortana.received);
      const picture = await readCanvas(page);
      const notice = page.locator('#notice');
      if (late) {
        assert.equal(differences(picture, native.indexes), '', 'the results screen after a late library');
        assert.equal(await notice.isVisible(), false);
      } else {
        assert.equal(differences(picture, native.indexes, inCode), '', 'the results screen but its code');
        const ground = native.indexes[60 * 640 + 400];  // beside the code's area
        assert.equal(differences(picture, new Uint8Array(native.indexes.length).fill(ground), (x, y) => !inCode(x, y)), '',
          'the code\'s area is not the ground');
        assert.match(await notice.textContent(), /código QR do resultado não pôde ser mostrado/);
      }
      assert.deepEqual(errors, []);
      await context.close();
    }
  } finally {
    await browser.close();
    server.stop();
  }
});

// A pupil's results screen headless: its PNG, its dump and its state.
function results(name, keys, index) {
  const png = join(work, `pupil${index}.png`), dump = join(work, `pupil${index}.pgm`);
  const out = execFileSync(nativeBinary, ['--headless', '--desafios', SET, '--aluno', name, '--keys', keys,
    '--png', png, '--dump', dump, '--state'], { encoding: 'utf8' });
  return { name, keys, png, dump, state: JSON.parse(out).exercise };
}

function qrPicture(text, file) {
  const png = join(work, file + '-code.png'), screen = join(work, file + '.png');
  execFileSync('qrencode', ['-s', '4', '-m', '4', '-o', png, text]);
  execFileSync('/usr/bin/convert', ['-size', '640x350', 'xc:#aaaaaa', png, '-geometry', '+410+60', '-composite', screen]);
  return screen;
}

const pupils = plans().map((plan, i) => ({ ...results(NAMES[i], play(plan), i), plan }));
// Bruno plays again, better: his newer code replaces the first one.
const again = results('Bruno', play(['right', 'right', 'right', 'right', 'right', 'right']), 'again');
const code0 = pupils[0].state.result_code;
const damaged = code0.slice(0, 10) + (code0[10] === 'A' ? 'B' : 'A') + code0.slice(11);
const foreign = qrPicture('https://exemplo.com.br/cardapio', 'foreign');
const altered = qrPicture(damaged, 'damaged');
const newer = qrPicture('VT3' + code0.slice(3), 'newer');

// The video: every pupil once (Bruno's first code before his newer one, Ana twice), some
// scaled, turned or noisy, and the three codes the page refuses.
const shots = pupils.map((p, i) => `${p.png}:${[1, 0.85, 0.75][i % 3]}:${[0, 3, -4, 2][i % 4]}:${[0, 0.6, 1.2][i % 3]}`);
shots.splice(3, 0, foreign);
shots.splice(9, 0, `${pupils[0].png}:0.9:-2:0.5`, altered);
shots.push(`${again.png}:0.95:1:0.3`, newer);
const video = join(work, 'class.y4m');
execFileSync('python3', [join(here, '..', 'tests', 'turma_video.py'), video, '6', ...shots]);

const expected = pupils.map((p) => (p.name === 'Bruno' ? { ...again, plan: null } : p));

async function openTurma(options = {}) {
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${video}`] });
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 }, acceptDownloads: true, ...options });
  await context.grantPermissions(['camera'], { origin: server.origin });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(() => {
    window.statusLog = [];
    new MutationObserver(() => {
      const s = document.getElementById('scan-status');
      if (s && s.textContent) window.statusLog.push(s.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(`${server.origin}/turma.html?test=1`);
  await page.waitForFunction(() => document.body.dataset.ready === '1');
  return { server, browser, context, page, errors, close: async () => { await browser.close(); server.stop(); } };
}

async function tableRows(page) {
  return page.$$eval('#table tbody tr', (rows) => rows.map((r) => Array.from(r.cells).map((c) => {
    const mark = c.querySelector('.mark');
    return mark ? mark.className.replace('mark ', '') : c.textContent;
  })));
}

test('the camera reads the class: table, mosaic, mistakes, CSV, offline, clear', async () => {
  const t = await openTurma();
  try {
    const { page } = t;
    await page.click('#camera-start');
    await page.waitForFunction((n) => window.vortanaTurma.pupils().length === n &&
      window.vortanaTurma.pupils().some((p) => p.name === 'Bruno' && p.score.first === 6), expected.length, { timeout: 120000 });
    // One more turn of the video, so that every shot has been seen again.
    await page.waitForTimeout(1000);
    const log = await page.evaluate(() => window.statusLog);
    for (const words of ['não é de um resultado', 'danificado', 'versão mais nova', 'código novo no lugar do antigo']) {
      assert.ok(log.some((l) => l.includes(words)), `no message with "${words}": ${JSON.stringify(log.slice(-10))}`);
    }
    assert.equal(await page.evaluate(() => window.vortanaTurma.pupils().length), expected.length, 'a code read twice counted twice');

    // The table: a row a pupil, the score, a mark per task, the time.
    const rows = await tableRows(page);
    assert.equal(rows.length, expected.length);
    const byName = new Map(rows.map((r) => [r[0], r]));
    for (const p of expected) {
      const row = byName.get(p.name);
      assert.ok(row, `no row for ${p.name}`);
      const s = p.state.score;
      assert.equal(row[1], `${s.first + s.after_hint} de 6 (${s.first} na primeira)`, p.name);
      const outcomes = (p.plan ?? Array(6).fill('right')).map((w) => ({ right: 'first', 'wrong,right': 'after_hint', 'wrong,wrong': 'wrong' })[w]);
      assert.deepEqual(row.slice(2, 8), outcomes, p.name);
    }
    // Sorted by name, then by score downwards.
    await page.click('#table thead th:nth-child(1) button');
    const sorted = (await tableRows(page)).map((r) => r[0]);
    assert.deepEqual(sorted, [...sorted].sort((a, b) => a.localeCompare(b, 'pt-BR')));
    await page.click('#table thead th:nth-child(2) button');
    await page.click('#table thead th:nth-child(2) button');
    const scores = (await tableRows(page)).map((r) => Number(r[1].split(' ')[0]));
    assert.deepEqual(scores, [...scores].sort((a, b) => b - a));

    // The mosaic of each task: a plane a pupil, and the counts of the outcomes.
    for (let task = 0; task < 6; task++) {
      await page.selectOption('#mosaic-task', String(task));
      const counts = { first: 0, after_hint: 0, wrong: 0 };
      for (const p of expected) counts[(p.plan ?? Array(6).fill('right'))[task] === 'right' ? 'first' : (p.plan[task] === 'wrong,right' ? 'after_hint' : 'wrong')]++;
      assert.equal(await page.locator('#mosaic figure').count(), expected.length);
      for (const outcome of Object.keys(counts)) {
        assert.equal(await page.locator(`#mosaic figure.${outcome}`).count(), counts[outcome], `task ${task + 1}, ${outcome}`);
      }
      const summary = await page.textContent('#mosaic-summary');
      assert.match(summary, new RegExp(`^Tarefa ${task + 1}: ${counts.first} cert`));
    }

    // The mistakes: "N alunos ... na tarefa T", never more pupils than answered T wrong.
    const mistakes = await page.$$eval('#mistakes li', (items) => items.map((i) => i.textContent));
    assert.ok(mistakes.length > 0);
    for (const line of mistakes) {
      const m = /^(\d+) alunos? .+ na tarefa (\d)$/.exec(line);
      assert.ok(m, line);
      const wrongs = expected.filter((p) => p.plan && p.plan[Number(m[2]) - 1] !== 'right').length;
      assert.ok(Number(m[1]) >= 1 && Number(m[1]) <= wrongs, `${line}: ${wrongs} pupils answered it wrong`);
    }

    // The CSV: UTF-8 with a BOM, semicolons, a line a pupil with what the table shows.
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#csv')]);
    const bytes = readFileSync(await download.path());
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    const lines = bytes.subarray(3).toString('utf8').trimEnd().split('\r\n').map((l) => l.split(';'));
    assert.match(download.suggestedFilename(), /^turma-6-tarefas-monte-descubra-pertence-conte-escolha-semente-4242-\d{4}-\d\d-\d\d\.csv$/);
    assert.deepEqual(lines[0].slice(0, 4), ['Nome', 'Certas na primeira', 'Certas depois da dica', 'Erradas']);
    assert.equal(lines.length, 1 + expected.length);
    for (const p of expected) {
      const line = lines.find((l) => l[0] === p.name);
      assert.ok(line, `no CSV line for ${p.name}`);
      assert.deepEqual(line.slice(1, 4).map(Number), [p.state.score.first, p.state.score.after_hint, p.state.score.wrong]);
      assert.equal(line[line.length - 1], p.state.result_code);
    }

    // "Ver": the pupil's screens at each verdict, drawn by the page's program from the code; the
    // last one is the pupil's results screen as the headless program drew it.
    for (const p of [expected[2], expected[7]]) {
      await page.locator('#table tbody tr', { hasText: p.name }).locator('button.see').click();
      await page.waitForFunction(() => document.getElementById('replay').open);
      const answers = p.plan.reduce((n, w) => n + w.split(',').length, 0);
      assert.match(await page.textContent('#replay-caption'), new RegExp(`^Tarefa 1.*\\(1 de ${answers + 1}\\)$`));
      while (!(await page.isDisabled('#replay-next'))) await page.click('#replay-next');
      assert.match(await page.textContent('#replay-caption'), /^Resultado/);
      const shown = await page.evaluate(() => {
        const d = document.getElementById('replay-screen').getContext('2d').getImageData(0, 0, 640, 350).data;
        return Array.from(d.filter((_, i) => i % 4 !== 3));
      });
      assert.equal(differences({ width: 640, height: 350, rgb: Buffer.from(shown) }, parsePgm(readFileSync(p.dump))), '',
        `${p.name}: the replay's results screen`);
      await page.click('#replay-close');
    }

    // Offline after this one visit: the page and the class come back.
    await page.waitForFunction(() => document.body.dataset.offline === '1', null, { timeout: 30000 });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || (location.reload(), false), null, { timeout: 20000 }).catch(() => {});
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === '1' && navigator.serviceWorker.controller !== null);
    await t.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === '1');
    assert.equal((await tableRows(page)).length, expected.length, 'the class after an offline reload');
    await t.context.setOffline(false);

    // "Limpar turma" asks first, then empties the class.
    page.once('dialog', (d) => d.accept());
    await page.click('#clear');
    assert.equal((await tableRows(page)).length, 0);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === '1');
    assert.equal((await tableRows(page)).length, 0);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
  }
});

test('without a camera the page says so and reads a photo instead', async () => {
  const t = await openTurma();
  try {
    const { page } = t;
    await page.evaluate(() => {
      navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
    });
    await page.click('#camera-start');
    await page.waitForFunction(() => /Sem permissão.*foto/.test(document.getElementById('scan-status').textContent));
    await page.setInputFiles('#photo', pupils[4].png);
    await page.waitForFunction(() => window.vortanaTurma.pupils().length === 1);
    assert.equal((await tableRows(page))[0][0], pupils[4].name);
    await page.setInputFiles('#photo', foreign);
    await page.waitForFunction(() => /não é de um resultado/.test(document.getElementById('scan-status').textContent));
    assert.equal(await page.evaluate(() => window.vortanaTurma.pupils().length), 1);
  } finally {
    await t.close();
  }
});

test('the hand-out link opens the set and its QR code holds the link', async () => {
  const t = await openTurma();
  try {
    const { page } = t;
    await page.fill('#set-n', '8');
    await page.fill('#set-seed', '31337');
    await page.uncheck('#set-kinds input[value="escolha"]');
    const link = await page.textContent('#link-text');
    assert.equal(new URL(link).search, '?desafios=1&n=8&tipos=monte,descubra,pertence,conte&seed=31337');
    const shot = join(work, 'link.png');
    await page.locator('#link-qr').screenshot({ path: shot });
    assert.equal(execFileSync('zbarimg', ['--quiet', '--raw', shot], { encoding: 'utf8' }).trim(), link);
  } finally {
    await t.close();
  }
});

test('the native program and the page encode the same modules', () => {
  // The results screens' QR code, module by module, against the page's library for its text.
  for (const p of [pupils[0], pupils[7], again]) {
    const screen = parsePgm(readFileSync(p.dump));
    const qr = qrcodegen.QrCode.encodeText(p.state.result_code, qrcodegen.QrCode.Ecc.LOW);
    const module = Math.floor(200 / (qr.size + 8));
    const left = 410 + Math.floor((200 - (qr.size + 8) * module) / 2) + 4 * module;
    const top = 60 + Math.floor((200 - (qr.size + 8) * module) / 2) + 4 * module;
    for (let y = 0; y < qr.size; y++) {
      for (let x = 0; x < qr.size; x++) {
        const colour = screen[(top + y * module + 1) * 640 + left + x * module + 1];
        assert.equal(colour, qr.getModule(x, y) ? 0 : 15, `${p.name}: module (${x}, ${y})`);
      }
    }
  }
});
