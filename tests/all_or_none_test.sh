#!/usr/bin/env bash
# A headless run as a user types it: a table of command lines with the exit code, the number of
# lines on standard error and which files of the folder changed; then a full disk (a small file
# system of our own), killed writers followed by a second run, and a name of 250 bytes.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
. "$(dirname "$0")/support/checks.sh"
work="$tmp/work"
mkdir "$work"
cd "$work" || exit 1

long=$(printf 'n%.0s' {1..250})
printf 'esc bogus\n' >"$tmp/bogus.txt"
printf '\xef\xbb\xbfseed:3 enter up\n' >"$tmp/bom.txt"
preset=$(printf 'A%.0s' {1..100000})

# The folder as it is before each command: an old dump, an old PNG, a folder.
reset() {
  find "$work" -mindepth 1 -delete
  echo old >out.pgm
  echo old >out.png
  mkdir dir
}
snapshot() { find "$work" -mindepth 1 -printf '%P %y ' -exec sh -c '[ -f "$1" ] && md5sum <"$1" || echo' _ {} \; | sort; }

# row EXIT LINES "CHANGED" [in=FILE] [out=full|closed] [says=TEXT] -- ARGS...
# Runs `vortana --headless ARGS` (standard input FILE, else nothing; standard output a file, the
# full device or closed) and checks the exit code, the number of lines of standard error, that
# every line is printable and at most 256 bytes, that it says TEXT, and that exactly the names
# CHANGED ("-": none) differ afterwards.
row() {
  local code=$1 lines=$2 changed=$3 input=/dev/null output=file says=""
  shift 3
  while [ "$1" != -- ]; do
    case $1 in in=*) input=${1#in=} ;; out=*) output=${1#out=} ;; says=*) says=${1#says=} ;; esac
    shift
  done
  shift
  reset
  local before after got err n diff
  before=$(snapshot)
  case $output in
    file) "$bin" --headless "$@" <"$input" >"$tmp/stdout" 2>"$tmp/stderr" ;;
    full) "$bin" --headless "$@" <"$input" >/dev/full 2>"$tmp/stderr" ;;
    closed) "$bin" --headless "$@" <"$input" >&- 2>"$tmp/stderr" ;;
  esac
  got=$?
  after=$(snapshot)
  err=$(cat "$tmp/stderr")
  n=$(tr -cd '\n' <"$tmp/stderr" | wc -c)
  diff=$(comm -3 <(echo "$before") <(echo "$after") | awk '{print $1}' | sort -u | tr '\n' ' ')
  [ -n "$diff" ] || diff="- "
  local ok=yes
  [ "$got" -eq "$code" ] && [ "$n" -eq "$lines" ] && [ "$diff" = "$changed " ] || ok=no
  LC_ALL=C grep -q '[^[:print:]]' "$tmp/stderr" && ok=no
  awk 'length > 256 { exit 1 }' "$tmp/stderr" || ok=no
  [ -z "$says" ] || grep -qF -- "$says" <<<"$err" || ok=no
  [ "$code" -eq 0 ] || [ "$output" != file ] || [ "$code" -eq 1 ] || [ ! -s "$tmp/stdout" ] || ok=no
  [ $ok = yes ] || echo "  exit $got, $n lines, changed: $diff; $(head -c 300 <<<"$err")"
  [ $ok = yes ]
}

# All or none: a fault in any output, in any order, changes no file.
check "dump, then a PNG in a missing folder" row 1 1 - says="No such file" -- --keys enter --dump out.pgm --png nodir/x.png
check "a PNG in a missing folder, then the dump" row 1 1 - -- --keys enter --png nodir/x.png --dump out.pgm
check "the dump to standard output, the PNG nowhere" row 1 1 - -- --keys enter --dump - --png nodir/x.png
check "the PNG to a folder" row 1 1 - says="Is a directory" -- --keys enter --dump out.pgm --png dir
check "the PNG to a full device" row 1 1 - says="No space left" -- --keys enter --dump out.pgm --png /dev/full
check "a device written before the fault is named" row 1 2 - says="written before the fault: '/dev/null'" -- \
  --keys enter --dump /dev/null --png /dev/full
check "the state on a full disk: the dump stays" row 1 1 - out=full says="No space left on device" -- \
  --keys enter --state --dump out.pgm
check "both written" row 0 0 "out.pgm out.png" -- --keys enter --dump out.pgm --png out.png
# Standard output is an output too.
check "--state on a full disk" row 1 1 - out=full says="No space left on device" -- --keys enter --state
check "--state on a closed standard output" row 1 1 - out=closed says="Bad file descriptor" -- --keys enter --state
# Every message is bounded and escaped; one name for standard input.
check "a seed of three lines" row 2 2 - says="not '1\x0a2\x0a3'" -- --seed $'1\n2\n3' --dump out.pgm
check "an option with an escape sequence" row 2 2 - says="'--\x1b[2J'" -- $'--\e[2J' --dump out.pgm
check "a preset of 100,000 characters" row 2 2 - says="AAA..." -- --preset "$preset" --dump out.pgm
check "an empty file name" row 2 2 - says="needs a file name, not an empty one" -- --keys enter --dump ""
check "an empty script file name" row 2 2 - says="needs a file name" -- --keys-file "" --dump out.pgm
check "a script file that is not there" row 1 1 - says="'nothing.txt'" -- --keys-file nothing.txt --dump out.pgm
check "standard input named in a token error" row 2 2 - in="$tmp/bogus.txt" says="standard input:1:5: bad key script token 'bogus'" -- \
  --keys-file - --dump out.pgm
