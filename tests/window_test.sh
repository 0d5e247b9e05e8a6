#!/usr/bin/env bash
# The desktop window under a virtual X server: the refusal without a display, the 4:3
# letterboxed picture, the F12 screenshot, ESC ESC to quit and Ctrl+C (SIGINT) from a run; a
# quiet start, a window destroyed from outside, idle screens that sleep, and full screen with and
# without a window manager (bare servers of 1920 x 1080 and 1024 x 768).
set -u
bin="$1"
. "$(dirname "$0")/support/checks.sh"
finish() {
  summary "window test"
  exit
}

if [ "${2:-}" != --in-x ] && [ "${2:-}" != --full-screen-x ]; then
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --windowed 2>&1 >/dev/null)
  code=$?
  if grep -q "has no window" <<<"$err"; then
    echo "SKIP: this vortana was built without the window"
    exit 0
  fi
  check "no display: exit 1" [ "$code" -eq 1 ]
  check "no display: one line naming --headless" \
    bash -c '[ "$(wc -l <<<"$1")" -eq 1 ] && grep -q -- "--headless" <<<"$1"' _ "$err"
  for tool in Xvfb xdotool /usr/bin/import /usr/bin/convert python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: the window part needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh test)"
      finish
    fi
  done
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  bash "$(dirname "$0")/support/x_server.sh" 1024x768x24 bash "$0" "$bin" --in-x "$tmp"
  inner=$?
  check "window part under Xvfb" [ "$inner" -eq 0 ]
  for size in 1920x1080 1024x768; do
    bash "$(dirname "$0")/support/x_server.sh" "${size}x24" bash "$0" "$bin" --full-screen-x "$tmp" "$size"
    inner=$?
    check "full screen with no window manager at $size" [ "$inner" -eq 0 ]
  done
  finish
fi

# --- inside the X server -------------------------------------------------------------------
tmp="$3"
mkdir -p -m 700 "$tmp/run"
mkdir -p "$tmp/pics"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$tmp/run" XDG_PICTURES_DIR="$tmp/pics"
# Under AddressSanitizer the X11 and GL libraries leave a few small blocks behind; they are
# not the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The box of everything not black inside the window, as "W H X Y" (X, Y from the window's corner).
content_box() {  # content_box WINDOW SHOT
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root "$2"
  /usr/bin/convert "$2" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -format '%@' info: |
    sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/'
  echo " $WIDTH $HEIGHT"
}
# The picture is 4:3, fills the window one way and is centred the other way.
letterboxed() {  # letterboxed "W H X Y WINDOWW WINDOWH"
  python3 - "$1" <<'EOF'
import sys
w, h, x, y, ww, wh = map(int, sys.argv[1].split())
ok = abs(w / h - 4 / 3) <= 0.02
ok = ok and (abs(h - wh) <= 1 and abs(2 * x + w - ww) <= 2 or abs(w - ww) <= 1 and abs(2 * y + h - wh) <= 2)
print(("" if ok else "not ") + f"letterboxed: picture {w}x{h} at +{x}+{y} in a {ww}x{wh} window")
sys.exit(0 if ok else 1)
EOF
}

. "$(dirname "$0")/support/window.sh"

