#!/usr/bin/env bash
# The font specimen builds a PNG, and the committed docs/font-specimen.png still shows the fonts
# as they are drawn now. $1 is the vortana binary; the specimen program sits beside it.
set -euo pipefail
specimen="$(dirname "$1")/vortana-specimen"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$specimen" "$work/specimen.png"
[[ "$(head -c 8 "$work/specimen.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || {
  echo "not a PNG: $work/specimen.png" >&2; exit 1; }

# Compare the pixels, not the bytes: the compressed stream may differ between zlib builds.
differing=$(compare -metric AE "$work/specimen.png" "$source_dir/docs/font-specimen.png" null: 2>&1 || true)
if [[ "$differing" != "0" ]]; then
  echo "docs/font-specimen.png is out of date ($differing pixels differ); regenerate it with" >&2
  echo "  build/vortana-specimen docs/font-specimen.png" >&2
  exit 1
fi

# A bad path is reported, not a crash.
if "$specimen" "$work/missing-dir/x.png" 2>"$work/err"; then
  echo "writing into a missing directory succeeded" >&2; exit 1
fi
grep -q '^vortana-specimen: ' "$work/err"
echo "specimen ok"
