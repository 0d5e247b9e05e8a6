#!/usr/bin/env bash
# Wall time of the whole headless process from exec to exit at its first keyboard poll (an empty
# key script stops the program there): $2 runs (default 200) of binary $1, minimum, median and
# 95th percentile in milliseconds.
set -euo pipefail
binary=$1
runs=${2:-200}
times=()
for ((i = 0; i < runs; ++i)); do
  start=${EPOCHREALTIME/./}
  "$binary" --headless --keys "" >/dev/null
  end=${EPOCHREALTIME/./}
  times+=($((end - start)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
echo "process start to first poll over $runs runs: min $(ms "${sorted[0]}") ms, median $(ms "${sorted[$((runs / 2))]}") ms, p95 $(ms "${sorted[$((runs * 95 / 100))]}") ms"
