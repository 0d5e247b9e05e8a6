#!/usr/bin/env bash
# The files --dump and --png write: links stay links, pipes and devices are written in place,
# "-" is standard output, and a place that cannot be written gives exit 1, one line and no
# leftovers. The file types are checked afterwards.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
. "$(dirname "$0")/support/checks.sh"
dump() { "$bin" --headless --keys enter "$@"; }
dump --dump "$tmp/expected.pgm" --png "$tmp/expected.png"
same() { cmp -s "$1" "$2"; }
# fails PATH REASON [OPTION]: exit 1 and exactly one line that names PATH and REASON.
fails() {
  local err code
  err=$(dump "${3:---dump}" "$1" 2>&1 >/dev/null)
  code=$?
  [ "$code" -eq 1 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && grep -qF "'$1': $2" <<<"$err" ||
    { echo "  exit $code: $err"; return 1; }
}

# A link to a file: the file gets the screen, the link stays a link.
mkdir "$tmp/real"
echo old >"$tmp/real/screen.pgm"
ln -s real/screen.pgm "$tmp/link.pgm"
dump --dump "$tmp/link.pgm"
check "a link stays a link" [ -L "$tmp/link.pgm" ]
check "the link's target gets the screen" same "$tmp/real/screen.pgm" "$tmp/expected.pgm"
ln -s real/shot.png "$tmp/dangling.png"
dump --png "$tmp/dangling.png"
check "a link to nothing yet: the PNG goes where it points" \
  bash -c '[ -L "$1/dangling.png" ] && [ -f "$1/real/shot.png" ] && cmp -s "$1/real/shot.png" "$1/expected.png"' _ "$tmp"

# A pipe read by another process: written in place, still a pipe afterwards.
mkfifo "$tmp/pipe"
cat "$tmp/pipe" >"$tmp/from-pipe" &
reader=$!
timeout 10 "$bin" --headless --keys enter --dump "$tmp/pipe"
code=$?
# A program that replaced the pipe left the reader waiting for a writer that never comes.
for _ in $(seq 20); do kill -0 "$reader" 2>/dev/null || break; sleep 0.1; done
kill "$reader" 2>/dev/null
wait "$reader"
check "a pipe: exit 0" [ "$code" -eq 0 ]
check "a pipe is still a pipe" [ -p "$tmp/pipe" ]
check "the reader got the screen" same "$tmp/from-pipe" "$tmp/expected.pgm"

# Standard output, and the system's devices.
check "'-' writes the dump to standard output" bash -c '"$1" --headless --keys enter --dump - | cmp -s - "$2"' \
  _ "$bin" "$tmp/expected.pgm"
check "'-' writes the PNG to standard output" bash -c '"$1" --headless --keys enter --png - | cmp -s - "$2"' \
  _ "$bin" "$tmp/expected.png"
check "/dev/stdout into a pipe" bash -c '"$1" --headless --keys enter --dump /dev/stdout | cmp -s - "$2"' \
  _ "$bin" "$tmp/expected.pgm"
echo "an older and longer file that the shell opened for the program" >"$tmp/redirected.pgm"
dump --dump /dev/stdout --state >"$tmp/redirected.pgm"
check "/dev/stdout into a file the shell opened: the dump, then the state after it" \
  bash -c 'head -c "$(stat -c %s "$2")" "$1" | cmp -s - "$2" && tail -c +"$(($(stat -c %s "$2") + 1))" "$1" | grep -q "\"state\""' \
  _ "$tmp/redirected.pgm" "$tmp/expected.pgm"
dump --dump /dev/null
check "/dev/null: exit 0" [ $? -eq 0 ]
check "/dev/null is still a device" [ -c /dev/null ]
check "/dev/full: exit 1 with the system's reason" fails /dev/full "No space left on device"
check "/dev/full is still a device" [ -c /dev/full ]

# Places that cannot be written: one line naming the path, nothing left behind.
mkdir "$tmp/folder" "$tmp/read-only"
chmod 555 "$tmp/read-only"
before=$(cd "$tmp" && find . | sort)
check "a folder" fails "$tmp/folder" "Is a directory"
check "a folder, as the PNG" fails "$tmp/folder" "Is a directory" --png
check "a missing folder" fails "$tmp/missing/x.pgm" "No such file or directory"
if [ "$(id -u)" -ne 0 ]; then
  check "a read-only folder" fails "$tmp/read-only/x.pgm" "Permission denied"
elif command -v setpriv >/dev/null; then
  # Root writes anywhere unless it gives up overriding file permissions.
  check "a read-only folder (root without permission override)" bash -c '
    err=$(setpriv --bounding-set=-dac_override,-fowner "$1" --headless --keys enter --dump "$2" 2>&1 >/dev/null)
    [ $? -eq 1 ] && grep -qF "'"'"'$2'"'"': Permission denied" <<<"$err"' _ "$bin" "$tmp/read-only/x.pgm"
else
  echo "skipped the read-only folder: running as root without setpriv"
fi
after=$(cd "$tmp" && find . | sort)
check "nothing left behind" [ "$after" = "$before" ]
[ "$after" = "$before" ] || diff <(echo "$before") <(echo "$after")

summary "output files test"