# The window shows exactly the screen in the PGM: display row r of 480 is screen row
# (2r + 1) * 350 / 960, each pixel in its palette colour.
shows_screen() {  # shows_screen WINDOW PGM
  capture_window "$1" "$tmp/exact.rgb" && matches_screen "$2" "$tmp/exact.rgb"
}
replays_to() {  # replays_to SCRIPT PGM WHAT: the window replays SCRIPT to the screen in PGM and ends with Ctrl+C
  "$bin" --windowed --replay "$1" 2>/dev/null &
  local pid=$! w
  w=$(window_of "$pid")
  check "the window replays $3 to the same screen" eventually 150 shows_screen "$w" "$2"
  [ -n "$w" ] && xdotool key --window "$w" ctrl+c
  check "the replaying window ends with Ctrl+C" exits_within "$pid" 50
}
# The whole 4:3 picture of the screen in the PGM, as large as the window holds it and centred:
# every screen pixel is found at the middle of its place, in its palette colour, and the bars
# beside or above it are black.
shows_whole_picture() {  # shows_whole_picture WINDOW PGM
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window "$1" "$tmp/whole.png"  # the window's own pixels, wherever a window manager put it
  /usr/bin/convert "$tmp/whole.png" "rgb:$tmp/whole.rgb"
  python3 - "$2" "$tmp/whole.rgb" "$WIDTH" "$HEIGHT" <<'EOF'
import sys
screen = open(sys.argv[1], "rb").read()[-640 * 350:]
shot = open(sys.argv[2], "rb").read()
w, h = int(sys.argv[3]), int(sys.argv[4])
assert len(shot) == w * h * 3, (len(shot), w, h)
palette = [bytes.fromhex(c) for c in ("000000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa "
                                      "555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff").split()]
if w * 3 >= h * 4:
    pw, ph = (8 * h + 3) // 6, h
else:
    pw, ph = w, (6 * w + 4) // 8
px, py = (w - pw) // 2, (h - ph) // 2
at = lambda x, y: shot[(y * w + x) * 3:(y * w + x) * 3 + 3]
wrong = [(x, y) for y in range(350) for x in range(640)
         if at(px + (2 * x + 1) * pw // 1280, py + (2 * y + 1) * ph // 700) != palette[screen[y * 640 + x]]]
assert not wrong, f"{len(wrong)} screen pixels not under their place in a {w}x{h} window, the first {wrong[0]}"
bars = [(x, y) for y in range(0, h, 7) for x in range(0, w, 7)
        if not (px <= x < px + pw and py <= y < py + ph) and at(x, y) != b"\0\0\0"]
assert not bars, f"the bars are not black at {bars[0]}"
EOF
}
# The context switches of all the program's threads: every time one of them woke.
wakeups() {  # wakeups PID
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}
sleeps() {  # sleeps PID SECONDS: the program woke less than once a second meanwhile
  local before after
  before=$(wakeups "$1")
  sleep "$2"
  after=$(wakeups "$1")
  [ $((after - before)) -lt "$2" ] || { echo "  woke $((after - before)) times in $2 s"; return 1; }
}
# Whether the mouse cursor is hidden (blank) where it stands.
cursor_hidden() {
  python3 - <<'EOF'
import ctypes, sys
x11, xfixes = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXfixes.so.3")
class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong))]
x11.XOpenDisplay.restype = ctypes.c_void_p
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
display = ctypes.c_void_p(x11.XOpenDisplay(None))
event, error, major, minor = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(6), ctypes.c_int(0)
xfixes.XFixesQueryExtension(display, ctypes.byref(event), ctypes.byref(error))
xfixes.XFixesQueryVersion(display, ctypes.byref(major), ctypes.byref(minor))
image = xfixes.XFixesGetCursorImage(display).contents
sys.exit(1 if any(image.pixels[i] >> 24 for i in range(image.width * image.height)) else 0)
EOF
}
cursor_shown() { ! cursor_hidden; }
# Full screen and its toggles on the display this runs in: the window covers it, the whole
# picture is there, the cursor is hidden exactly in full screen, also after toggles 1 ms apart.
full_screen_checks() {  # full_screen_checks DISPLAYSIZE
  local size="$1" w pid burst
  "$bin" --headless --seed 1 --keys "enter" --dump "$tmp/activity.pgm"
  "$bin" --seed 1 2>/dev/null &
  pid=$!
  w=$(window_of "$pid")
  check "$size: a window titled Vortana" [ -n "$w" ]
  [ -n "$w" ] || return
  xdotool mousemove 300 300
  xdotool key --window "$w" Return
  sized() { xdotool getwindowgeometry "$w" | grep -q "Geometry: $1\$"; }
  windowed() { ! sized "$size"; }
  in_step() { if sized "$size"; then cursor_hidden; else cursor_shown; fi; }
  check "$size: starts full screen over the whole display" eventually 50 sized "$size"
  check "$size: full screen shows the whole picture" eventually 30 shows_whole_picture "$w" "$tmp/activity.pgm"
  check "$size: no cursor in full screen" eventually 10 cursor_hidden
  xdotool key --window "$w" F11
  check "$size: F11 leaves full screen" eventually 50 windowed
  check "$size: the window shows the whole picture" eventually 30 shows_whole_picture "$w" "$tmp/activity.pgm"
  check "$size: the cursor in the window" eventually 10 cursor_shown
  xdotool key --window "$w" alt+Return
  check "$size: Alt+Enter covers the display again" eventually 50 sized "$size"
  check "$size: and shows the whole picture again" eventually 30 shows_whole_picture "$w" "$tmp/activity.pgm"
  # Whatever quick toggles end in, the program knows it, and the next F11 leads to the other state.
  for burst in 5 4; do
    xdotool key --window "$w" --delay 1 $(printf 'F11 %.0s' $(seq "$burst"))
    sleep 0.5
    check "$size: after $burst toggles 1 ms apart the program is in step with the window" in_step
    if sized "$size"; then
      xdotool key --window "$w" F11
      check "$size: and F11 then leaves full screen" eventually 50 windowed
    else
      xdotool key --window "$w" F11
      check "$size: and F11 then covers the display" eventually 50 sized "$size"
    fi
    check "$size: in step after that F11" eventually 10 in_step
  done
  xdotool key --window "$w" Escape Escape
  check "$size: ESC ESC ends the program" exits_within "$pid" 30
}

