#!/usr/bin/env bash
# The command line: the headless contract, bad input and unwritable outputs.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/support/checks.sh"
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

check "unknown option" usage_error "--frobnicate" --frobnicate
check "malformed seed" usage_error "12x" --headless --seed 12x
check "negative speed" usage_error "-5" --speed -5
check "missing value" usage_error "--keys" --headless --keys
check "unknown token" usage_error "jump" --headless --keys "enter jump"
check "unknown token: where it is" usage_error "--keys:1:7:" --headless --keys "enter jump"
check "keys without headless" usage_error "--headless" --keys "enter"
check "keys file without headless" usage_error "--keys-file needs --headless" --keys-file -
check "speed has no effect headless" usage_error "--speed has no effect with --headless" --headless --speed 5 --state
check "windowed has no effect headless" usage_error "--windowed" --headless --windowed
check "keys given twice" usage_error "--keys given twice" --headless --keys enter --keys esc
check "seed given twice" usage_error "--seed given twice" --headless --seed 1 --seed 2
# Every option the help lists: given twice it is refused, and one that takes a value refuses to
# stand last without it ("[VALUE]" marks a value that may be left out).
while read -r option placeholder; do
  case "$placeholder" in
    "" | "["*) value=() ;;
    N) value=(1) ;;
    '"VALUES"') value=("A=3;13") ;;
    *) value=(x) ;;
  esac
  if [ ${#value[@]} -gt 0 ]; then
    check "$option without its value" usage_error "option $option needs a value" --headless "$option"
  fi
  check "$option given twice" usage_error "option $option given twice" "$option" "${value[@]}" "$option" "${value[@]}"
done < <("$bin" --help | sed -n '/^Options:/,/^$/p' | sed -nE 's/^  (-[a-z], )?(--[a-z-]+)( ([^ ]+))?  .*/\2 \4/p')
check "keys and keys file" usage_error "exclude each other" --headless --keys enter --keys-file -
check "idle names its largest value" usage_error "from 0 to 1000000000000" --headless --keys "idle:1000000000001"
check "idle at its largest value is fine" bash -c '"$1" --headless --keys "idle:1000000000000" --help >/dev/null' _ "$bin"
check "seed only at the start" usage_error "may only stand at the start of a script" --headless --keys "enter seed:3"
check "bad seed token" usage_error "seed:x" --headless --keys "seed:x"
check "a non-ASCII character is no key" usage_error "one printable ASCII character" --headless --keys "é"
# One file for both screen files is a usage error, also under two names (a hard link), and
# nothing is written.
check "--dump and --png on one file" usage_error "--dump and --png name the same file" --headless --dump "$tmp/one" --png "$tmp/one"
: >"$tmp/named"
ln "$tmp/named" "$tmp/also-named"
check "--dump and --png on two names of one file" usage_error "the same file" --headless --dump "$tmp/named" --png "$tmp/also-named"
check "and nothing was written" [ ! -e "$tmp/one" ] && [ ! -s "$tmp/named" ]
check "a long token is cut short" bash -c '
  err=$("$1" --headless --keys "$(printf "%0100000d" 0)" 2>&1); [ $? -eq 2 ] && [ ${#err} -lt 300 ]' _ "$bin"
check "control bytes are shown escaped" bash -c '
  err=$("$1" --headless --keys "$(printf "a\\033[2Jb")" 2>&1); [ $? -eq 2 ] && grep -qF "a\x1b[2Jb" <<<"$err"' _ "$bin"

# Key scripts from a file or standard input, read as they play.
printf 'enter
right up
	up
' >"$tmp/keys.txt"
check "keys file plays" grep -q '"A2": 7' <<<"$("$bin" --headless --keys-file "$tmp/keys.txt" --state)"
check "keys from standard input" grep -q '"A2": 7' <<<"$(printf 'enter right up up' | "$bin" --headless --keys-file - --state)"
check "keys file and --keys give the same state" [ "$("$bin" --headless --keys-file "$tmp/keys.txt" --state --seed 4)" = \
  "$("$bin" --headless --keys "enter right up up" --state --seed 4)" ]
# A script's seed:N is its seed unless --seed is given.
"$bin" --headless --keys "seed:7 enter space idle:300" --dump "$tmp/s7.pgm"
"$bin" --headless --keys "enter space idle:300" --seed 7 --dump "$tmp/seed7.pgm"
"$bin" --headless --keys "seed:7 enter space idle:300" --seed 8 --dump "$tmp/seed8.pgm"
"$bin" --headless --keys "enter space idle:300" --seed 8 --dump "$tmp/plain8.pgm"
check "seed:N seeds the run" cmp -s "$tmp/s7.pgm" "$tmp/seed7.pgm"
check "--seed wins over seed:N" cmp -s "$tmp/seed8.pgm" "$tmp/plain8.pgm"
check "the seeds differ" bash -c '! cmp -s "$1" "$2"' _ "$tmp/seed7.pgm" "$tmp/seed8.pgm"
printf 'enter
right
  jump up
' >"$tmp/bad.txt"
err=$("$bin" --headless --keys-file "$tmp/bad.txt" --png "$tmp/bad.png" 2>&1)
check "a bad token in a file: exit 2, file, line and column" bash -c '[ $1 -eq 2 ] && grep -qF "$2:3:3:" <<<"$3" && grep -qF "jump" <<<"$3"' _ $? "$tmp/bad.txt" "$err"
check "a bad token in a file writes nothing" [ ! -e "$tmp/bad.png" ]
"$bin" --headless --keys-file "$tmp/none.txt" --state >/dev/null 2>"$tmp/err"
check "a missing keys file exits 1 naming it" bash -c '[ $1 -eq 1 ] && grep -qF "none.txt" "$2"' _ $? "$tmp/err"
"$bin" --headless --keys-file "$tmp" --state >/dev/null 2>"$tmp/err"
check "a folder as keys file exits 1" bash -c '[ $1 -eq 1 ] && grep -q "cannot read" "$2"' _ $? "$tmp/err"

# Conventional messages.
check "--version" bash -c '[ "$("$1" --version)" = "vortana 1.0.0" ]' _ "$bin"
check "--help lists -h and the ranges" bash -c 'h=$("$1" --help) && grep -q -- "-h, --help" <<<"$h" && grep -q "0 to 26" <<<"$h" &&
  grep -q "0 to 18" <<<"$h" && grep -q "1 to 15" <<<"$h" && [ "$("$1" -h)" = "$h" ]' _ "$bin"
err=$("$bin" --headless --keys "enter" 2>&1 >/dev/null)
check "a headless run without output says it showed nothing" bash -c '[ $1 -eq 0 ] && grep -q "showed nothing" <<<"$2"' _ $? "$err"
check "a headless run with output is quiet" [ -z "$("$bin" --headless --keys "enter" --state 2>&1 >/dev/null)" ]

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

summary "cli test"
