#!/usr/bin/env bash
# The window on a real desktop: recordings that are never lost (targets refused before the
# window opens, the keys kept as the session goes, a fallback file when the final write fails),
# a quiet standard error whatever the environment, and the window's class and icons.
set -u
bin="$1"
. "$(dirname "$0")/support/checks.sh"
finish() {
  summary "desktop test"
  exit
}

if [ "${2:-}" != --in-x ]; then
  if env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --windowed 2>&1 | grep -q "has no window"; then
    echo "SKIP: this vortana was built without the window"
    exit 0
  fi
  tmp=$(mktemp -d)
  chmod 755 "$tmp"
  trap 'rm -rf "$tmp"' EXIT
  # Targets that only the final write used to refuse, after the lesson: now refused at once,
  # before the window (with no display, a target that passed would get the display's message).
  mkdir "$tmp/t"
  ln -s missing/folder/lesson.txt "$tmp/t/dangling"
  mkfifo "$tmp/t/fifo"
  refused() {  # refused TARGET NEEDLE: exit 1 within 5 s, one line naming NEEDLE, nothing left
    local err code before
    before=$(ls -A "$tmp/t")
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$bin" --windowed --record "$1" 2>&1 >/dev/null)
    code=$?
    [ $code -eq 1 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && grep -qF -- "$2" <<<"$err" &&
      [ "$(ls -A "$tmp/t")" = "$before" ] || { echo "  exit $code: $err"; return 1; }
  }
  check "a dangling link into a missing folder is refused at once" \
    refused "$tmp/t/dangling" "missing/folder/lesson.txt', in a folder that does not exist"
  check "a pipe no program reads is refused at once" refused "$tmp/t/fifo" "no program reads from this pipe"
  check "a missing folder is refused at once" refused "$tmp/t/none/lesson.txt" "there is no folder"
  # A read-only file the user owns (for root, whom no mode stops, as another user).
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
  chmod 777 "$tmp/t"
  "${as_user[@]}" sh -c 'echo old >"$1" && chmod 444 "$1"' _ "$tmp/t/readonly"
  refused_as_user() { "${as_user[@]}" bash -c "$(declare -f refused); tmp=\$1 bin=\$2; refused \"\$3\" \"\$4\"" _ "$tmp" "$bin" "$@"; }
  check "a read-only file is refused at once" refused_as_user "$tmp/t/readonly" "Permission denied"
  check "and is left as it was" [ "$(cat "$tmp/t/readonly")" = old ]
  # An empty DISPLAY is no display: the program's own line, and nothing from the libraries.
  err=$(DISPLAY= env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$bin" --windowed 2>&1 >/dev/null)
  check "an empty DISPLAY: one line, the program's own" \
    bash -c '[ "$(wc -l <<<"$1")" -eq 1 ] && grep -q "^vortana: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY names one)" <<<"$1"' _ "$err"
  for tool in Xvfb xdotool xprop /usr/bin/import /usr/bin/convert python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: the window part needs Xvfb, xdotool, xprop and ImageMagick (scripts/install-deps.sh test)"
      finish
    fi
  done
  bash "$(dirname "$0")/support/x_server.sh" 1024x768x24 bash "$0" "$bin" --in-x "$tmp"
  check "window part under Xvfb" [ $? -eq 0 ]
  finish
fi

# --- inside the X server -------------------------------------------------------------------
tmp="$3"
mkdir -p -m 700 "$tmp/run"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$tmp/run" XDG_STATE_HOME="$tmp/state"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
. "$(dirname "$0")/support/window.sh"

# The desktop knows the window: its class is the menu entry's StartupWMClass, and it carries the
# program's icon in every size the package installs, pixel for pixel.
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
"$bin" --windowed 2>/dev/null &
pid=$!
w=$(window_of "$pid")
class=$(sed -n 's/^StartupWMClass=//p' "$source_dir/packaging/vortana.desktop")
check "the menu entry names the window's class" [ "$class" = vortana ]
has_class() { [ "$(xprop -id "$w" WM_CLASS 2>&1)" = "WM_CLASS(STRING) = \"$1\", \"$1\"" ]; }
check "the window's class is the menu entry's" eventually 30 has_class "$class"
has_icons() { xprop -len 100000000 -id "$w" -notype 32c _NET_WM_ICON >"$tmp/icon.txt" 2>&1 && grep -q "= [0-9]" "$tmp/icon.txt"; }
eventually 30 has_icons
for png in "$source_dir"/packaging/icons/vortana-*.png; do
  /usr/bin/convert "$png" "rgb:$tmp/$(basename "$png").rgb"
done
check "the window carries the installed icons, every size, pixel for pixel" \
  python3 - "$tmp/icon.txt" "$tmp" "$source_dir"/packaging/icons/vortana-*.png <<'EOF'
import os, re, sys
values = [int(v) for v in re.findall(r"\d+", open(sys.argv[1]).read().split("=", 1)[1])]
shown = {}
while values:
    w, h = values[0], values[1]
    shown[w] = (h, values[2:2 + w * h])
    values = values[2 + w * h:]
for png in sys.argv[3:]:
    size = int(re.search(r"vortana-(\d+)\.png$", png).group(1))
    assert size in shown, f"no {size}x{size} icon among {sorted(shown)}"
    h, pixels = shown[size]
    rgb = open(os.path.join(sys.argv[2], os.path.basename(png) + ".rgb"), "rb").read()
    want = [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2] for i in range(0, len(rgb), 3)]
    assert h == size and pixels == want, f"the {size}x{size} icon differs from {png}"
assert len(shown) == len(sys.argv) - 3, f"icons {sorted(shown)}"
EOF
kill "$pid"
wait "$pid" 2>/dev/null

# A session killed in its middle (SIGKILL, as a power cut would end it) leaves the keys played so
# far where a script reader finds them: beside a file target in FILE.part, in a pipe's reader.
mkdir "$tmp/k"
mkfifo "$tmp/k/fifo"
for target in file fifo; do
  if [ $target = file ]; then
    record="$tmp/k/lesson.txt" kept="$tmp/k/lesson.txt.part"
  else
    record="$tmp/k/fifo" kept="$tmp/k/from-fifo.txt"
    cat "$record" >"$kept" &
  fi
  "$bin" --windowed --seed 3 --record "$record" 2>/dev/null &
  pid=$!
  w=$(window_of "$pid")
  shot=no
  if [ -n "$w" ]; then
    xdotool key --window "$w" Return
    sleep 0.3
    xdotool key --window "$w" Right Up Up Left Down
    sleep 0.5
    capture_window "$w" "$tmp/killed.rgb" && shot=yes
  fi
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  wait  # the pipe's reader ends with the writer
  check "$target: the window was captured before the kill" [ $shot = yes ]
  [ $target = file ] && check "$target: the target itself is left as it was (none)" [ ! -e "$record" ]
  "$bin" --headless --keys-file "$kept" --dump "$tmp/killed.pgm"
  check "$target: the keys kept play to the window's last screen" matches_screen "$tmp/killed.pgm" "$tmp/killed.rgb"
done

# A final write that fails saves the session elsewhere and says where: a device that takes no
# data (writes to /dev/full fail) and a folder removed during the session.
for record in /dev/full "$tmp/gone/lesson.txt"; do
  mkdir -p "$tmp/gone"
  "$bin" --windowed --seed 5 --record "$record" 2>"$tmp/fallback.err" &
  pid=$!
  w=$(window_of "$pid")
  if [ -n "$w" ]; then
    xdotool key --window "$w" Return
    sleep 0.3
    xdotool key --window "$w" Right Up
    sleep 0.3
    rm -rf "$tmp/gone"
    xdotool key --window "$w" Escape Escape 2>/dev/null
  fi
  exits_within "$pid" 50
  code=$?
  saved=$(sed -n "s/.*; the session was saved to '\(.*\)'$/\1/p" "$tmp/fallback.err")
  check "$record: exit 1, one line naming the fallback file" \
    bash -c '[ $1 -eq 1 ] && [ "$(wc -l <"$2")" -eq 1 ] && [ -n "$3" ]' _ "$code" "$tmp/fallback.err" "$saved"
  [ -n "$saved" ] || head -3 "$tmp/fallback.err"
  check "$record: the fallback file is in the state folder" bash -c '[[ $1 == "$2"/vortana/vortana-session-* ]]' _ "$saved" "$tmp/state"
  tokens=$(grep -oE ' [a-z]+$' "$saved" 2>/dev/null | tr -d ' ' | tr '\n' ' ')
  check "$record: the fallback file holds the whole session" [ "$tokens" = "enter right up esc esc " ]
  check "$record: it plays headless" "$bin" --headless --keys-file "$saved" --dump /dev/null
  rm -f "$saved"
done

# A session that ends well leaves its recording and no journal.
"$bin" --windowed --record "$tmp/k/done.txt" 2>/dev/null &
pid=$!
w=$(window_of "$pid")
[ -n "$w" ] && xdotool key --window "$w" Return Right Escape Escape 2>/dev/null
exits_within "$pid" 50
check "a finished recording is written and its journal removed" \
  bash -c '[ -s "$1/done.txt" ] && [ ! -e "$1/done.txt.part" ]' _ "$tmp/k"

# --mudo: the keys click no more; the sound device is never opened (with the disk driver, no
# sound file appears), while without it the same keys write their clicks.
for mute in "" --mudo; do
  rm -f "$tmp/mute.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/mute.raw" "$bin" --windowed $mute 2>/dev/null &
  pid=$!
  w=$(window_of "$pid")
  [ -n "$w" ] && xdotool key --window "$w" Return && sleep 0.2 && xdotool key --window "$w" Right Up && sleep 0.3 &&
    xdotool key --window "$w" Escape Escape 2>/dev/null
  exits_within "$pid" 50
  if [ -n "$mute" ]; then
    check "--mudo: no sound device opened" [ ! -e "$tmp/mute.raw" ]
  else
    check "without --mudo the clicks are written" [ -s "$tmp/mute.raw" ]
  fi
done

# Nothing but the program's own lines on standard error, whatever the sound and the environment:
# the sound system with no card (ALSA) and a real sound server (PulseAudio, started here with a
# null output), under a missing or wrong runtime folder and a home that cannot be written (a
# plain file, which stops root too; a read-only folder for another user). Each run opens the
# sound with a click.
quiet_run() {  # quiet_run ENV...: the window, a click, ESC ESC; standard error stays empty
  local pid w
  env -u SDL_AUDIODRIVER "$@" "$bin" --windowed 2>"$tmp/quiet.err" &
  pid=$!
  w=$(window_of "$pid")
  [ -n "$w" ] || { echo "  no window"; kill "$pid"; return 1; }
  xdotool key --window "$w" Return
  sleep 0.2
  xdotool key --window "$w" Right
  sleep 0.3
  xdotool key --window "$w" Escape Escape 2>/dev/null
  exits_within "$pid" 50 || { echo "  the program did not end"; return 1; }
  [ ! -s "$tmp/quiet.err" ] || { head -3 "$tmp/quiet.err"; return 1; }
}
touch "$tmp/home-file"
mkdir -p "$tmp/home-readonly" && chmod 555 "$tmp/home-readonly"
quiet_checks() {  # quiet_checks LABEL ENV...
  local label=$1; shift
  check "$label, XDG_RUNTIME_DIR unset: nothing on standard error" quiet_run -u XDG_RUNTIME_DIR "$@"
  check "$label, XDG_RUNTIME_DIR missing: nothing on standard error" quiet_run XDG_RUNTIME_DIR="$tmp/none" "$@"
  check "$label, HOME missing: nothing on standard error" quiet_run HOME="$tmp/no-home" "$@"
  check "$label, HOME not a folder: nothing on standard error" quiet_run HOME="$tmp/home-file" "$@"
  check "$label, HOME read-only: nothing on standard error" quiet_run HOME="$tmp/home-readonly" "$@"
}
quiet_checks "no sound server"
if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
  mkdir -p -m 700 "$tmp/pulse" "$tmp/pulse-home"
  HOME="$tmp/pulse-home" XDG_RUNTIME_DIR="$tmp/pulse" pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --disallow-exit --disable-shm=yes -L module-null-sink -L module-native-protocol-unix >/dev/null 2>&1 &
  server=$!
  export PULSE_SERVER="unix:$tmp/pulse/pulse/native"
  check "the sound server answers" eventually 50 pactl info
  quiet_checks "PulseAudio" SDL_AUDIODRIVER=pulseaudio
  # The clicks reach the server (its null output's monitor records them, though not at their
  # pace), as a stream that is there only while there is sound: 2 s after the last click the
  # sound system is shut down.
  streams() { pactl list short sink-inputs | wc -l; }
  no_stream() { [ "$(streams)" -eq 0 ]; }
  parec -d null.monitor --raw --format=s16le --channels=1 --rate=44100 >"$tmp/heard.raw" 2>/dev/null &
  recorder=$!
  sleep 0.3
  env -u SDL_AUDIODRIVER "$bin" --windowed 2>/dev/null &
  pid=$!
  w=$(window_of "$pid")
  check "PulseAudio: no stream on the title screen" [ "$(streams)" -eq 0 ]
  if [ -n "$w" ]; then
    xdotool key --window "$w" Return
    sleep 0.3
    xdotool key --window "$w" Right Up Right Up
    sleep 0.3
    check "PulseAudio: a stream while the clicks sound" [ "$(streams)" -eq 1 ]
    check "PulseAudio: no stream 2 s after the last click" eventually 30 no_stream
    xdotool key --window "$w" Escape Escape 2>/dev/null
  fi
  check "PulseAudio: ESC ESC ends the program, status 0" exits_within "$pid" 50
  kill "$recorder"
  wait "$recorder" 2>/dev/null
  check "PulseAudio: the null output heard the clicks" python3 - "$tmp/heard.raw" <<'PY'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 1000)
