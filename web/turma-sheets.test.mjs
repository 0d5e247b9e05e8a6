// The printed sheets of the teacher's page: a class of 30 printed to PDF by chromium, each page
// turned into an image; every sheet's QR code opens the variant the sheet shows; the first plane
// printed on some sheets is the program's own drawing of that task at the print scale; the key's
// answers are the program's judgement; printing works offline and on Letter paper too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumPath, nativeRun, startServer, WIDTH } from './harness.mjs';

const work = mkdtempSync(join(tmpdir(), 'vortana-folhas-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));

const PUPILS = 30;
const SEED = 4242;

// Runs `body` on a fresh teacher's page (at `query`) with the hand-out's seed set, and checks
// that the page threw nothing.
async function onTeacherPage(query, body) {
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
  try {
    const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${server.origin}/turma.html${query}`);
    await page.fill('#set-seed', String(SEED));
    await page.dispatchEvent('#set-seed', 'input');
    await body({ context, page });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.stop();
  }
}

async function laidOut(page, pupils, variants, withSheets = true) {
  await page.fill('#sheets-pupils', String(pupils));
  await page.setChecked('#sheets-variants', variants);
  assert.equal(await page.evaluate((w) => window.vortanaSheets.prepare(w), withSheets), true,
    await page.textContent('#sheets-status'));
}

// The pages of a PDF as greyscale images: [{ width, height, pixels }].
function pagesOf(pdf, dpi, first, last) {
  const base = join(work, `page-${dpi}-${first}`);
  execFileSync('pdftoppm', ['-gray', '-r', String(dpi), '-f', String(first), '-l', String(last), pdf, base]);
  return readdirSync(work).filter((f) => f.startsWith(`page-${dpi}-${first}-`)).sort().map((f) => {
    const bytes = readFileSync(join(work, f));
    const header = bytes.subarray(0, 40).toString('latin1').split(/\s+/);
    const width = Number(header[1]), height = Number(header[2]);
    rmSync(join(work, f));
    return { width, height, pixels: bytes.subarray(bytes.length - width * height) };
  });
}

function qrTextsOf(pdf, pages) {
  execFileSync('pdftoppm', ['-r', '150', '-png', pdf, join(work, 'qr')]);
  const texts = [];
  for (let p = 1; p <= pages; p++) {
    const file = readdirSync(work).find((f) => f.startsWith('qr-') && Number(f.replace(/\D/g, '')) === p);
    const out = execFileSync('zbarimg', ['--quiet', '--raw', join(work, file)], { encoding: 'utf8' }).trim();
    texts.push(out);
  }
  return texts;
}

// The set a pupil's link carries, as the command line takes it.
function setOfLink(link) {
  const url = new URL(link);
  const parts = [];
  url.searchParams.forEach((v, k) => { if (k !== 'desafios') parts.push(`${k}=${v}`); });
  return parts.join(' ');
}

// The program's plane on its first task screen and the printed one: where the printed x axis
// (the longest dark row in the top left quarter) lies gives the scale and the place of every
// screen pixel of the plane; each is inked on paper exactly where the screen has a stroke.
// Returns how many of the plane's pixels disagree, and the scale found.
function planeDisagreement(pagePicture, screen, statementBottom) {
  const { width, height, pixels } = pagePicture;
  const dark = (x, y) => pixels[Math.round(y) * width + Math.round(x)] < 128;
  let best = { length: 0 };
  for (let y = Math.floor(height * 0.1); y < height * 0.45; y++) {
    let run = 0;
    for (let x = 0; x < width / 2; x++) {
      run = dark(x, y) ? run + 1 : 0;
      if (run > best.length) best = { length: run, y, end: x };
    }
  }
  // The x axis runs from column 8 to 568 of the screen, on row 300.
  const scale = best.length / 561;
  const left = best.end - best.length + 1, top = best.y;
  let compared = 0, wrong = 0;
  for (let y = statementBottom; y <= 318; y++) {
    for (let x = 6; x <= 570; x++) {
      const index = screen[y * WIDTH + x];
      const ink = index !== 7 && index !== 15;
      const printed = dark(left + (x - 8 + 0.5) * scale, top + (y - 300 + 0.5) * scale);
      compared++;
      if (ink !== printed) wrong++;
    }
  }
  return { wrong, compared, scale };
}

test('a class of 30 printed: one page a pupil, each QR code opens the variant its sheet shows, the planes are the program\'s', (t) => onTeacherPage('', async ({ page }) => {
  await laidOut(page, PUPILS, true);
  const sheets = await page.$$eval('.sheet', (list) => list.map((s) => ({
    set: s.dataset.set,
    kinds: Array.from(s.querySelectorAll('.sheet-task')).map((t) => t.dataset.kind),
    statements: Array.from(s.querySelectorAll('.sheet-statement')).map((t) => t.textContent),
  })));
  assert.equal(sheets.length, PUPILS);
  assert.equal(new Set(sheets.map((s) => s.set)).size, PUPILS, 'each pupil a variant of his own');
  await page.emulateMedia({ media: 'print' });
  const pdf = join(work, 'turma.pdf');
  writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true, printBackground: false }));
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  assert.equal(Number(/Pages:\s+(\d+)/.exec(info)[1]), PUPILS, 'one A4 page a sheet');
  assert.match(info, /Page size:\s+59[45][.\d]* x 841[.\d]* pts \(A4\)/);

  const links = qrTextsOf(pdf, PUPILS);
  links.forEach((link, i) => {
    assert.equal(setOfLink(link), sheets[i].set, `sheet ${i + 1}: its QR code opens its own variant`);
    assert.equal(new URL(link).pathname.replace(/[^/]*$/, ''), '/', link);
  });
  // Each variant's first task, as the program shows it from the QR code's set, is the
  // sheet's: its kind, and its plane at the print scale.
  const statementBottom = 64;
  // One sheet for each kind that opens a variant, and the last.
  const numbers = [...new Set(sheets.map((s) => s.kinds[0]))].map((k) => sheets.findIndex((s) => s.kinds[0] === k) + 1);
  assert.ok(numbers.length >= 3, 'the variants open with different kinds');
  for (const number of numbers.concat([PUPILS])) {
    const set = setOfLink(links[number - 1]);
    const native = nativeRun(['enter'], 1, ['--desafios', set]);
    assert.equal(native.state.exercise.kind, { monte: 'build', descubra: 'find', pertence: 'member', conte: 'count', escolha: 'choose' }[sheets[number - 1].kinds[0]]);
    const [picture] = pagesOf(pdf, 600, number, number);
    const { wrong, compared, scale } = planeDisagreement(picture, native.indexes, statementBottom);
    assert.ok(scale > 3, `the plane is printed larger than the screen (${scale.toFixed(2)} dots a pixel)`);
    t.diagnostic(`sheet ${number} (${sheets[number - 1].kinds[0]}): ${scale.toFixed(3)} dots a pixel, ${wrong} of ${compared} pixels differ`);
    // Sampled at the middle of each pixel's square, the printed lines leave no room for the
    // smoothing at their edges: a pixel of the pair's cross out of place is a difference.
    assert.ok(wrong <= 2, `sheet ${number}: ${wrong} of the plane's pixels differ from the screen`);
  }
}));

