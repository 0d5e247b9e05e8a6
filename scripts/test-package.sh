#!/usr/bin/env bash
# Checks the Debian package that `make package` built in build folder $1: its control fields,
# its files, the menu entry, the icon and the manual page, and runs the installed program
# headless from a scratch root the package was unpacked into.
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

# Control fields: name, a version, the shared libraries the binary needs.
[[ $(dpkg-deb -f "$deb" Package) == vortana ]] || fail "package name"
[[ -n $(dpkg-deb -f "$deb" Version) ]] || fail "no version"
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
! objdump -p "$bin" | grep -q 'NEEDED.*libSDL2' || fail "/usr/bin/vortana itself links SDL2"
window=$root/usr/libexec/vortana/vortana-window
[[ -x $window ]] || fail "no window program at /usr/libexec/vortana/vortana-window"
objdump -p "$window" | grep -q 'NEEDED.*libSDL2' || fail "the window program does not link SDL2"
[[ $depends == *libsdl2* ]] || fail "the window program needs SDL2 but Depends lacks it: $depends"

desktop=$root/usr/share/applications/vortana.desktop
[[ -f $desktop ]] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "desktop categories"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $root/usr/bin/$exec_name ]] || fail "the desktop entry runs '$exec_name', which the package does not install"
icon=$root/usr/share/icons/hicolor/64x64/apps/$(sed -n 's/^Icon=//p' "$desktop").png
file "$icon" | grep -q 'PNG image data, 64 x 64' || fail "no 64x64 PNG icon at $icon"

page=$root/usr/share/man/man1/vortana.1.gz
[[ -f $page ]] || fail "no manual page"
bash tests/manpage_test.sh "$bin" "$page"

# The installed program runs.
"$bin" --help | grep -q -- '--headless' || fail "--help"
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
XDG_RUNTIME_DIR=$runtime SDL_AUDIODRIVER=dummy xvfb-run -a timeout 3 "$bin" --windowed >/dev/null 2>&1 || code=$?
rm -rf "$runtime"
[[ $code -eq 124 ]] || fail "the installed window did not stay open on a virtual display (exit $code)"
echo "test-package: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs and runs; Depends: $depends"
