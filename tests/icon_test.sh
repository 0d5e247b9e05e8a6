#!/usr/bin/env bash
# The committed icons are what the icon tool draws now, and the tool refuses sizes it cannot
# draw. $1 is the vortana binary; the icon tool sits beside it.
set -euo pipefail
tool="$(dirname "$1")/vortana_icon"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$source_dir/packaging/icons.sh" "$tool" check

for size in 0 63 100 704 64x abc ""; do
  if "$tool" "$size" "$work/bad.png" 2>"$work/err"; then
    echo "the icon tool drew size '$size'" >&2; exit 1
  fi
  grep -q '^usage: vortana_icon' "$work/err"
  [[ ! -e $work/bad.png ]] || { echo "size '$size' left a file" >&2; exit 1; }
done
if "$tool" 64 "$work/missing-dir/x.png" 2>"$work/err"; then
  echo "writing into a missing directory succeeded" >&2; exit 1
fi
grep -q '^vortana_icon: cannot write' "$work/err"
echo "icons ok"
