// The page's own files as the site serves them, without what only a reader needs: the scripts
// without their comments and layout, their local variables with short names (terser, which
// neither compresses nor renames a function, so that a fault's stack names the same functions;
// a licence's comment stays), the style sheet without its comments and indentation.
//
// Usage: node web/minify.mjs IN.js|IN.css OUT
import { readFileSync, writeFileSync } from 'node:fs';
import { minify } from 'terser';

const [source, out] = process.argv.slice(2);
if (!source || !out || !/\.(js|css)$/.test(source)) {
  console.error('usage: node web/minify.mjs IN.js|IN.css OUT');
  process.exit(2);
}
const text = readFileSync(source, 'utf8');

async function script() {
  const { code } = await minify(text, {
    compress: false, mangle: { keep_fnames: true }, ecma: 2020, format: { comments: /Copyright|License/ },
  });
  return code;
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
