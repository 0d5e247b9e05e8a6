#!/usr/bin/env bash
# The Debian package is reproducible: `make package` run on two copies of the source, in two
# folders of different names and depths, gives two .deb files with the same bytes. When they
# differ, the files inside that differ are named.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "test-reproducible: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source as it stands (committed or not), without build trees.
copy() {  # copy FOLDER
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard | xargs -0 -I{} sh -c '[ -e "$1" ] && echo "$1"' _ {} |
    tar -cf - -T - | tar -xf - -C "$1"
}
first=$work/one/vortana
second=$work/second/deeper/vortana-src
copy "$first"
copy "$second"
for source in "$first" "$second"; do
  (unset SOURCE_DATE_EPOCH; make -C "$source" --no-print-directory package PACKAGE_BUILD=build-package) \
    >"$source.log" 2>&1 || { tail -20 "$source.log" >&2; fail "make package failed in $source"; }
done
debs=("$first"/build-package/vortana_*.deb)
other=("$second"/build-package/vortana_*.deb)
[[ ${#debs[@]} -eq 1 && ${#other[@]} -eq 1 ]] || fail "expected one .deb in each build"
if ! cmp -s "${debs[0]}" "${other[0]}"; then
  for deb in "${debs[0]}" "${other[0]}"; do
    mkdir -p "$deb.x"
    (cd "$deb.x" && ar x "$deb" && mkdir data control && tar -xf data.tar.* -C data && tar -xf control.tar.* -C control)
  done
  diff -r "${debs[0]}.x" "${other[0]}.x" >&2 || true
  cmp -l "${debs[0]}" "${other[0]}" | head -5 >&2 || true
  fail "the two builds differ: $(basename "${debs[0]}")"
fi
date=$(dpkg-deb --fsys-tarfile "${debs[0]}" | tar -tvf - | awk 'NR == 1 { print $4, $5 }')
echo "test-reproducible: $(basename "${debs[0]}") is the same, bit for bit, in both builds ($(stat -c %s "${debs[0]}") bytes, files dated $date)"