assert loud >= 76, loud  # a click of 1/32 tick is 76 samples
PY
  # The ear's tones as the null output records them in stereo: on the activity's A x B,
  # (1; 5) x (1; 5), the cursor steps from (1; 1) through (2; 1) on the border, (2; 2) inside,
  # along the row to (6; 2) outside, and back to (5; 2) on the border. Each tone's pitch (zero
  # crossings), place (the two channels' levels) and wave (the share of a period above zero, and
  # the peak against the mean level) as the window played them. The monitor keeps the sound but
  # not the silences between (the device holds back while it is silent): the tones, 2 ticks each,
  # are cut from the sound as it comes.
  parec -d null.monitor --raw --format=s16le --channels=2 --rate=44100 >"$tmp/ear.raw" 2>/dev/null &
  recorder=$!
  sleep 0.3
  env -u SDL_AUDIODRIVER "$bin" --windowed 2>/dev/null &
  pid=$!
  w=$(window_of "$pid")
  if [ -n "$w" ]; then
    xdotool key --window "$w" Return
    sleep 0.5
    for key in d w d d d d a; do
      xdotool key --window "$w" "$key"
      sleep 0.3
    done
    xdotool key --window "$w" Escape Escape 2>/dev/null
  fi
  exits_within "$pid" 50
  sleep 0.3
  kill "$recorder"
  wait "$recorder" 2>/dev/null
  check "PulseAudio: the ear's tones have their pitch, place and wave" python3 - "$tmp/ear.raw" <<'PY'
