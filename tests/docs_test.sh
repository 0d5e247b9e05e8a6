#!/usr/bin/env bash
# The example commands of the README and the manual page do what their text says.
exec python3 "$(dirname "$0")/docs_examples.py" "$1"
