#!/usr/bin/env bash
# Every screen of a table of key scripts, compared pixel by pixel and state by state with an
# independent reference of the screens (tests/reference/). $1 is the vortana binary.
# To look at a failure: python3 tests/reference/compare.py BINARY --only "NAME" --diff DIR
set -u
exec python3 "$(dirname "$0")/reference/compare.py" "$1"
