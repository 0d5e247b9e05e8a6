// The result code written and read in JavaScript, for tests and benchmarks that need codes the
// program would never write (a forged score, another name on the same answers): a code's
// payload as fields, and fields sealed again with a right check value, as anyone can.
const ALPHABET = '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
const INTERVALS = new Set([0, 1, 4]);  // monte, descubra, escolha: A1 A2 B1 B2
const MEMBER = 2;

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const b of bytes) {
    crc ^= b;
    for (let i = 0; i < 8; i++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc) >>> 0;
}

function answerBits(kind) { return INTERVALS.has(kind) ? [5, 5, 5, 5] : kind === MEMBER ? [1] : [9]; }

export function decode(code) {
  const bits = [];
  for (const c of code.slice(3)) for (let i = 4; i >= 0; i--) bits.push((ALPHABET.indexOf(c) >> i) & 1);
  const payload = bits.slice(0, Math.floor(bits.length / 8) * 8 - 32);
  let at = 0;
  const get = (n) => { let v = 0n; for (let i = 0; i < n; i++) v = (v << 1n) | BigInt(payload[at++]); return v; };
  const int = (n) => Number(get(n));
  const sized = (n) => get(int(n));
  const r = { firsts: int(1), kinds: [], tasks: [] };
  for (let k = int(3); k > 0; k--) r.kinds.push(int(3));
  r.n = int(5) + 1;
  r.seed = sized(7);
  r.seconds = sized(5);
  r.name = '';
  for (let k = int(5); k > 0; k--) r.name += String.fromCharCode(int(8));
  for (let i = 0; i < r.n; i++) {
    const t = { kind: int(3), outcome: int(2) };
    if (r.firsts && t.outcome) t.first = answerBits(t.kind).map(int);
    t.answer = answerBits(t.kind).map(int);
    r.tasks.push(t);
  }
  return r;
}

export function encode(r) {
  const bits = [];
  const put = (v, n) => { for (let i = n - 1; i >= 0; i--) bits.push(Number((BigInt(v) >> BigInt(i)) & 1n)); };
  const sized = (v, n) => { const length = BigInt(v).toString(2).replace(/^0+/, '').length; put(length, n); put(v, length); };
  put(r.firsts, 1);
  put(r.kinds.length, 3);
  r.kinds.forEach((k) => put(k, 3));
  put(r.n - 1, 5);
  sized(r.seed, 7);
  sized(r.seconds, 5);
  put(r.name.length, 5);
  for (const c of r.name) put(c.charCodeAt(0), 8);
  for (const t of r.tasks) {
    put(t.kind, 3);
    put(t.outcome, 2);
    const widths = answerBits(t.kind);
    if (r.firsts && t.outcome) t.first.forEach((v, i) => put(v, widths[i]));
    t.answer.forEach((v, i) => put(v, widths[i]));
  }
  while (bits.length % 8) bits.push(0);
  const bytes = [];
  for (let i = 0; i < bits.length; i += 8) bytes.push(parseInt(bits.slice(i, i + 8).join(''), 2));
  const check = crc32([1, ...bytes]);
  bytes.push(check >>> 24, (check >>> 16) & 255, (check >>> 8) & 255, check & 255);
  const all = bytes.flatMap((b) => Array.from({ length: 8 }, (_, i) => (b >> (7 - i)) & 1));
  while (all.length % 5) all.push(0);
  let text = 'VT1';
  for (let i = 0; i < all.length; i += 5) text += ALPHABET[parseInt(all.slice(i, i + 5).join(''), 2)];
  return text;
}
