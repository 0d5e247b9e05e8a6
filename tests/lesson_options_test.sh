#!/usr/bin/env bash
# The options of a lesson on the command line: presets (the start values of every fresh activity
# screen) and their usage errors, and the checks --record and --replay make before a window opens.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/support/checks.sh"
values_of() {  # values_of KEYS [OPTIONS...]: the end points, field and colour of the state
  local keys="$1"; shift
  "$bin" --headless --keys "$keys" --state "$@" |
    python3 -c 'import json, sys; s = json.load(sys.stdin); print(*(s[k] for k in ("state", "A1", "A2", "B1", "B2", "SelectedField", "ColorChoice", "PointColor", "ChooserY")))'
}

check "no preset: the usual values" [ "$(values_of enter)" = "ActivityPolling 1 5 1 5 1 1 1 310" ]
check "a preset sets them" [ "$(values_of enter --preset "A=3;13 B=1;12 cor=13")" = "ActivityPolling 3 13 1 12 1 13 13 70" ]
check "each part is optional" [ "$(values_of enter --preset "B=0;18")" = "ActivityPolling 1 5 0 18 1 1 1 310" ]
check "a crossed interval is refused by the run" \
  [ "$("$bin" --headless --preset "A=9;2" --keys "enter space" --state | grep -o '"DefinitionFailed": [01]')" = '"DefinitionFailed": 1' ]
check "the exit screen's ENTER starts from the preset again" \
  [ "$(values_of "enter up right up esc enter" --preset "A=3;13 cor=2")" = "ActivityPolling 3 13 1 5 1 2 2 290" ]
check "a run keeps the user's values" \
  [ "$(values_of "enter up space idle:20 enter" --preset "A=3;13")" = "ActivityPolling 4 13 1 5 1 1 1 310" ]

# The screen of a preset is the one the arrow keys reach.
"$bin" --headless --preset "A=3;2 B=0;7" --keys "enter" --dump "$tmp/preset.pgm"
"$bin" --headless --keys "enter up up right down down down right down right up up left left left" --dump "$tmp/keys.pgm"
check "the preset's screen is the arrow keys' screen" cmp -s "$tmp/preset.pgm" "$tmp/keys.pgm"
# The random points of a run on a preset are those of the same values set by the keys.
"$bin" --headless --seed 9 --preset "A=3;12 B=0;7" --keys "enter space idle:500" --dump "$tmp/preset.pgm"
"$bin" --headless --seed 9 --keys "enter up up right up up up up up up up right down right up up left left left space idle:500" --dump "$tmp/keys.pgm"
check "a run on a preset rains the same points" cmp -s "$tmp/preset.pgm" "$tmp/keys.pgm"

# A script may carry its own preset; --preset wins over it.
printf 'seed:9\npreset:A=3;12,B=0;7,cor=13\nenter space idle:500\n' >"$tmp/preset.txt"
"$bin" --headless --keys-file "$tmp/preset.txt" --dump "$tmp/script.pgm"
"$bin" --headless --seed 9 --preset "A=3;12 B=0;7 cor=13" --keys "enter space idle:500" --dump "$tmp/option.pgm"
check "a script's preset is the option's" cmp -s "$tmp/script.pgm" "$tmp/option.pgm"
check "the script's preset in --keys" \
  [ "$(values_of "preset:cor=2,B=0;18 enter")" = "ActivityPolling 1 5 0 18 1 2 2 290" ]
check "--preset wins over the script's" \
  [ "$(values_of "preset:A=3;13,cor=2 enter" --preset "B=0;18")" = "ActivityPolling 1 5 0 18 1 1 1 310" ]

check "A out of range" usage_error "'A=3;27'" --headless --preset "A=3;27 B=1;2"
check "colour out of range" usage_error "'cor=0'" --headless --preset "cor=0"
check "malformed part" usage_error "'B=1-12'" --headless --preset "A=1;2 B=1-12"
check "unknown part" usage_error "'C=1;2'" --preset "C=1;2"
check "a part twice" usage_error "'A=2;3'" --headless --preset "A=1;2 A=2;3"
check "the option twice" usage_error "--preset" --headless --preset "A=1;2" --preset "cor=2"
check "missing value" usage_error "--preset" --headless --preset
check "the window's preset is read before a window opens" usage_error "'cor=99'" --windowed --preset "cor=99"
check "a script's preset out of range" usage_error "--keys:1:8: bad key script token 'preset:A=3;27': preset part 'A=3;27'" \
  --headless --keys "seed:1 preset:A=3;27 enter" --state
check "a script's bad preset, even under --preset" usage_error "'preset:cor=0'" --headless --preset "cor=2" --keys "preset:cor=0"
printf 'seed:1\n preset:B=1;19\nenter\n' >"$tmp/badpreset.txt"
check "a script file's preset out of range" usage_error "$tmp/badpreset.txt:2:2: bad key script token 'preset:B=1;19'" \
  --headless --keys-file "$tmp/badpreset.txt" --state

# --record and --replay: what is wrong shows before a window opens (here there is no display).
nowindow() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" "$@"; }
fails_with() {  # fails_with CODE NEEDLE ARGS...: the exit code, and the first line names it
  local want="$1" needle="$2"; shift 2
  local err
  err=$(nowindow "$@" 2>&1 >/dev/null)
  local code=$?
  [ "$code" -eq "$want" ] && head -1 <<<"$err" | grep -qF -- "$needle"
}
printf 'seed:3 enter idle:10 jump\n' >"$tmp/bad.txt"
printf 'seed:3 enter idle:10 up\n' >"$tmp/good.txt"
check "a replay that cannot be read" fails_with 1 "cannot open key script '$tmp/none.txt'" --replay "$tmp/none.txt"
check "a replay with a bad token" fails_with 2 "'jump'" --replay "$tmp/bad.txt"
check "a replay with a bad preset" fails_with 2 "'preset:B=1;19'" --replay "$tmp/badpreset.txt"
check "a good replay gets as far as the window" fails_with 1 "no display" --replay "$tmp/good.txt"
check "a recording without its folder" fails_with 1 "cannot record to '$tmp/no/x.txt': there is no folder" --record "$tmp/no/x.txt"
check "a recording onto a folder" fails_with 1 "cannot record to '$tmp': it is a folder" --record "$tmp"
check "a good recording path gets as far as the window" fails_with 1 "no display" --record "$tmp/lesson.txt"
check "nothing is written when no window opened" [ ! -e "$tmp/lesson.txt" ]
check "--record is for the window" usage_error "--record has no effect with --headless" --headless --record "$tmp/x.txt" --state
check "--replay is for the window" usage_error "--replay has no effect with --headless" --headless --replay "$tmp/good.txt" --state
check "--record twice" usage_error "--record given twice" --record a --record b

summary "lesson options test"
