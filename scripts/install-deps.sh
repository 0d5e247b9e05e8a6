#!/usr/bin/env bash
# Installs the Debian packages that a task needs and that are missing: "run" (build and play),
# "test" (everything the tests use), "web" (build the web page) or "web-test" (build and test
# it). Uses sudo when not root.
set -euo pipefail

run_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth xdotool x11-apps imagemagick openbox desktop-file-utils dpkg-dev file groff-base binutils
  lintian appstream)
# The web page: Emscripten builds it, chromium plays it in the browser test.
web_packages=(emscripten cmake ninja-build python3)
web_test_packages=("${web_packages[@]}" chromium)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  web-test) wanted=("${web_test_packages[@]}") ;;
  *) echo "usage: $0 run|test|web|web-test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
