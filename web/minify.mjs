// The page's own files as the site serves them, without what only a reader needs: the scripts
// without their comments and layout, their local variables with short names and their code
// compressed by terser, which keeps every function's name and parameters (a fault's stack names
// the same functions; a licence's comment stays); the style sheet without its comments and
// indentation.
//
// A script's line that a later step of the build looks for (the service worker's list of files)
// is kept as it is, on a line of its own: --keep START, the start of that line.
//
// Usage: node web/minify.mjs IN.js|IN.css OUT [--keep START]
import { readFileSync, writeFileSync } from 'node:fs';
import { minify } from 'terser';

const [source, out, option, kept] = process.argv.slice(2);
if (!source || !out || !/\.(js|css)$/.test(source) || (option !== undefined && (option !== '--keep' || !kept))) {
  console.error('usage: node web/minify.mjs IN.js|IN.css OUT [--keep START]');
  process.exit(2);
}
const text = readFileSync(source, 'utf8');

async function code(part) {
  const { code: done } = await minify(part, {
    compress: { keep_fnames: true, keep_fargs: true }, mangle: { keep_fnames: true }, ecma: 2020,
    format: { comments: /Copyright|License/ },
  });
  return done;
}

async function script() {
  if (option === undefined) return code(text);
  const lines = text.split('\n');
  const at = lines.map((line, i) => (line.startsWith(kept) ? i : -1)).filter((i) => i >= 0);
  if (at.length !== 1) {
    console.error(`minify: ${source}: not one line starts with ${JSON.stringify(kept)}`);
    process.exit(1);
  }
  const before = lines.slice(0, at[0]).join('\n'), after = lines.slice(at[0] + 1).join('\n');
  return (await code(before)) + '\n' + lines[at[0]] + '\n' + (await code(after));
}

// A style sheet's comments and the blanks around its lines go; a string that could hold a
// comment's marks is refused rather than cut.
function styleSheet() {
  if (/["'][^"'\n]*\/\*/.test(text)) {
    console.error(`minify: ${source}: a string holds a comment's marks; it is kept as it is`);
    process.exit(1);
  }
  return text.replace(/\/\*[\s\S]*?\*\//g, '').split('\n').map((line) => line.trim()).filter(Boolean).join('\n');
}

writeFileSync(out, (source.endsWith('.css') ? styleSheet() : await script()) + '\n');