if [ "${2:-}" = --full-screen-x ]; then  # a display with no window manager
  full_screen_checks "$4"
  finish
fi

# The sound goes to a file: 16-bit stereo frames at 44100 Hz, silence between the clicks.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw" "$bin" --windowed --seed 1 2>"$tmp/err" &
pid=$!
w=$(window_of "$pid")
check "a window titled Vortana" [ -n "$w" ]
if [ -n "$w" ]; then
  xdotool key --window "$w" Return  # title -> activity
  sleep 0.2
  xdotool key --window "$w" Right Right Up  # three clicks
  sleep 0.2
  "$bin" --headless --seed 1 --keys "enter right right up" --dump "$tmp/screen.pgm"
  check "the 640x480 window shows the screen, each row of the 4:3 picture sampled at its middle" \
    eventually 30 shows_screen "$w" "$tmp/screen.pgm"
  check "the idle activity screen sleeps, its sound thread too" sleeps "$pid" 2
  xdotool key --window "$w" Escape  # activity -> exit screen, blue to its edges
  sleep 0.4
  check "the exit screen sleeps" sleeps "$pid" 2
  shows_letterboxed() { letterboxed "$(content_box "$w" "$tmp/shot.png")"; }
  xdotool windowsize "$w" 900 500
  check "wide window: bars left and right" eventually 30 shows_letterboxed
  xdotool windowsize "$w" 500 600
  check "tall window: bars above and below" eventually 30 shows_letterboxed

  xdotool key --window "$w" F12
  shot=""
  for _ in $(seq 30); do
    shot=$(ls "$tmp"/pics/vortana-*.png 2>/dev/null | head -1)
    [ -n "$shot" ] && break
    sleep 0.1
  done
  check "F12 saves a screenshot into the Pictures folder" [ -n "$shot" ]
  if [ -n "$shot" ]; then
    check "the screenshot is a 640x480 16-colour palette PNG" python3 - "$shot" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
chunks, i = {}, 8
while i < len(data):
    n, kind = struct.unpack(">I4s", data[i:i + 8])
    chunks.setdefault(kind, data[i + 8:i + 8 + n])
    i += 12 + n
w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (w, h, colour) == (640, 480, 3), (w, h, colour)
assert len(chunks[b"PLTE"]) == 16 * 3, len(chunks[b"PLTE"])
EOF
    check "the saving is reported on standard error" grep -qF "$shot" "$tmp/err"
  fi
  xdotool key --window "$w" Escape  # quit
fi
check "ESC ESC ends the program with status 0" exits_within "$pid" 50
check "three clicks of 1/32 tick (76 frames) each, alike in both speakers" python3 - "$tmp/sound.raw" <<'EOF'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
left, right = samples[0::2], samples[1::2]
assert list(left) == list(right), "the program's clicks differ between the speakers"
loud = sum(1 for s in left if s != 0)
assert loud == 3 * 76, loud
EOF

# Ctrl+C in the terminal (SIGINT) in the middle of a run of points. Job control keeps SIGINT
# alive in the background job, as it is for a program started from a terminal.
set -m
"$bin" --windowed --seed 1 2>"$tmp/sigint.err" &
pid=$!
set +m
w=$(window_of "$pid")
if [ -n "$w" ]; then
  xdotool key --window "$w" Return
  sleep 0.2
  xdotool key --window "$w" space
  sleep 0.3
