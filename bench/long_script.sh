#!/usr/bin/env bash
# Peak memory of a headless run on a long key script streamed through standard input: $2 tokens
# (default ten million) of arrow keys, idle stretches and a run of points, into binary $1, with
# --png; then the same with --state, whose tones list grows with the script.
set -euo pipefail
binary=$1
tokens=${2:-10000000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script() {
  awk -v n="$tokens" 'BEGIN {
    split("up down left right idle:3 up right down left idle:1 space idle:20 enter", t, " ")
    print "seed:1 enter"
    for (i = 2; i < n; ++i) print t[(i % 13) + 1]
  }'
}
measure() {  # measure LABEL ARGS...
  local label=$1; shift
  script | /usr/bin/time -f "%M %e" -o "$tmp/time" "$binary" --headless --keys-file - "$@" >"$tmp/out"
  read -r kb seconds <"$tmp/time"
  echo "$label: $tokens tokens, peak memory $(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }') MB, $seconds s"
}
measure "--png" --png "$tmp/end.png"
measure "--state" --state
