#!/usr/bin/env bash
# The result code of a finished set: the QR code of a headless picture of the results screen is
# read by an independent decoder (zbarimg) to the text --state gives, in every picture the
# program writes; the name of --aluno changes the code and its limits are usage errors.
set -u
bin="$1"
here="$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/support/checks.sh"
play() { python3 "$here/desafios_play.py" "$bin" "$@"; }
code_of() {  # code_of SET KEYS [ARGS...]: the result_code of --state
  local set="$1" keys="$2"; shift 2
  "$bin" --headless --desafios "$set" --keys "$keys" --state "$@" | python3 -c '
import json, sys
print(json.load(sys.stdin)["exercise"].get("result_code", ""))'
}
# scanned PICTURE: the text of the one QR code zbarimg finds in PICTURE.
scanned() { zbarimg --quiet --raw "$1" 2>/dev/null; }
pgm_to_png() {  # the colour indexes of a dump, as a grey picture zbarimg reads
  python3 -c '
import sys, zlib, struct
data = open(sys.argv[1], "rb").read()
pixels = data[len(b"P5\n640 350\n15\n"):]
rows = b"".join(b"\0" + bytes(v * 17 for v in pixels[y * 640:(y + 1) * 640]) for y in range(350))
def chunk(t, b): return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xffffffff)
open(sys.argv[2], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 640, 350, 8, 0, 0, 0, 0))
  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))' "$1" "$2"
}

SETS=("n=6 seed=42" "n=3 tipos=pertence,conte seed=7" "n=20 seed=123456789012")
PLANS=("right wrong,right right wrong,wrong right right" "wrong,wrong right wrong,right" \
  "$(printf 'wrong,wrong %.0s' {1..20})")
for i in 0 1 2; do
  set="${SETS[$i]}"
  keys=$(play "$set" ${PLANS[$i]})
  code=$(code_of "$set" "$keys" --aluno "Çécília Ñ 7")
  "$bin" --headless --desafios "$set" --keys "$keys" --aluno "Çécília Ñ 7" --png "$tmp/r$i.png" --dump "$tmp/r$i.pgm"
  pgm_to_png "$tmp/r$i.pgm" "$tmp/d$i.png"
  check "set '$set': --state gives a code" [ "${code:0:3}" = "VT3" ]
  check "set '$set': zbarimg reads the PNG's QR code as that code" [ "$(scanned "$tmp/r$i.png")" = "$code" ]
  check "set '$set': and the dump's" [ "$(scanned "$tmp/d$i.png")" = "$code" ]
done

# The name is in the code; without a name, the code is another; before the results, no code.
set="${SETS[0]}"
keys=$(play "$set" right right right right right right)
check "the name changes the code" [ "$(code_of "$set" "$keys" --aluno Rui)" != "$(code_of "$set" "$keys")" ]
check "an empty name is no name" [ "$(code_of "$set" "$keys" --aluno "")" = "$(code_of "$set" "$keys")" ]
check "no code before the results" [ -z "$(code_of "$set" "enter")" ]

check "a name of 24 characters is taken" "$bin" --headless --keys "" --state --aluno "ãããããããããããããããããããããããã" >/dev/null
for name in "ããããããããããããããããããããããããã" "$(printf 'tab\there')" "$(printf '\xf0\x9f\x99\x82')" "$(printf '\xc3')"; do
  check "--aluno refuses '$name'" usage_error "option --aluno needs at most 24 characters" --headless --aluno "$name" --keys ""
done
check "--aluno needs a value" usage_error "--aluno needs a value" --headless --aluno

summary result_code_test
