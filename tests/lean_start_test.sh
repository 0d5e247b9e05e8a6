#!/usr/bin/env bash
# A headless run, --help and --version load no window, sound or GL library: those come only
# with the window program, which `vortana` starts when a window is asked for. Without the window
# program beside it, `vortana` says so in one line.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/support/checks.sh"
window_libraries='sdl|x11|xcb|xext|xi\.|xrandr|wayland|xkbcommon|asound|pulse|pipewire|jack|sndfile|libgl|egl|gbm|drm|dbus|decor'
loads_no_window_library() {  # ARGS...
  local libs
  libs=$(LD_DEBUG=libs "$bin" "$@" 2>&1 >/dev/null | sed -nE 's/.*calling init: (.*)/\1/p')
  [ -n "$libs" ] || { echo "no library list from LD_DEBUG"; return 1; }
  ! grep -iE "$window_libraries" <<<"$libs"
}
check "a headless run loads no window library" loads_no_window_library --headless --keys "enter space idle:50" --state
check "a headless PNG loads no window library" loads_no_window_library --headless --keys enter --png "$tmp/x.png"
check "--help loads no window library" loads_no_window_library --help
loaded() {  # loaded PATTERN ARGS...: a library matching PATTERN is loaded
  local pattern=$1; shift
  LD_DEBUG=libs "$bin" "$@" 2>&1 >/dev/null | sed -nE 's/.*calling init: (.*)/\1/p' | grep -q "$pattern"
}
not_loaded() { ! loaded "$@"; }
check "libpng is loaded only to write a PNG" not_loaded libpng --headless --keys enter --dump "$tmp/x.pgm" --state
check "libpng is loaded to write a PNG" loaded libpng --headless --keys enter --png "$tmp/y.png"
check "--version loads no window library" loads_no_window_library --version

cp "$bin" "$tmp/vortana"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/vortana" --windowed 2>&1 >/dev/null)
code=$?
check "without the window program: exit 1" [ $code -eq 1 ]
check "without the window program: one line naming --headless" \
  bash -c '[ "$(wc -l <<<"$1")" -eq 1 ] && grep -q -- "--headless" <<<"$1"' _ "$err"
check "a usage error needs no window program" bash -c '"$1" --speed x 2>/dev/null; [ $? -eq 2 ]' _ "$tmp/vortana"
if [ -x "$(dirname "$bin")/vortana-window" ]; then
  # The window program is started (and finds no display): its own message, not the launcher's.
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --windowed 2>&1 >/dev/null)
  check "the window program is started and reports the display" bash -c '[ $1 -eq 1 ] && ! grep -q "not installed" <<<"$2" && grep -q -- "--headless" <<<"$2"' _ $? "$err"
fi
summary "lean start test"