test('the answer key: every variant\'s right answers and the hint of each typical mistake, as the program judges them', () => onTeacherPage('', async ({ page }) => {
  await laidOut(page, 5, true, false);
  const key = await page.$$eval('.key-pupil', (list) => list.map((p) => ({
    title: p.querySelector('h3').textContent,
    answers: Array.from(p.querySelectorAll('.key-answer')).map((a) => a.textContent),
    hints: Array.from(p.querySelectorAll('ul li')).map((h) => h.textContent),
  })));
  assert.equal(key.length, 5);
  for (const pupil of key) {
    assert.equal(pupil.answers.length, 6);
    assert.ok(pupil.answers.every((a) => /^(A|UMA) RESPOSTA: /.test(a)), pupil.answers.join(' | '));
    assert.ok(pupil.hints.length >= 6, pupil.title);
  }
  assert.deepEqual(key.map((p) => p.title.replace(/^Folha \d+ · /, '')),
    [0, 1, 2, 3, 4].map((k) => key[0].title.replace(/^Folha 1 · /, '').replace(`seed=${SEED}`, `seed=${SEED + k}`)));
}));

test('the same sheets for everyone without variants, on Letter paper, with the network gone', () => onTeacherPage('', async ({ context, page }) => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller);
  await page.fill('#set-seed', String(SEED));
  await page.dispatchEvent('#set-seed', 'input');
  await context.setOffline(true);
  await page.selectOption('#sheets-size', 'letter');
  await laidOut(page, 3, false);
  const sets = await page.$$eval('.sheet', (list) => list.map((s) => s.dataset.set));
  assert.deepEqual(sets, Array(3).fill(sets[0]));
  assert.match(sets[0], new RegExp(`seed=${SEED}`));
  await page.emulateMedia({ media: 'print' });
  const pdf = join(work, 'letter.pdf');
  writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true }));
  assert.match(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }), /Page size:\s+612 x 792 pts \(letter\)/);
  // A request the program cannot print is refused with its reason, and nothing is laid out.
  await page.emulateMedia({ media: 'screen' });
  await page.fill('#sheets-pupils', '0');
  assert.equal(await page.evaluate(() => window.vortanaSheets.prepare(true)), false);
  assert.match(await page.textContent('#sheets-status'), /de 1 a 60/);
}));

