#!/usr/bin/env bash
# The whole headless process, exec to exit, beside /bin/true in the same run: $2 rounds (default
# 300) of `$1 --headless --keys enter` and of /bin/true, taken in turns; the median, minimum and
# 95th percentile of each in milliseconds and the ratio of the medians; the peak memory (VmHWM,
# the most resident memory the process had) of each; and the shared libraries the headless run
# loads (LD_DEBUG=libs), none of which may belong to a window, sound or GL stack.
set -euo pipefail
binary=$1
runs=${2:-300}
run_vortana() { "$binary" --headless --keys enter >/dev/null 2>&1; }
run_true() { /bin/true; }
declare -a vortana_us true_us
for ((i = 0; i < runs; ++i)); do
  start=${EPOCHREALTIME/./}; run_vortana; end=${EPOCHREALTIME/./}
  vortana_us+=($((end - start)))
  start=${EPOCHREALTIME/./}; run_true; end=${EPOCHREALTIME/./}
  true_us+=($((end - start)))
done
stats() {  # stats MICROSECONDS...: "median min p95" in ms
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    printf "%.2f %.2f %.2f", v[int(NR / 2) + 1] / 1000, v[1] / 1000, v[int(NR * 0.95)] / 1000 }'
}
read -r vm vmin vp95 <<<"$(stats "${vortana_us[@]}")"
read -r tm tmin tp95 <<<"$(stats "${true_us[@]}")"
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
vortana_kb=$(peak_kb "$binary" --headless --keys enter)
true_kb=$(peak_kb /bin/true)
echo "over $runs runs, median (min, p95):"
echo "  /bin/true                                 $tm ms ($tmin, $tp95)  peak memory $((true_kb)) KB"
echo "  vortana --headless --keys enter           $vm ms ($vmin, $vp95)  peak memory $((vortana_kb)) KB"
echo "  ratio of the medians: $(awk -v a="$vm" -v b="$tm" 'BEGIN { printf "%.2f", a / b }') (target 3)," \
  "peak memory $(awk -v k="$vortana_kb" 'BEGIN { printf "%.1f", k / 1024 }') MB (target 5)"
libs=$(LD_DEBUG=libs "$binary" --headless --keys enter 2>&1 >/dev/null | sed -nE 's/.*calling init: (.*)/\1/p' | sort -u)
echo "  libraries loaded: $(printf '%s\n' "$libs" | xargs -n1 basename | tr '\n' ' ')"
if grep -qiE 'sdl|x11|xcb|xext|wayland|asound|pulse|pipewire|jack|libgl|egl|drm|dbus' <<<"$libs"; then
  echo "  a window, sound or GL library was loaded" >&2
  exit 1
fi
