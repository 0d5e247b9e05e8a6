#!/usr/bin/env bash
# Turns CHANGELOG.md into the package's release notes: the Debian changelog, the <releases> of
# the AppStream metadata, and the copyright file with the licence from LICENSE.
#
#   release-notes.sh debian-changelog CHANGELOG.md VERSION "NAME <MAIL>"
#   release-notes.sh metainfo CHANGELOG.md VERSION TEMPLATE   (the template's @RELEASES@ line)
#   release-notes.sh copyright LICENSE TEMPLATE               (the template's @LICENSE@ line)
#   release-notes.sh manpage CHANGELOG.md VERSION PAGE        (@DATE@ and @VERSION@ in the page)
#   release-notes.sh release-date CHANGELOG.md VERSION        (YYYY-MM-DD of the newest release)
#
# Only released sections ("## [X.Y.Z] - YYYY-MM-DD") are release notes; [Unreleased] is not. The
# newest of them must be VERSION, the version being packaged.
set -euo pipefail
fail() { echo "release-notes: $*" >&2; exit 1; }

# The released sections as tab-separated records, newest first:
#   V version date | H heading | I item text (continuation lines joined)
parse() {
  awk -v file="$1" '
    function flush() { if (item != "") { print "I\t" item; item = "" } }
    /^## \[Unreleased\]/ { flush(); released = 0; next }
    /^## / {
      flush()
      if (!match($0, /^## \[[0-9]+\.[0-9]+\.[0-9]+\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/)) {
        printf "%s:%d: a release heading is \"## [X.Y.Z] - YYYY-MM-DD\": %s\n", file, NR, $0 > "/dev/stderr"
        bad = 1; exit
      }
      split($0, part, /[][]/)
      released = 1; print "V\t" part[2] "\t" substr($0, length($0) - 9); next
    }
    !released { next }
    /^### / { flush(); print "H\t" substr($0, 5); next }
    /^- / { flush(); item = substr($0, 3); next }
    /^  +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
    /^$/ { flush(); next }
    { printf "%s:%d: not a heading or an item: %s\n", file, NR, $0 > "/dev/stderr"; bad = 1; exit }
    END { flush(); exit bad }
  ' "$1"
}

# Checks that the newest release is the version being packaged.
newest_is() {
  local newest
  newest=$(awk -F'\t' '$1 == "V" { print $2; exit }' <<<"$1")
  [[ -n $newest ]] || fail "$2 has no released version"
  [[ $newest == "$3" ]] || fail "the newest release in $2 is '$newest', but the package is version $3"
}

# Wraps one item to WIDTH columns after FIRST (the bullet) and REST (the indent of the
# continuation lines), without code marks.
wrap() {
  tr -d '`' | fold -s -w "$1" | sed "s/ *\$//; 1s/^/$2/; 1!s/^/$3/"
}

debian_changelog() {
  local records version=$3 maintainer=$4
  records=$(parse "$2") || fail "cannot read $2"
  newest_is "$records" "$2" "$version"
  local kind v date heading=
  local first=1
  while IFS=$'\t' read -r kind v date; do
    case $kind in
      V)
        [[ $first -eq 1 ]] || printf '\n -- %s  %s\n\n' "$maintainer" "$stamp"
        first=0
        stamp=$(LC_ALL=C date -u -R -d "$date 12:00") || fail "bad date $date"
        printf 'vortana (%s) unstable; urgency=medium\n\n' "$v"
        heading=
        ;;
      H) heading=$v; printf '  * %s:\n' "$heading" ;;
      # Items under a heading are its sub-items; items of a release without headings are its own.
      I) if [[ -n $heading ]]; then wrap 72 '    - ' '      ' <<<"$v"; else wrap 74 '  * ' '    ' <<<"$v"; fi ;;
    esac
  done <<<"$records"
  printf '\n -- %s  %s\n' "$maintainer" "$stamp"
}

xml_escape() { sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g' | tr -d '`'; }

appstream_releases() {
  local records kind v date open=0
  records=$(parse "$1") || fail "cannot read $1"
  newest_is "$records" "$1" "$2"
  echo '  <releases>'
  while IFS=$'\t' read -r kind v date; do
    case $kind in
      V)
        [[ $open -eq 0 ]] || printf '        </ul>\n      </description>\n    </release>\n'
        printf '    <release version="%s" date="%s">\n      <description>\n        <ul>\n' "$v" "$date"
        open=1
        ;;
      H) ;;
      I) printf '          <li>%s</li>\n' "$(xml_escape <<<"$v")" ;;
    esac
  done <<<"$records"
  [[ $open -eq 0 ]] || printf '        </ul>\n      </description>\n    </release>\n'
  echo '  </releases>'
}

# Replaces the line holding only MARK in TEMPLATE with the output of a command.
fill_template() {
  local template=$1 mark=$2
  shift 2
  grep -qx " *$mark" "$template" || fail "$template has no $mark line"
  local body
  body=$("$@")
  awk -v mark="$mark" -v body="$body" '$1 == mark && NF == 1 { print body; next } { print }' "$template"
}

# The licence as a DEP-5 License paragraph body: the text after the title, the copyright line and
# the blank line after it, each line indented by one blank, empty lines as " .".
licence_body() {
  awk 'NR <= 4 { next } /^$/ { print " ."; next } { print " " $0 }' "$1"
}

# The date of the newest release, which must be VERSION.
release_date() {
  local records
  records=$(parse "$1") || fail "cannot read $1"
  newest_is "$records" "$1" "$2"
  awk -F'\t' '$1 == "V" { print $3; exit }' <<<"$records"
}

case ${1:-} in
  debian-changelog) [[ $# -eq 4 ]] || fail "usage: $0 debian-changelog CHANGELOG.md VERSION MAINTAINER"
    debian_changelog "$@" ;;
  metainfo) [[ $# -eq 4 ]] || fail "usage: $0 metainfo CHANGELOG.md VERSION TEMPLATE"
    fill_template "$4" @RELEASES@ appstream_releases "$2" "$3" ;;
  copyright) [[ $# -eq 3 ]] || fail "usage: $0 copyright LICENSE TEMPLATE"
    [[ $(sed -n 3p "$2") == "Copyright (c) "* ]] || fail "$2: the third line is not the copyright line"
    fill_template "$3" @LICENSE@ licence_body "$2" ;;
  manpage) [[ $# -eq 4 ]] || fail "usage: $0 manpage CHANGELOG.md VERSION PAGE"
    date=$(release_date "$2" "$3")
    grep -q '^\.TH .*@DATE@.*@VERSION@' "$4" || fail "$4: the .TH line has no @DATE@ and @VERSION@"
    sed "s/@DATE@/$date/g; s/@VERSION@/$3/g" "$4" ;;
  release-date) [[ $# -eq 3 ]] || fail "usage: $0 release-date CHANGELOG.md VERSION"
    release_date "$2" "$3" ;;
  *) fail "usage: $0 debian-changelog|metainfo|copyright|manpage|release-date ..." ;;
esac
