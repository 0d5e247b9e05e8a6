# Shared by the script tests that keep a tally: `check NAME COMMAND...` counts COMMAND's success
# or prints the failed NAME, and `summary LABEL` prints the tally and fails when anything failed.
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
