// The README's picture of the teacher's page: a class of twelve example pupils who played the same
// set headless, their codes read into the page, the table, the mistakes, the hardest tasks and
// the mosaic of task 1.
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node web/turma_docs.mjs docs
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { launch, nativeBinary, startServer } from './harness.mjs';

const out = process.argv[2] ?? 'docs';
const SET = 'n=6 tipos=monte,descubra,pertence,conte,escolha seed=2027';
const CLASS = [
  ['Ana', 'right right right right right right'],
  ['Bruno', 'swapped,right right right ends,right right right'],
  ['Carla', 'right right wrong,right right right right'],
  ['Davi', 'swapped,swapped right right ends,wrong right right'],
  ['Elisa', 'right right right right right ends,right'],
  ['Felipe', 'ends,right right right ends,ends right right'],
  ['Giovana', 'right right right right right right'],
  ['Heitor', 'swapped,right right wrong,wrong right right right'],
  ['Isabela', 'right ends,right right right right right'],
  ['João', 'crossed,right right right ends,right right right'],
  ['Laura', 'right right right right right right'],
  ['Miguel', 'swapped,right right right wrong,right right ends,right'],
];

function resultCode(name, plan) {
  const keys = execFileSync('python3', [join('tests', 'desafios_play.py'), nativeBinary, SET, ...plan.split(' ')],
    { encoding: 'utf8' }).trim();
  const state = execFileSync(nativeBinary, ['--headless', '--desafios', SET, '--aluno', name, '--keys', keys, '--state'],
    { encoding: 'utf8' });
  return JSON.parse(state).exercise.result_code;
}

const server = await startServer();
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${server.origin}/turma.html?test=1`);
  await page.waitForFunction(() => document.body.dataset.ready === '1');
  await page.fill('#set-seed', '2027');
  for (const [name, plan] of CLASS) await page.evaluate((code) => window.vortanaTurma.add(code), resultCode(name, plan));
  const shot = join(out, 'turma.png');
  await page.screenshot({ path: shot, fullPage: true });
  // 32 colours without dithering: the same picture in a third of the bytes.
  execFileSync('/usr/bin/convert', [shot, '+dither', '-colors', '32', `PNG8:${shot}`]);
  console.log(`${join(out, 'turma.png')}: the teacher's page with ${CLASS.length} pupils`);
} finally {
  await browser.close();
  server.stop();
}
