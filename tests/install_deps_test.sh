#!/usr/bin/env bash
# The set-up script asks for Debian's node and npm for the browser test when the commands are
# missing, and for nothing of the kind when they are there.
set -euo pipefail
script=$(dirname "$0")/../scripts/install-deps.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_deps_test: $*" >&2; exit 1; }

# A PATH with what the script itself runs, and no node or npm.
mkdir "$tmp/bin"
for tool in bash dpkg-query id env; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done
wanted=$(PATH=$tmp/bin bash "$script" web-test --print)
grep -qw nodejs <<<"$wanted" || fail "no nodejs without node: '$wanted'"
grep -qw npm <<<"$wanted" || fail "no npm without npm: '$wanted'"
ln -s "$tmp/bin/bash" "$tmp/bin/node"
wanted=$(PATH=$tmp/bin bash "$script" web-test --print)
! grep -qw nodejs <<<"$wanted" || fail "nodejs although node is there: '$wanted'"
grep -qw npm <<<"$wanted" || fail "no npm without npm: '$wanted'"
ln -s "$tmp/bin/bash" "$tmp/bin/npm"
wanted=$(PATH=$tmp/bin bash "$script" web-test --print)
! grep -qwE 'nodejs|npm' <<<"$wanted" || fail "node or npm although both are there: '$wanted'"
# The other tasks never ask for them.
wanted=$(PATH=$tmp/bin bash "$script" test --print)
! grep -qwE 'nodejs|npm' <<<"$wanted" || fail "the test task asks for node: '$wanted'"
echo "install_deps_test: node and npm asked for exactly when missing"
