#!/usr/bin/env bash
# Installs the Debian packages that a task needs and that are missing: "run" (build and play),
# "test" (everything the tests use), "web" (build the web page) or "web-test" (build and test
# it). Both web tasks need node and npm (the page's libraries come from the npm registry): Debian's
# nodejs and npm packages when the commands are missing.
# Uses sudo when not root. With --print as second argument it only lists what it would install.
set -euo pipefail

run_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libqrcodegencpp-dev)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth xdotool x11-apps imagemagick openbox desktop-file-utils dpkg-dev file groff-base binutils
  lintian appstream python3 x11-utils pulseaudio pulseaudio-utils zbar-tools qrencode)
# The web page: Emscripten builds it, chromium plays it in the browser test, unzip checks the
# package for a learning platform.
web_packages=(emscripten cmake ninja-build python3)
# LibreOffice's Calc opens the teacher's page's CSV file in its test; poppler-utils reads back
# the page's printouts and zbarimg the QR codes on the printed sheets.
web_test_packages=("${web_packages[@]}" chromium unzip libreoffice-calc-nogui poppler-utils zbar-tools)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  web-test) wanted=("${web_test_packages[@]}") ;;
  *) echo "usage: $0 run|test|web|web-test [--print]" >&2; exit 2 ;;
esac
print_only=false
case "${2:-}" in
  "") ;;
  --print) print_only=true ;;
  *) echo "usage: $0 run|test|web|web-test [--print]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# The page's libraries and the browser test's tools come from the npm registry; any node and npm
# on PATH will do, else Debian's (where npm is a package of its own).
if [[ ${1:-run} == web-test || ${1:-run} == web ]]; then
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
if $print_only; then
  echo "${missing[*]}"
  exit 0
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
# Another process may hold the package database for a moment: try again a few times.
for attempt in 1 2 3 4 5 6; do
  if "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      -o DPkg::Lock::Timeout=60 "${missing[@]}" >/dev/null; then
    exit 0
  fi
  echo "apt-get failed (attempt $attempt); retrying in 10 s" >&2
  sleep 10
done
exit 1
