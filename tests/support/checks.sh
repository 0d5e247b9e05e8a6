# Shared by the script tests that keep a tally: `check NAME COMMAND...` counts COMMAND's success
# or prints the failed NAME, and `summary LABEL` prints the tally and fails when anything failed.
# `usage_error` runs the program under test, `$bin`.
passed=0
failed=0

check() {  # check NAME COMMAND...
  local name="$1"; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name"; fi
}

summary() {  # summary LABEL
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# usage_error NEEDLE ARGS...: `$bin ARGS` exits 2 with two lines on standard error, the first
# naming NEEDLE, the second pointing to --help.
usage_error() {
  local needle="$1"; shift
  local err
  err=$("$bin" "$@" 2>&1 >/dev/null)
  local code=$?
  [ $code -eq 2 ] && [ "$(wc -l <<<"$err")" -eq 2 ] && head -1 <<<"$err" | grep -qF -- "$needle" &&
    [ "$(tail -1 <<<"$err")" = "run 'vortana --help' for the options" ]
}
