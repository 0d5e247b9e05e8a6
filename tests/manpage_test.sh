#!/usr/bin/env bash
# The manual page documents every option and every key that `vortana --help` lists, is dated
# and versioned as the newest release of the changelog, and groff reads it without a warning.
# $1: the vortana binary; $2: the page (default the one the build made beside the binary,
# package-files/vortana.1; gzipped pages are read too).
set -euo pipefail
binary=$1
page=${2:-$(dirname "$binary")/package-files/vortana.1}
fail() { echo "manpage_test: $*" >&2; exit 1; }

if [[ $page == *.gz ]]; then source=$(zcat "$page"); else source=$(cat "$page"); fi
warnings=$(printf '%s\n' "$source" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed: $warnings"
[[ -z $warnings ]] || fail "groff warns: $warnings"
text=$(printf '%s\n' "$source" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou 2>/dev/null)

changelog="$(dirname "$0")/../CHANGELOG.md"
released=$(sed -n 's/^## \[\([0-9.]*\)\] - \([0-9-]*\)$/\1 \2/p' "$changelog" | head -1)
th=$(grep '^\.TH ' <<<"$source")
[[ $th == ".TH VORTANA 1 \"${released#* }\" \"vortana ${released% *}\" "* ]] ||
  fail "the page is not dated and versioned as the newest release ($released): $th"
[[ "vortana ${released% *}" == "$("$binary" --version)" ]] || fail "the newest release is not the program's version"

help=$("$binary" --help)
options=$(printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || fail "no options found in --help"
for option in $options; do
  grep -qF -- "$option" <<<"$text" || fail "the page does not document $option"
done
# The key legend: every key name at the start of a line of the help's Keys section (up to the
# blank line after it).
keys=$(printf '%s\n' "$help" | sed -n '/^Keys:/,/^$/p' | tail -n +2 | sed -E 's/^ +//; s/  .*//' | tr ',/' '\n\n' | sed -E 's/^ +| +$//g' | grep -v '^$')
while IFS= read -r key; do
  grep -qF -- "$key" <<<"$text" || fail "the page does not document the key '$key'"
done <<<"$keys"
# What the page says agrees with the program: a usage error prints two lines (and the page says
# so); where F12 saves is said by the page and by --help; a file with other hard links is replaced
# under the given name only.
usage=$("$binary" --frobnicate 2>&1 >/dev/null || true)
[[ $(wc -l <<<"$usage") -eq 2 ]] || fail "a usage error does not print two lines: $usage"
flat=$(tr -s ' \n' '  ' <<<"$text")
grep -qF "two lines on standard error" <<<"$flat" || fail "the page does not say a usage error prints two lines"
grep -qF "XDG_PICTURES_DIR" <<<"$flat" || fail "the page does not say where F12 saves"
grep -qF "XDG_PICTURES_DIR" <<<"$help" || fail "--help does not say where F12 saves"
grep -qF "hard links" <<<"$flat" || fail "the page does not say what becomes of hard links"
echo "manpage_test: $(wc -w <<<"$options") options and $(wc -l <<<"$keys") keys documented"