fi
kill -INT "$pid" || { wait "$pid"; echo "  the program had ended with status $?: $(head -3 "$tmp/sigint.err")"; }
check "SIGINT during a run ends the program at once" exits_within "$pid" 20
# The same on an idle screen, where the program sleeps in the event wait with no timer.
set -m
"$bin" --windowed --seed 1 2>/dev/null &
pid=$!
set +m
w=$(window_of "$pid")
[ -n "$w" ] && xdotool key --window "$w" Return
sleep 0.5
kill -INT "$pid"
check "SIGINT on the idle activity screen ends the program at once" exits_within "$pid" 10

# Without a sound card the program is silent and says nothing; --verbose lets the sound driver
# tell why. (tests/desktop_test.sh tries more environments and a sound server.)
env -u SDL_AUDIODRIVER "$bin" --windowed 2>"$tmp/quiet.err" &
pid=$!
w=$(window_of "$pid")
sleep 0.3
[ -n "$w" ] && xdotool key --window "$w" Escape
check "ESC on the title ends the program" exits_within "$pid" 30
check "a quiet start: nothing on standard error" [ ! -s "$tmp/quiet.err" ]
[ -s "$tmp/quiet.err" ] && head -3 "$tmp/quiet.err"
if [ ! -e /dev/snd ] && ldconfig -p | grep -q libasound.so.2; then
  # The sound is opened for the first click.
  env -u SDL_AUDIODRIVER "$bin" --windowed --verbose 2>"$tmp/verbose.err" &
  pid=$!
  w=$(window_of "$pid")
  sleep 0.3
  [ -n "$w" ] && xdotool key --window "$w" Return && sleep 0.2 && xdotool key --window "$w" Right Escape Escape 2>/dev/null
  exits_within "$pid" 30
  check "--verbose: the sound library says there is no sound card" grep -q "^ALSA lib" "$tmp/verbose.err"
fi

# A window destroyed or killed by another program ends the program quietly, status 0.
for how in windowclose windowkill; do
  "$bin" --windowed 2>"$tmp/destroyed.err" &
  pid=$!
  w=$(window_of "$pid")
  sleep 0.3
  [ -n "$w" ] && xdotool "$how" "$w"
  check "xdotool $how: the program ends with status 0" exits_within "$pid" 30
  check "xdotool $how: nothing on standard error" [ ! -s "$tmp/destroyed.err" ]
  [ -s "$tmp/destroyed.err" ] && head -3 "$tmp/destroyed.err"
done

# A lesson recorded with real key presses on a preset (B = (2; 5)): colour 15 (white points stay
# on the plane after the run), a run of three seconds, ENTER, and Ctrl+C in the window. The
# headless program plays the recording to the window's last screen, random points included,
# without being told the preset, and the window replays it to the same screen.
"$bin" --windowed --preset "B=2;5" --record "$tmp/lesson.txt" 2>"$tmp/record.err" &
pid=$!
w=$(window_of "$pid")
recorded=no
if [ -n "$w" ]; then
  xdotool key --window "$w" Return
  sleep 0.3
  xdotool key --window "$w" Left Down Right Up Up Right Up Up Up Up Up Up Up Up Up Up Up Up
  sleep 0.3
  xdotool key --window "$w" space
  sleep 3
  xdotool key --window "$w" Return
  sleep 0.5
  capture_window "$w" "$tmp/last.rgb" && recorded=yes
  xdotool key --window "$w" ctrl+c
fi
check "a recording window ends with Ctrl+C" exits_within "$pid" 50
check "the window's last screen was captured" [ "$recorded" = yes ]
check "the recording is reported" grep -qF "session recorded to '$tmp/lesson.txt'" "$tmp/record.err"
check "the recording starts with its seed" grep -qE '^seed:[0-9]+$' <(head -1 "$tmp/lesson.txt")
check "the recording carries its preset" [ "$(sed -n 2p "$tmp/lesson.txt")" = "preset:A=1;5,B=2;5,cor=1" ]
"$bin" --headless --keys-file "$tmp/lesson.txt" --dump "$tmp/lesson.pgm"
check "the headless program plays the recording to the window's last screen" \
  matches_screen "$tmp/lesson.pgm" "$tmp/last.rgb"
