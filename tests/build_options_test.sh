#!/usr/bin/env bash
# Warnings are errors in every preset build (make, the tests, CI) and not in a plain configure,
# so that another compiler's new warning stops no one who just builds the program.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "build_options_test: $*" >&2; exit 1; }

cmake -S "$source_dir" -B "$tmp/plain" -G Ninja -DVORTANA_TESTS=OFF >/dev/null
grep -qx 'VORTANA_WERROR:BOOL=OFF' "$tmp/plain/CMakeCache.txt" || fail "a plain configure turns VORTANA_WERROR on"
! grep -q -- '-Werror' "$tmp/plain/compile_commands.json" || fail "a plain configure compiles with -Werror"

(cd "$source_dir" && cmake --preset default -B "$tmp/preset" -DVORTANA_TESTS=OFF >/dev/null)
grep -q -- '-Werror' "$tmp/preset/compile_commands.json" || fail "the default preset compiles without -Werror"

python3 - "$source_dir/CMakePresets.json" <<'PY' || fail "a configure preset leaves VORTANA_WERROR off"
import json, sys
presets = json.load(open(sys.argv[1]))["configurePresets"]
off = [p["name"] for p in presets if p.get("cacheVariables", {}).get("VORTANA_WERROR") != "ON"]
assert not off, off
PY
echo "build_options_test: -Werror in every preset, not in a plain configure"
