// The page's own scripts as the site serves them: without their comments and their layout. The
// code itself, its names and its strings stay as they are (terser, neither compressing nor
// renaming), so that a fault's stack names the same functions.
//
// Usage: node web/minify.mjs IN.js OUT.js
import { readFileSync, writeFileSync } from 'node:fs';
import { minify } from 'terser';

const [source, out] = process.argv.slice(2);
if (!source || !out) {
  console.error('usage: node web/minify.mjs IN.js OUT.js');
  process.exit(2);
}
const { code } = await minify(readFileSync(source, 'utf8'), {
  compress: false, mangle: false, ecma: 2020, format: { comments: false },
});
writeFileSync(out, code + '\n');
