// The README's pictures of the printed sheets: the first page of a class's sheets and of its
// answer key, as chromium prints them to PDF and pdftoppm turns them into images.
//
// Run with: VORTANA_SITE=build-web/site node web/sheets_docs.mjs docs
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, startServer } from './harness.mjs';

const out = process.argv[2] ?? 'docs';
const work = mkdtempSync(join(tmpdir(), 'vortana-sheets-docs-'));
const server = await startServer();
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${server.origin}/turma.html`);
  await page.fill('#set-seed', '2027');
  await page.dispatchEvent('#set-seed', 'input');
  await page.fill('#sheets-pupils', '3');
  for (const [withSheets, name] of [[true, 'folha'], [false, 'gabarito']]) {
    await page.emulateMedia({ media: 'screen' });
    if (!await page.evaluate((w) => window.vortanaSheets.prepare(w), withSheets)) throw new Error('no sheets');
    await page.emulateMedia({ media: 'print' });
    const pdf = join(work, name + '.pdf');
    writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true }));
    execFileSync('pdftoppm', ['-png', '-r', '80', '-f', '1', '-l', '1', '-singlefile', pdf, join(out, name)]);
  }
} finally {
  await browser.close();
  server.stop();
  rmSync(work, { recursive: true, force: true });
}