test('paper marks of 5 pupils, entered from their sheets\' QR codes, stand in the table, the mistakes, the mosaic and the CSV', () => onTeacherPage('?test=1', async ({ page }) => {
  await page.waitForFunction(() => document.body.dataset.ready === '1');
  await laidOut(page, 5, false, false);
  const rights = await page.$$eval('.key-pupil', (list) => Array.from(list[0].querySelectorAll('.key-answer')).map((a) => a.textContent));
  const link = await page.textContent('#link-text');
  // A wrong answer as a pupil writes it, from the key's right one.
  const wrongOf = (right) => {
    if (/SIM$/.test(right)) return 'não';
    if (/NÃO$/.test(right)) return 'sim';
    const count = /(\d+) PARES?$/.exec(right);
    if (count) return String(Number(count[1]) + 1);
    return '5 2 1 3';  // a crossed interval
  };
  const names = ['Ana', 'Bruno', 'Carla', 'Davi', 'Elisa'];
  for (const [p, name] of names.entries()) {
    await page.evaluate((text) => window.vortanaTurma.add(text), link);
    await page.waitForFunction(() => document.getElementById('paper-entry').open);
    await page.fill('#paper-name', name);
    for (let i = 0; i < rights.length; i++) {
      const mark = (i + p) % 3;
      if (mark === 2) await page.fill(`#paper-answer-${i}`, wrongOf(rights[i]));
      else await page.check(`input[name="paper-task-${i}"][value="${mark === 0 ? 'c' : 'd'}"]`);
    }
    await page.click('#paper-add');
    assert.equal(await page.textContent('#paper-status'), 'Folha lançada na turma.', name);
  }
  const rows = await page.$$eval('#table tbody tr', (list) => list.map((r) => r.cells[0].textContent));
  assert.deepEqual(rows.sort(), names.map((n) => n + ' (papel)'));
  assert.ok((await page.$$('#mistakes li')).length > 0, 'the wrong answers among the mistakes');
  const captions = await page.$$eval('#mosaic figcaption', (list) => list.map((c) => c.textContent));
  assert.equal(captions.filter((c) => c.includes('(papel)')).length, 5, captions.join(' | '));
  const csv = await page.evaluate(() => window.vortanaTurma.csv());
  // The file's fields, quoted ones taken whole.
  const fields = (line) => Array.from(line.matchAll(/("(?:[^"]|"")*"|[^;]*)(?:;|$)/g), (m) => m[1]).slice(0, -1);
  const lines = csv.replace(/^\ufeff/, '').trim().split('\r\n').map(fields);
  const origin = lines[0].indexOf('Origem');
  assert.ok(origin > 0, lines[0].join(';'));
  assert.deepEqual(lines.slice(1).map((l) => l[origin]), Array(5).fill('papel'));
  // The same marks again are the same code: nothing more; a sheet with a task unmarked is refused.
  await page.evaluate((text) => window.vortanaTurma.add(text), link);
  await page.fill('#paper-name', 'Fábio');
  await page.click('#paper-add');
  assert.match(await page.textContent('#paper-status'), /Falta marcar a tarefa 1/);
}));
