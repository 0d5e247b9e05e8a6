#!/usr/bin/env bash
# The screens and the state of the headless runs in tests/identity/scripts.txt, against what
# tests/identity/expected.txt holds for them: the SHA-256 of the --dump file and the --state
# line, byte for byte. A change that reorganises the code must leave every one alone.
#   identity_test.sh VORTANA          compare
#   identity_test.sh VORTANA --write  write expected.txt anew (only for a change meant to alter
#                                     a screen or the state, said so in its commit)
set -u
bin="$1"
here="$(dirname "$0")/identity"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/support/checks.sh"

# One line per run: name, tab, SHA-256 of the dump, tab, the state.
observe() {
  local name args
  while IFS=$'\t' read -r name args; do
    case "$name" in ''|'#'*) continue ;; esac
    eval "local argv=($args)"
    local state
    state=$("$bin" --headless "${argv[@]}" --dump "$tmp/screen.pgm" --state) || { echo "$name	exit $?"; continue; }
    printf '%s\t%s\t%s\n' "$name" "$(sha256sum <"$tmp/screen.pgm" | cut -d' ' -f1)" "$state"
  done <"$here/scripts.txt"
}

if [ "${2:-}" = --write ]; then
  observe >"$here/expected.txt"
  echo "wrote $(wc -l <"$here/expected.txt") runs to $here/expected.txt"
  exit 0
fi

observe >"$tmp/actual.txt"
check "as many runs as expected" [ "$(wc -l <"$tmp/actual.txt")" -eq "$(wc -l <"$here/expected.txt")" ]
while IFS=$'\t' read -r name dump state; do
  line=$(grep -F -- "$name	" "$tmp/actual.txt" | head -1)
  check "$name: screen" [ "$(cut -f2 <<<"$line")" = "$dump" ]
  check "$name: state" [ "$(cut -f3- <<<"$line")" = "$state" ]
done <"$here/expected.txt"
summary "identity"
