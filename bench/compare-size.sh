#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times Kavo's size walk against du, gdu and ncdu on the same tree with a warm cache.
#   bench/compare-size.sh [DIR]
# Without DIR it builds (once) a synthetic tree of about 500,000 files in 50,000 folders.
# Prints each tool's median, kavo-size's peak memory, and last the ratio of kavo-size's
# median to the fastest of the others.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KAVO_BUILD_DIR:-$here/build}"
"$here/scripts/ensure-deps.sh"
"$here/scripts/build.sh" >/dev/null

dir="${1:-}"
if [[ -z "$dir" ]]; then
  dir="${KAVO_BENCH_TREE:-/var/tmp/kavo-bench-tree}"
  if [[ ! -f "$dir.done" ]]; then
    rm -rf "$dir"
    echo "Building the synthetic tree in $dir ..."
    "$build/bench/kavo-make-tree" "$dir"
    touch "$dir.done"
  fi
fi

runs="${KAVO_BENCH_RUNS:-10}"
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT

echo "Tree: $dir ($(find "$dir" -type f | wc -l) files, $(find "$dir" -type d | wc -l) folders)"
echo "kavo-size counts $("$build/bench/kavo-size" "$dir") bytes; du -s -B1 counts $(du -s -B1 "$dir" | cut -f1)"
hyperfine --style basic --warmup 3 --runs "$runs" --export-csv "$csv" \
  -n kavo-size "'$build/bench/kavo-size' '$dir'" \
  -n du "du -s -B1 '$dir'" \
  -n gdu "gdu -n -p -c -s '$dir'" \
  -n ncdu "ncdu -0 -x -o /dev/null '$dir'" >/dev/null

peak=$(/usr/bin/time -f %M "$build/bench/kavo-size" "$dir" 2>&1 >/dev/null | tail -1)
echo "kavo-size peak memory: $((peak / 1024)) MiB"

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max
awk -F, 'NR > 1 {
    printf "%-10s median %.3f s\n", $1, $4
    if ($1 == "kavo-size") kavo = $4
    else if (fastest == "" || $4 < fastest) { fastest = $4; name = $1 }
  }
  END { printf "kavo-size / fastest other (%s): %.2f\n", name, kavo / fastest }' "$csv"
