#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times Kavo's size walk against du, gdu and ncdu on the same tree, warm and cold, and the
# walk at several thread counts, so the default can be chosen on figures.
#   bench/compare-size.sh [DIR]
# Without DIR it builds (once) a synthetic tree of about 500,000 files in 50,000 folders.
# Warm: the file-system caches hold the tree (after warm-up runs). Cold: as root, the
# kernel's caches are dropped before every run, as after a boot (skip with KAVO_BENCH_COLD=0).
# Environment: KAVO_BENCH_RUNS (warm runs, 10), KAVO_BENCH_COLD_RUNS (3),
# KAVO_BENCH_THREADS (thread counts tried, "1 2 4 8 12 16").
# Prints each command's median, kavo-size's peak memory, and the ratio of kavo-size's
# median to the fastest other tool.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KAVO_BUILD_DIR:-$here/build}"
source "$here/bench/prepare.sh"
bench_build kavo-size kavo-make-tree
dir=$(bench_tree "${1:-}")

runs="${KAVO_BENCH_RUNS:-10}"
cold_runs="${KAVO_BENCH_COLD_RUNS:-3}"
thread_counts="${KAVO_BENCH_THREADS:-1 2 4 8 12 16}"
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT

commands=(-n kavo-size "'$build/bench/kavo-size' '$dir'")
for t in $thread_counts; do
  commands+=(-n "kavo-size-t$t" "'$build/bench/kavo-size' --threads $t '$dir'")
done
commands+=(-n du "du -s -B1 '$dir'" -n gdu "gdu -n -p -c -s '$dir'" -n ncdu "ncdu -0 -x -o /dev/null '$dir'")

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max
summarise() {
  awk -F, -v label="$1" 'NR > 1 {
      printf "%-5s %-15s median %7.3f s  min %7.3f s\n", label, $1, $4, $7
      if ($1 == "kavo-size") kavo = $4
      else if ($1 !~ /^kavo-size/ && (fastest == "" || $4 < fastest)) { fastest = $4; name = $1 }
    }
    END { printf "%-5s kavo-size / fastest other (%s): %.2f\n", label, name, kavo / fastest }' "$csv"
}

echo "Tree: $dir ($(find "$dir" -type f | wc -l) files, $(find "$dir" -type d | wc -l) folders)"
echo "kavo-size counts $("$build/bench/kavo-size" "$dir") bytes; du -s -B1 counts $(du -s -B1 "$dir" | cut -f1)"

hyperfine --style basic --warmup 3 --runs "$runs" --export-csv "$csv" "${commands[@]}" >/dev/null
summarise warm

if [[ "${KAVO_BENCH_COLD:-1}" == 1 ]]; then
  if [[ $(id -u) -eq 0 && -w /proc/sys/vm/drop_caches ]]; then
    hyperfine --style basic --runs "$cold_runs" --prepare 'sync; echo 3 > /proc/sys/vm/drop_caches' \
      --export-csv "$csv" "${commands[@]}" >/dev/null
    summarise cold
  else
    echo "cold: skipped (dropping the kernel's caches needs root)"
  fi
fi

peak=$(/usr/bin/time -f %M "$build/bench/kavo-size" "$dir" 2>&1 >/dev/null | tail -1)
echo "kavo-size peak memory: $((peak / 1024)) MiB"