check "the run left white points in A x B" python3 - "$tmp/lesson.pgm" <<'EOF'
import sys
screen = open(sys.argv[1], "rb").read()[-640 * 350:]
# A = (3; 12), B = (2; 5): the open rectangle lies within x = 91 to 269, rows 226 to 284.
white = sum(screen[y * 640 + x] == 15 for y in range(226, 285) for x in range(91, 270))
assert white > 500, white
EOF
replays_to "$tmp/lesson.txt" "$tmp/lesson.pgm" "the recording"

# A key during a replay ends it (that key does nothing else) and the program is the user's: the
# replayed RIGHT UP never come, the user's UP raises A1 once.
printf 'seed:1 enter idle:100000000 right up\n' >"$tmp/long.txt"
"$bin" --windowed --replay "$tmp/long.txt" 2>/dev/null &
pid=$!
w=$(window_of "$pid")
if [ -n "$w" ]; then
  sleep 0.5
  xdotool key --window "$w" Down
  sleep 0.2
  xdotool key --window "$w" Up
  sleep 0.2
fi
"$bin" --headless --seed 1 --keys "enter up" --dump "$tmp/taken.pgm"
check "a key takes the program over from a replay" eventually 30 shows_screen "$w" "$tmp/taken.pgm"
[ -n "$w" ] && xdotool key --window "$w" Escape Escape
check "after a replay ESC ESC still ends the program" exits_within "$pid" 50

# A set of exercises recorded in the window: the first task (monte) right with its rain, the
# second (pertence) wrong twice, then the results. The recording carries the set, so the
# headless program plays it to the window's results screen without being told the set, and
# the window replays it to the same screen.
set_keys=$(python3 "$(dirname "$0")/desafios_play.py" "$bin" "n=2 tipos=monte,pertence seed=11" right wrong,wrong)
"$bin" --windowed --desafios "n=2 tipos=monte,pertence seed=11" --record "$tmp/set.txt" 2>/dev/null &
pid=$!
w=$(window_of "$pid")
recorded=no
if [ -n "$w" ]; then
  for token in $set_keys; do
    case "$token" in
      idle:*) sleep 1; continue ;;
      enter) key=Return ;;
      space) key=space ;;
      *) key="${token^}" ;;  # Up, Down, Left, Right
    esac
    xdotool key --window "$w" "$key"
    sleep 0.05
  done
  sleep 0.5
  capture_window "$w" "$tmp/set.rgb" && recorded=yes
  xdotool key --window "$w" ctrl+c
fi
check "a window playing a set ends with Ctrl+C" exits_within "$pid" 50
check "the set's results screen was captured" [ "$recorded" = yes ]
check "the recording carries the set" [ "$(sed -n 2p "$tmp/set.txt")" = "desafios:n=2/tipos=monte,pertence/seed=11" ]
"$bin" --headless --keys-file "$tmp/set.txt" --dump "$tmp/set.pgm" --state >"$tmp/set.json"
check "the headless program plays the recorded set to its results" python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
assert s["state"] == "ExerciseResults", s["state"]
assert s["exercise"]["score"] == {"first": 1, "after_hint": 0, "wrong": 1}, s["exercise"]
' "$tmp/set.json"
check "the headless program plays the recorded set to the window's results screen" \
  matches_screen "$tmp/set.pgm" "$tmp/set.rgb"
replays_to "$tmp/set.txt" "$tmp/set.pgm" "the recorded set"

# Full screen by default, F11 and Alt+Enter to toggle: this needs a window manager.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  "$bin" --seed 1 2>/dev/null &
  pid=$!
  w=$(window_of "$pid")
  sized() { xdotool getwindowgeometry "$w" | grep -q "Geometry: $1\$"; }
  check "full screen at start" eventually 50 sized 1024x768
  xdotool key --window "$w" F11
  check "F11 leaves full screen" eventually 50 sized 640x480
  xdotool key --window "$w" alt+Return
  check "Alt+Enter goes back to full screen" eventually 50 sized 1024x768
  xdotool key --window "$w" Escape  # quit from the title
  check "ESC on the title ends the program" exits_within "$pid" 30
  full_screen_checks 1024x768
  kill "$wm"
else
  echo "skipped the full-screen checks: no openbox"
fi
finish
