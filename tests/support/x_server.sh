#!/usr/bin/env bash
# x_server.sh SIZE CMD...: runs CMD under a virtual X server of its own, screen SIZE (for example
# 1024x768x24), and ends the server after it; the exit status is CMD's. The server picks its own
# free display number and tells it back (-displayfd), so servers started at the same moment by
# other tests or other users of the machine never share a display, as the first-free guess of
# xvfb-run -a can.
set -u
size="$1"
shift
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fifo_dir/display" 2>"$fifo_dir/log" &
server=$!
number=""
read -r -t 20 number <"$fifo_dir/display"
if [[ ! $number =~ ^[0-9]+$ ]]; then
  echo "x_server.sh: the virtual X server did not start:" >&2
  cat "$fifo_dir/log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$fifo_dir"
  exit 1
fi
DISPLAY=":$number" env -u XAUTHORITY -u WAYLAND_DISPLAY "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$fifo_dir"
exit "$status"
