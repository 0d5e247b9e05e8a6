#!/usr/bin/env bash
# Checks the Debian package that `make package` built in build folder $1: what the
# distribution's package checker says about it, its control fields, its files (the menu entry,
# the icons, the manual page, the AppStream metadata, the copyright file and the changelog), the
# hardening of its binary, and runs the installed program headless from a scratch root the
# package was unpacked into.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
fail() { echo "test-package: $*" >&2; exit 1; }

shopt -s nullglob
debs=("$build"/vortana_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one vortana_*.deb in $build, found ${#debs[@]}"
deb=${debs[0]}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# The package checker: no error, warning or info tag (the info tags are the ones about
# hardening and stripping); pedantic and experimental tags are shown but do not fail.
lintian_out=$(lintian --display-info --pedantic --display-experimental --fail-on error,warning,info \
  "$deb" 2>&1) || { echo "$lintian_out" >&2; fail "lintian rejects $(basename "$deb")"; }
lintian_out=$(grep -v '^running with root privileges' <<<"$lintian_out" || true)
[[ -z $lintian_out ]] || echo "$lintian_out"
if grep -q '^[EWI]:' <<<"$lintian_out"; then fail "lintian tags above"; fi

# Control fields: name, a version, the shared libraries the binary needs.
[[ $(dpkg-deb -f "$deb" Package) == vortana ]] || fail "package name"
version=$(dpkg-deb -f "$deb" Version)
[[ -n $version ]] || fail "no version"
[[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "no maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libpng16-16; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin/vortana
[[ -x $bin ]] || fail "no /usr/bin/vortana"
# The command itself needs no window library; the window program beside it does, and the
# package depends on what it needs.
! objdump -p "$bin" | grep 'NEEDED.*libSDL2' >/dev/null || fail "/usr/bin/vortana itself links SDL2"
window=$root/usr/libexec/vortana/vortana-window
[[ -x $window ]] || fail "no window program at /usr/libexec/vortana/vortana-window"
objdump -p "$window" | grep 'NEEDED.*libSDL2' >/dev/null || fail "the window program does not link SDL2"
[[ $depends == *libsdl2* ]] || fail "the window program needs SDL2 but Depends lacks it: $depends"

# Hardening: every program is position-independent, with read-only relocations bound at start
# and no compiler notes left after stripping; the main one has the stack protector and
# fortified functions (lintian checks every program for unfortified calls). grep reads all of
# each listing (no -q): a grep that stops early kills the lister with SIGPIPE, which pipefail
# reports as a failure.
programs=0
while IFS= read -r -d '' f; do
  file -b "$f" | grep '^ELF' >/dev/null || continue
  programs=$((programs + 1))
  name=${f#"$root"}
  readelf -h "$f" | grep 'Type:.*DYN' >/dev/null || fail "$name is not position-independent"
  readelf -l "$f" | grep GNU_RELRO >/dev/null || fail "$name has no read-only relocations"
  readelf -d "$f" | grep 'FLAGS.*BIND_NOW' >/dev/null || fail "$name does not bind immediately"
  ! readelf -S "$f" | grep '\.comment' >/dev/null || fail "$name keeps its .comment section"
done < <(find "$root/usr" -type f -print0)
[[ $programs -ge 1 ]] || fail "no program in the package"
nm -D "$bin" | grep __stack_chk_fail >/dev/null || fail "the binary has no stack protector"
nm -D "$bin" | grep '_chk@' >/dev/null || fail "the binary uses no fortified functions"

desktop=$root/usr/share/applications/vortana.desktop
[[ -f $desktop ]] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "desktop categories"
# The window's class (tests/desktop_test.sh reads it under X), for taskbars to match the entry.
grep -qx 'StartupWMClass=vortana' "$desktop" || fail "the desktop entry does not name the window's class"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $root/usr/bin/$exec_name ]] || fail "the desktop entry runs '$exec_name', which the package does not install"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
for size in 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png
  file "$icon" | grep "PNG image data, $size x $size" >/dev/null || fail "no ${size}x${size} PNG icon at $icon"
done

# AppStream: a valid metainfo file named after its id, launching the package's desktop entry,
# whose newest release is the package's version.
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[[ ${#metainfos[@]} -eq 1 ]] || fail "expected one metainfo file, found ${#metainfos[@]}"
metainfo=${metainfos[0]}
appstreamcli validate --no-net --pedantic "$metainfo" >"$root/appstream.log" 2>&1 || {
  cat "$root/appstream.log" >&2; fail "appstreamcli rejects $metainfo"; }
# The whole tree: the metainfo together with the desktop entry and the icons it refers to.
appstreamcli validate-tree --no-net --pedantic "$root" >"$root/appstream.log" 2>&1 || {
  cat "$root/appstream.log" >&2; fail "appstreamcli rejects the installed tree"; }
id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")
[[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || fail "$(basename "$metainfo") does not match its id '$id'"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$desktop")"
newest=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[[ $newest == "$version" ]] || fail "the newest AppStream release is '$newest', the package is $version"

# The copyright file is machine-readable and carries the licence; the changelog is a Debian
# changelog whose newest entry is the package's version.
doc=$root/usr/share/doc/vortana
head -1 "$doc/copyright" | grep -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' >/dev/null ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^License: Expat$' "$doc/copyright" && grep -q 'Permission is hereby granted' "$doc/copyright" ||
  fail "the copyright file lacks the licence"
zcat "$doc/changelog.gz" >"$root/changelog"
[[ $(dpkg-parsechangelog -l "$root/changelog" -S Version) == "$version" ]] ||
  fail "the changelog's newest entry is not version $version"

page=$root/usr/share/man/man1/vortana.1.gz
[[ -f $page ]] || fail "no manual page"
bash tests/manpage_test.sh "$bin" "$page"

# The installed program runs.
"$bin" --help | grep -- '--headless' >/dev/null || fail "--help"
state=$("$bin" --headless --keys "esc" --state)
grep -q '"state": "Finished"' <<<"$state" || fail "a headless ESC on the title does not finish: $state"
state=$("$bin" --headless --keys "enter right up up space idle:1000 enter" --seed 3 --state --png "$root/run.png")
grep -q '"A2": 7' <<<"$state" || fail "a headless activity run: $state"
file "$root/run.png" | grep -q 'PNG image data, 640 x 350' || fail "--png"
# The installed command finds the installed window program (which, with no display, says so).
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --windowed 2>&1 >/dev/null) && fail "a window without a display"
grep -q 'no display' <<<"$err" || fail "the installed command does not start the window program: $err"
# On a virtual display the installed window opens and stays open until it is stopped.
code=0
runtime=$(mktemp -d) && chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime SDL_AUDIODRIVER=dummy bash tests/support/x_server.sh 1024x768x24 timeout 3 "$bin" --windowed >/dev/null 2>&1 || code=$?
rm -rf "$runtime"
[[ $code -eq 124 ]] || fail "the installed window did not stay open on a virtual display (exit $code)"
echo "test-package: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs and runs; Depends: $depends"
