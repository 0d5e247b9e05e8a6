#!/bin/bash
# Peak memory of a headless run with --state on long key scripts: the script comes through a
# pipe (--keys-file -), every arrow key plays a tone, so the report's list of tones is as long as
# the script. The peak should stay flat as the script grows. With REFERENCE=path/to/vortana the
# reports are also compared byte for byte with that program's.
#   bench/state_memory.sh [BUILD/vortana] [TOKENS...]   (default: 1000000 10000000)
set -euo pipefail
program=${1:-build/vortana}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# seed:1 enter, then "up down" until the script has N tokens.
script() {
  awk -v n="$1" 'BEGIN { printf "seed:1 enter"; for (i = 2; i < n; i += 2) printf " up down"; print "" }'
}

# Peak resident memory in KB of one run, its report's size and checksum.
measure() {
  local bin=$1 n=$2
  script "$n" | /usr/bin/time -f "%M" -o "$tmp/peak" "$bin" --headless --keys-file - --state >"$tmp/report"
  echo "$(cat "$tmp/peak") $(stat -c %s "$tmp/report") $(sha256sum <"$tmp/report" | cut -c1-16)"
}

printf '%-10s %10s %12s %s\n' tokens "peak KB" "report B" "sha256 (first 16)"
status=0
for n in "${sizes[@]}"; do
  read -r peak bytes sum < <(measure "$program" "$n")
  printf '%-10s %10s %12s %s\n' "$n" "$peak" "$bytes" "$sum"
  tail -c 2 "$tmp/report" | grep -q '}' || { echo "the report is cut short"; status=1; }
  if [ -n "${REFERENCE:-}" ]; then
    read -r rpeak rbytes rsum < <(measure "$REFERENCE" "$n")
    printf '%-10s %10s %12s %s  (reference)\n' "$n" "$rpeak" "$rbytes" "$rsum"
    [ "$rsum" = "$sum" ] && [ "$rbytes" = "$bytes" ] || { echo "the reports differ"; status=1; }
  fi
done
exit $status