# One script, one verdict, however it is given.
check "--keys: a bad token after the end" row 2 2 - -- --keys "esc bogus" --state --dump out.pgm
check "--keys-file: the same" row 2 2 - says="bogus.txt:1:5" -- --keys-file "$tmp/bogus.txt" --state --dump out.pgm
# Scripts saved by ordinary editors; long names.
check "a byte-order mark" row 0 0 "out.pgm" -- --keys-file "$tmp/bom.txt" --dump out.pgm
check "a name of 250 bytes" row 0 0 "$long" -- --keys enter --dump "$long"
check "a name of 256 bytes" row 1 1 - says="File name too long" -- --keys enter --dump "${long}nnnnnn"
for option in --help --version; do
  check "$option on a full disk" bash -c '"$1" $2 >/dev/full 2>"$3"; [ $? -eq 1 ] && grep -q "No space left on device" "$3"' \
    _ "$bin" $option "$tmp/e"
  check "$option on a closed standard output" bash -c '"$1" $2 >&- 2>"$3"; [ $? -eq 1 ] && grep -q "Bad file descriptor" "$3"' \
    _ "$bin" $option "$tmp/e"
done
reset
"$bin" --headless --keys-file "$tmp/bom.txt" --state >"$tmp/bom.json"
"$bin" --headless --keys "seed:3 enter up" --state >"$tmp/plain.json"
check "a byte-order mark changes nothing" cmp -s "$tmp/bom.json" "$tmp/plain.json"

# A full disk: a small file system of our own (in a namespace of our own, so no root is needed).
# The dump (224 KB) does not fit in 64 KB; the PNG, the old files and the state did.
small() {
  unshare -rm bash -c '
    mount -t tmpfs -o size=64k tmpfs "$1" || exit 77
    cd "$1"; echo old >out.pgm; echo old >out.png
    "$2" --headless --keys enter --png out.png --dump out.pgm 2>err; echo "exit $?"
    echo "lines $(wc -l <err)"; grep -c "No space left on device" err; cat out.pgm out.png; ls -A | tr "\n" " "
    echo; df -k . | tail -1' _ "$1" "$bin"
}
mkdir "$tmp/small"
if out=$(small "$tmp/small" 2>&1); then
  check "a full file system: exit 1, one line, both files old, nothing left" \
    [ "$(head -6 <<<"$out" | tr '\n' ' ')" = "exit 1 lines 1 1 old old err out.pgm out.png  " ]
  # Three small files, a page each: the space of the dump that did not fit is given back.
  check "a full file system: its space is given back" awk 'END { exit !($3 <= 12) }' <<<"$out"
else
  echo "skipped: no file system of our own here ($(head -1 <<<"$out"))"
fi

# Killed writers: whenever one is killed, the folder holds the old files or complete new ones,
# and no temporary file. A temporary of ours whose process is gone goes at the next write.
"$bin" --headless --keys-file "$tmp/bom.txt" --dump "$tmp/expected.pgm" --png "$tmp/expected.png"
echo old >"$tmp/old"
big="$tmp/big.txt"
awk 'BEGIN { printf "seed:3 enter"; for (i = 0; i < 100000; i++) printf " idle:1"; print " up" }' >"$big"
reset
leftovers=0
for i in $(seq 30); do
  "$bin" --headless --keys-file "$big" --dump out.pgm --png out.png &
  sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL $! 2>/dev/null
  wait $! 2>/dev/null
  [ "$(ls -A | tr '\n' ' ')" = "dir out.pgm out.png " ] || leftovers=$((leftovers + 1))
  for f in pgm png; do
    cmp -s out.$f "$tmp/old" || cmp -s out.$f "$tmp/expected.$f" || leftovers=$((leftovers + 1))
  done
done
check "30 killed writers: old or complete files, nothing else" [ $leftovers -eq 0 ]
sh -c 'exit 0' &
gone=$!
wait $gone
touch ".vortana-tmp-$gone-0" ".out.pgm.tmp-$gone-2" ".vortana-tmp-$$-0" ".vortana-tmp-notes"
"$bin" --headless --keys-file "$tmp/bom.txt" --dump out.pgm
check "the next run removes the temporaries of a run that is gone, and only those" \
  [ "$(ls -A | tr '\n' ' ')" = ".vortana-tmp-$$-0 .vortana-tmp-notes dir out.pgm out.png " ]
check "and writes its file" cmp -s out.pgm "$tmp/expected.pgm"

summary "all-or-none test"
