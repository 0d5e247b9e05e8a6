#!/usr/bin/env bash
# The manual page documents every option and every key that `vortana --help` lists, and groff
# reads it without a warning. $1: the vortana binary; $2: the page (default packaging/vortana.1,
# gzipped pages are read too).
set -euo pipefail
binary=$1
page=${2:-$(dirname "$0")/../packaging/vortana.1}
fail() { echo "manpage_test: $*" >&2; exit 1; }

if [[ $page == *.gz ]]; then source=$(zcat "$page"); else source=$(cat "$page"); fi
warnings=$(printf '%s\n' "$source" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed: $warnings"
[[ -z $warnings ]] || fail "groff warns: $warnings"
text=$(printf '%s\n' "$source" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou 2>/dev/null)

help=$("$binary" --help)
options=$(printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || fail "no options found in --help"
for option in $options; do
  grep -qF -- "$option" <<<"$text" || fail "the page does not document $option"
done
# The key legend: every key name at the start of a line of the help's Keys section.
keys=$(printf '%s\n' "$help" | sed -n '/^Keys:/,$p' | tail -n +2 | sed -E 's/^ +//; s/  .*//' | tr ',/' '\n\n' | sed -E 's/^ +| +$//g' | grep -v '^$')
while IFS= read -r key; do
  grep -qF -- "$key" <<<"$text" || fail "the page does not document the key '$key'"
done <<<"$keys"
echo "manpage_test: $(wc -w <<<"$options") options and $(wc -l <<<"$keys") keys documented"
