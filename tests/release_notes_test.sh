#!/usr/bin/env bash
# The release notes made from CHANGELOG.md and LICENSE: the files the build made for the package
# are valid and list every release, and the generator reads a small changelog right and refuses
# malformed ones. $1 is the vortana binary; the package files sit in package-files/ beside it.
set -euo pipefail
files="$(dirname "$1")/package-files"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
notes="$source_dir/packaging/release-notes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "release_notes_test: $*" >&2; exit 1; }

# The build's files: a valid metainfo and a readable changelog, each with every released version
# of CHANGELOG.md, newest first.
released=$(sed -n 's/^## \[\([0-9.]*\)\] - .*/\1/p' "$source_dir/CHANGELOG.md")
metainfo=("$files"/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "${metainfo[0]}" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "metainfo invalid"; }
[[ $(grep -o '<release version="[^"]*"' "${metainfo[0]}" | cut -d'"' -f2) == "$released" ]] ||
  fail "the metainfo releases are not those of CHANGELOG.md"
zcat "$files/changelog.gz" >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 | sed -n "s/^Version: //p") == "$released" ]] ||
  fail "the Debian changelog's versions are not those of CHANGELOG.md"
grep -q '^License: Expat$' "$files/copyright" || fail "copyright"

# A small changelog: the unreleased section stays out, items and continuation lines are joined,
# code marks dropped, and the metainfo escapes what XML must.
cat >"$work/CHANGELOG.md" <<'MD'
# Changelog

## [Unreleased]

### Added

- Not yet released.

## [2.1.0] - 2027-03-01

### Fixed

- A `--flag` that failed
  when given twice & more than <three> times.

## [2.0.0] - 2027-01-15

### Added

- The first thing.
MD
bash "$notes" debian-changelog "$work/CHANGELOG.md" 2.1.0 "Somebody <someone@example.org>" >"$work/deb"
[[ $(dpkg-parsechangelog -l "$work/deb" --all --format rfc822 | sed -n "s/^Version: //p" | tr '\n' ' ') == "2.1.0 2.0.0 " ]] || fail "versions: $(cat "$work/deb")"
[[ $(dpkg-parsechangelog -l "$work/deb" -S Date) == "Mon, 01 Mar 2027 12:00:00 +0000" ]] || fail "date"
grep -q 'A --flag that failed when given twice & more than <three> times.' "$work/deb" || fail "item: $(cat "$work/deb")"
! grep -q 'Not yet released' "$work/deb" || fail "the unreleased section reached the changelog"
awk 'length > 80 { exit 1 }' "$work/deb" || fail "a line longer than 80 characters"
printf '<r>\n  @RELEASES@\n</r>\n' >"$work/template"
bash "$notes" metainfo "$work/CHANGELOG.md" 2.1.0 "$work/template" >"$work/xml"
grep -q '<li>A --flag that failed when given twice &amp; more than &lt;three&gt; times.</li>' "$work/xml" || fail "xml: $(cat "$work/xml")"
grep -q '<release version="2.0.0" date="2027-01-15">' "$work/xml" || fail "xml release"

# Refused: a version that is not the newest release, a malformed release heading, stray text.
expect_refusal() {
  local what=$1 pattern=$2; shift 2
  if "$@" >"$work/out" 2>"$work/err"; then fail "accepted $what"; fi
  grep -q "$pattern" "$work/err" || fail "$what: $(cat "$work/err")"
}
expect_refusal "an old version" "the package is version 2.2.0" \
  bash "$notes" debian-changelog "$work/CHANGELOG.md" 2.2.0 "S <s@example.org>"
sed 's/^## \[2.0.0\] - 2027-01-15/## 2.0.0 (January)/' "$work/CHANGELOG.md" >"$work/bad-heading.md"
expect_refusal "a malformed heading" 'bad-heading.md:16: a release heading' \
  bash "$notes" metainfo "$work/bad-heading.md" 2.1.0 "$work/template"
printf 'stray text\n' >>"$work/CHANGELOG.md"
expect_refusal "stray text" 'not a heading or an item: stray text' \
  bash "$notes" debian-changelog "$work/CHANGELOG.md" 2.1.0 "S <s@example.org>"
echo "release notes ok"
