// The teacher's page reading one code into a class of 30, 300 and 3,000 pupils: the time from
// the code handed to the page (window.vortanaTurma.add, what the camera calls for each code it
// finds) to the page's layout done, five codes each, the median. The classes are one real code
// under other names, sealed again (web/test/result-code.mjs), kept in the page's storage before
// it opens. And "Ver" in the smallest class: the time to the replay's first screen and the
// longest the page's thread went without a frame meanwhile (BENCH_REPLAY=0 leaves it out, for a
// build whose replay block the page's program does not read). BENCH_SITES=label=dir,label=dir compares builds (an earlier page's files in a copy
// of the site, for example); the default is VORTANA_SITE alone.
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node web/bench-turma.mjs
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, nativeBinary, siteDir, startServer } from './harness.mjs';
import { decode, encode } from './test/result-code.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SET = 'n=6 tipos=monte,descubra,pertence,conte,escolha seed=4242';
const keys = execFileSync('python3', [join(here, '..', 'tests', 'desafios_play.py'), nativeBinary, SET,
  'right', 'wrong,right', 'wrong,wrong', 'right', 'wrong,right', 'right'], { encoding: 'utf8' }).trim();
const real = JSON.parse(execFileSync(nativeBinary, ['--headless', '--desafios', SET, '--aluno', 'Real', '--keys', keys, '--state'],
  { encoding: 'utf8' })).exercise.result_code;
const base = decode(real);
const named = (name) => encode({ ...base, name });

const sites = (process.env.BENCH_SITES ?? `now=${siteDir}`).split(',').map((s) => s.split('='));
const sizes = [30, 300, 3000];
const tries = 5;

const browser = await launch();
try {
  for (const [label, dir] of sites) {
    const server = await startServer(dir);
    for (const size of sizes) {
      const codes = Array.from({ length: size }, (_, i) => named(`Aluno ${i}`));
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      const page = await context.newPage();
      // BENCH_NO_WORKER=1: the replay on the page's thread, as where no worker can start.
      if (process.env.BENCH_NO_WORKER === '1') await page.addInitScript(() => { self.Worker = undefined; });
      await page.addInitScript((list) => {
        if (sessionStorage.getItem('filled')) return;
        sessionStorage.setItem('filled', '1');
        // Both layouts of the storage: this build's classes, an earlier build's one list.
        localStorage.setItem('vortana-turma-turmas', JSON.stringify({ version: 1, current: 'Turma',
          classes: [{ name: 'Turma', codes: list, replaced: [], apart: [], roster: [] }] }));
        localStorage.setItem('vortana-turma', JSON.stringify(list));
      }, codes);
      await page.goto(`${server.origin}/turma.html?test=1`);
      await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 300000 });
      const times = [];
      for (let i = 0; i < tries; i++) {
        const code = named(`Novo ${i}`);
        times.push(await page.evaluate((c) => {
          const start = performance.now();
          window.vortanaTurma.add(c);
          void document.body.offsetHeight;  // the layout of what changed
          return performance.now() - start;
        }, code));
        await page.waitForTimeout(50);
      }
      const rows = await page.$$eval('#table tbody tr', (r) => r.length);
      if (size === sizes[0] && process.env.BENCH_REPLAY !== '0') {
        // "Ver": the longest the page's thread went without a frame while the replay was drawn.
        const replay = await page.evaluate(async () => {
          let last = performance.now(), longest = 0, going = true;
          const tick = () => { const now = performance.now(); longest = Math.max(longest, now - last); last = now; if (going) requestAnimationFrame(tick); };
          requestAnimationFrame(tick);
          const start = performance.now();
          document.querySelector('#table tbody tr button.see').click();
          while (!document.getElementById('replay').open) await new Promise((r) => setTimeout(r, 10));
          going = false;
          const took = performance.now() - start;
          document.getElementById('replay-close').click();
          return { took, longest };
        });
        console.log(`${label.padEnd(8)} "Ver": ${replay.took.toFixed(0)} ms to the first screen, the page's longest frame ${replay.longest.toFixed(0)} ms`);
      }
      times.sort((a, b) => a - b);
      console.log(`${label.padEnd(8)} ${String(size).padStart(5)} pupils: ${times[2].toFixed(1).padStart(7)} ms a code ` +
        `(median of ${tries}; ${times.map((t) => t.toFixed(1)).join(', ')}); ${rows} rows`);
      await context.close();
    }
    server.stop();
  }
} finally {
  await browser.close();
}