import array, math, sys
data = array.array("h", open(sys.argv[1], "rb").read())
left, right = data[0::2], data[1::2]
length = round(2 / 18.2 * 44100)  # a step's tone: 2 ticks
tones, i = [], 0
while i < len(left):
    if abs(left[i]) > 300 or abs(right[i]) > 300:
        tones.append((i, i + length))
        i += length
    else:
        i += 1
def measure(a, b):
    l, r = left[a + 300:b - 300], right[a + 300:b - 300]
    mix = [x + y for x, y in zip(l, r)]
    mean = sum(mix) / len(mix)
    ups = [k for k in range(1, len(mix)) if mix[k - 1] < mean <= mix[k]]  # a rising edge a period
    rms = lambda s: math.sqrt(sum(x * x for x in s) / len(s))
    high = sum(1 for x in mix if x > mean) / len(mix)
    crest = max(abs(x - mean) for x in mix) / (sum(abs(x - mean) for x in mix) / len(mix))
    wave = "pulse" if high < 0.35 else "sine" if crest > 1.3 else "square"
    return round(44100 * (len(ups) - 1) / (ups[-1] - ups[0]), 1), round(rms(r) / rms(l), 3), wave
heard = [measure(a, b) for a, b in tones]
# Pitch 220 Hz * 2^(y/12); the right speaker at 1 - (13 - x)/13 of the left.
steps = [(2, 1, "pulse"), (2, 2, "square"), (3, 2, "square"), (4, 2, "square"), (5, 2, "pulse"),
         (6, 2, "sine"), (5, 2, "pulse")]
want = [(220 * 2 ** (y / 12), x / 13, wave) for x, y, wave in steps]
print("  the ear heard (Hz, right/left, wave):", heard)
assert len(heard) == len(want), heard
for (hz, ratio, wave), (w_hz, w_ratio, w_wave) in zip(heard, want):
    assert abs(hz - w_hz) < 1.5 and abs(ratio - w_ratio) < 0.03 and wave == w_wave, ((hz, ratio, wave), (w_hz, w_ratio, w_wave))
PY
  unset PULSE_SERVER
  kill "$server"
  wait "$server" 2>/dev/null
else
  echo "skipped the checks under a sound server: no pulseaudio (scripts/install-deps.sh test)"
fi

finish
