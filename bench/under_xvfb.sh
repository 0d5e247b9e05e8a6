# Shared by the window measurements. Sourced with the script's arguments, it runs the script
# again under a virtual X server (screen $VORTANA_XVFB_SCREEN, default 1024x768) unless it already
# runs under one, and gives it no sound card, a private runtime folder and a scratch folder
# `work`, both removed at exit (a script that needs more at exit calls `cleanup` in its own trap).
if [[ -z ${VORTANA_IN_XVFB:-} ]]; then
  exec env VORTANA_IN_XVFB=1 bash "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x_server.sh" "${VORTANA_XVFB_SCREEN:-1024x768}x24" bash "$0" "$@"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
work=$(mktemp -d)
cleanup() { rm -rf "$work" "$XDG_RUNTIME_DIR"; }
trap cleanup EXIT

now_us() { echo "${EPOCHREALTIME/./}"; }

# walk_screens SAMPLE WINDOW PID: SAMPLE NAME on the title, the idle activity screen and the exit
# screen in turn (the keys ENTER, then ESC), then ESC to end the program, which must end.
walk_screens() {
  local sample="$1" window="$2" pid="$3"
  "$sample" title
  xdotool key --window "$window" Return
  "$sample" activity-idle
  xdotool key --window "$window" Escape
  "$sample" exit-screen
  xdotool key --window "$window" Escape
  for ((t = 0; t < 300; ++t)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  if kill -0 "$pid" 2>/dev/null; then echo "the program did not end on ESC" >&2; kill "$pid"; exit 1; fi
}
