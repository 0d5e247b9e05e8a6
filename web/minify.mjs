// The page's own files as the site serves them, without what only a reader needs: the scripts
// without their comments and layout, their local variables with short names and their code
// compressed by terser, which keeps every function's name and parameters (a fault's stack names
// the same functions; a licence's comment stays); the style sheet without its comments and
// blanks.
//
// A script's line that a later step of the build looks for (the service worker's list of files)
// is kept as it is, on a line of its own: --keep START, the start of that line.
//
// A script whose top-level names are its own but for a few that the page's other scripts share
// (the program's script, which the page knows only through Module) goes further with --own NAMES
// (those few, comma-separated): its unused top-level functions go and the others get short names,
// and only the functions of --names-of SOURCE (the program's own runtime, which the script
// holds) keep their names; the rest of it is the compiler's glue.
//
// Usage: node web/minify.mjs IN.js|IN.css OUT [--keep START | --own NAMES [--names-of SOURCE]]
import { readFileSync, writeFileSync } from 'node:fs';
import { minify } from 'terser';

const usage = 'usage: node web/minify.mjs IN.js|IN.css OUT [--keep START | --own NAMES [--names-of SOURCE]]';
const [source, out, ...rest] = process.argv.slice(2);
const options = {};
let bad = false;
for (let i = 0; i < rest.length && !bad; i += 2) {
  bad = !['--keep', '--own', '--names-of'].includes(rest[i]) || rest[i + 1] === undefined || rest[i] in options;
  options[rest[i]] = rest[i + 1];
}
if (!source || !out || !/\.(js|css)$/.test(source) || bad || (options['--keep'] && options['--own']) ||
    (options['--names-of'] && !options['--own'])) {
  console.error(usage);
  process.exit(2);
}
const kept = options['--keep'];
const text = readFileSync(source, 'utf8');

// The function names a script keeps: all of them, or those that `names` (a source) declares.
function keptNames(names) {
  if (!names) return true;
  const declared = [...readFileSync(names, 'utf8').matchAll(/\bfunction\s+([\w$]+)\s*\(/g)].map((m) => m[1]);
  if (declared.length === 0) {
    console.error(`minify: ${names} declares no function`);
    process.exit(1);
  }
  return new RegExp(`^(${[...new Set(declared)].map((name) => name.replace(/\$/g, '\\$')).join('|')})$`);
}

async function code(part, shared, names) {
  const own = (option) => (shared ? { toplevel: true, [option]: shared } : {});
  const fnames = keptNames(names);
  const { code: done } = await minify(part, {
    compress: { keep_fnames: fnames, keep_fargs: true, ...own('top_retain') },
    mangle: { keep_fnames: fnames, ...own('reserved') },
    ecma: 2020, format: { comments: /Copyright|License/ },
  });
  return done;
}

async function script() {
  if (options['--own']) return code(text, options['--own'].split(','), options['--names-of']);
  if (kept === undefined) return code(text);
  const lines = text.split('\n');
  const at = lines.map((line, i) => (line.startsWith(kept) ? i : -1)).filter((i) => i >= 0);
  if (at.length !== 1) {
    console.error(`minify: ${source}: not one line starts with ${JSON.stringify(kept)}`);
    process.exit(1);
  }
  const before = lines.slice(0, at[0]).join('\n'), after = lines.slice(at[0] + 1).join('\n');
  return (await code(before)) + '\n' + lines[at[0]] + '\n' + (await code(after));
}

// A style sheet without its comments and without the blanks around its marks ({ } ; , > and
// after a colon) and a block's last semicolon; its strings ("Segoe UI", a grid's area names)
// stay as they are. A string that could hold a comment's marks is refused rather than cut. A
// blank before a colon stays: ".a :focus" is not ".a:focus".
function styleSheet() {
  if (/["'][^"'\n]*\/\*/.test(text)) {
    console.error(`minify: ${source}: a string holds a comment's marks; it is kept as it is`);
    process.exit(1);
  }
  const parts = text.replace(/\/\*[\s\S]*?\*\//g, '').split(/("[^"\n]*"|'[^'\n]*')/);
  return parts.map((part, i) => (i % 2 === 1 ? part : part.replace(/\s+/g, ' ').replace(/ ?([{};,>]) ?/g, '$1')
    .replace(/: /g, ':').replace(/;}/g, '}'))).join('').trim();
}

writeFileSync(out, (source.endsWith('.css') ? styleSheet() : await script()) + '\n');
