#!/usr/bin/env bash
# The program's icons in every size the package and the web page use, drawn by the icon tool
# (packaging/icon_main.cpp). `icons.sh TOOL write` redraws the committed PNGs; `icons.sh TOOL
# check` fails when one of them differs from what the tool draws now.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$1
mode=${2:-check}

# Size and committed file: the menu icons of the package, then the page's icons.
icons=(
  "64 packaging/icons/vortana-64.png"
  "128 packaging/icons/vortana-128.png"
  "256 packaging/icons/vortana-256.png"
  "192 web/icons/vortana-192.png"
  "512 web/icons/vortana-512.png"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stale=0
for entry in "${icons[@]}"; do
  read -r size file <<<"$entry"
  "$tool" "$size" "$work/icon.png"
  case $mode in
    write) mkdir -p "$(dirname "$file")"; cp "$work/icon.png" "$file" ;;
    check)
      # Compare the pixels, not the bytes: the compressed stream may differ between zlib builds.
      differing=$(compare -metric AE "$work/icon.png" "$file" null: 2>&1 || true)
      if [[ $differing != 0 ]]; then
        echo "$file is out of date ($differing pixels differ from what the icon tool draws)" >&2
        stale=1
      fi
      file "$file" | grep -q "PNG image data, $size x $size" || { echo "$file is not a $size x $size PNG" >&2; stale=1; }
      ;;
    *) echo "usage: $0 TOOL write|check" >&2; exit 2 ;;
  esac
done
if [[ $stale -ne 0 ]]; then
  echo "redraw them with: make icon" >&2
  exit 1
fi
