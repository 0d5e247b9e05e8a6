#!/usr/bin/env bash
# The command line: the headless contract, bad input and unwritable outputs.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name"; fi
}
state_of() { "$bin" --headless --keys "$1" --state | sed -E 's/.*"state": "([A-Za-z]+)".*/\1/'; }

check "empty script stops on the title" [ "$(state_of "")" = Title ]
check "esc finishes" [ "$(state_of "esc")" = Finished ]
check "enter enter stays polling" [ "$(state_of "enter enter")" = ActivityPolling ]
out=$("$bin" --headless --keys "enter space enter esc enter" --state)
check "run, exit and back gives the start values" grep -q '"state": "ActivityPolling", "A1": 1, "A2": 5, "B1": 1, "B2": 5, "SelectedField": 1, "ColorChoice": 1, "PointColor": 1, "ChooserY": 310, "DefinitionFailed": 0' <<<"$out"
check "state has every field" python3 -c '
import json, sys
s = json.loads(sys.argv[1])
keys = ["state","A1","A2","B1","B2","SelectedField","ColorChoice","PointColor","ChooserY","DefinitionFailed","KeyCode","ColorMap","polls","tones"]
assert list(s) == keys, list(s)
assert len(s["ColorMap"]) == 16 and s["ColorMap"][0] == 0
assert all(len(t) == 2 for t in s["tones"])
' "$out"

"$bin" --headless --keys "enter" --dump "$tmp/screen.pgm" --png "$tmp/screen.png"
check "dump and png written" [ -s "$tmp/screen.pgm" -a -s "$tmp/screen.png" ]
check "dump is a 640x350 PGM of colour indexes" python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
header = b"P5\n640 350\n15\n"
assert data.startswith(header), data[:20]
pixels = data[len(header):]
assert len(pixels) == 640 * 350 and max(pixels) <= 15
' "$tmp/screen.pgm"
check "png has the PNG signature" python3 -c '
import sys; assert open(sys.argv[1], "rb").read(8) == b"\x89PNG\r\n\x1a\n"' "$tmp/screen.png"

usage_error() {  # usage_error NEEDLE ARGS...: exit 2, one line naming it, then the usage
  local needle="$1"; shift
  local err
  err=$("$bin" "$@" 2>&1 >/dev/null)
  local code=$?
  [ $code -eq 2 ] && head -1 <<<"$err" | grep -qF -- "$needle" && grep -q '^usage:' <<<"$err"
}
check "unknown option" usage_error "--frobnicate" --frobnicate
check "malformed seed" usage_error "12x" --headless --seed 12x
check "negative speed" usage_error "-5" --speed -5
check "missing value" usage_error "--keys" --headless --keys
check "unknown token" usage_error "jump" --headless --keys "enter jump"
check "keys without headless" usage_error "--headless" --keys "enter"

"$bin" --headless --keys "" --dump "$tmp/no/such/dir/x.pgm" 2>"$tmp/err"
code=$?
check "unwritable dump exits 1" [ $code -eq 1 ]
check "unwritable dump says so" grep -q "cannot write" "$tmp/err"
mkdir "$tmp/ro" && chmod 500 "$tmp/ro"
if [ "$(id -u)" -ne 0 ]; then
  "$bin" --headless --keys "" --png "$tmp/ro/x.png" 2>/dev/null
  check "read-only folder exits 1" [ $? -eq 1 ]
fi
"$bin" --headless --keys "" --png "$tmp/png-is-a-dir" --dump "$tmp/ok.pgm" 2>/dev/null; mkdir -p "$tmp/adir"
"$bin" --headless --keys "" --png "$tmp/adir" 2>/dev/null
check "a folder as target exits 1" [ $? -eq 1 ]
check "no partial files left" [ -z "$(find "$tmp" -name '*.tmp*')" ]
check "--help documents options and keys" bash -c '"$1" --help | grep -q -- "--speed" && "$1" --help | grep -q "F11"' _ "$bin"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
