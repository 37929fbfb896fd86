#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that `kavo duplicates` finds exactly the groups `fdupes -r -n` finds, then times it
# against jdupes, rdfind and fdupes in one hyperfine run, warm and cold.
#   bench/compare-dupes.sh [DIR]
# Without DIR it builds (once) a tree of about 4,000 files and 520 MB: crowds of files of one
# size with different content (half of them with the same first and last 4 KiB), near twins
# that differ in their first, last or a middle byte, true copies in other folders, small and
# empty files. Every tool compares every non-empty file (kavo with --min-size 1).
# Warm: the file-system caches hold the tree (after warm-up runs). Cold: as root, the
# kernel's caches are dropped before every run (skip with KAVO_BENCH_COLD=0).
# Environment: KAVO_BENCH_RUNS (warm runs, 10), KAVO_BENCH_COLD_RUNS (3).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KAVO_BUILD_DIR:-$here/build}"
source "$here/bench/prepare.sh"
bench_build kavo kavo-make-dupes-tree

dir="${1:-}"
if [[ -z "$dir" ]]; then
  dir="${KAVO_BENCH_DUPES_TREE:-/var/tmp/kavo-bench-dupes}"
  if [[ ! -f "$dir.done" ]]; then
    rm -rf "$dir"
    echo "Building the duplicates tree in $dir ..."
    "$build/bench/kavo-make-dupes-tree" "$dir" >/dev/null
    touch "$dir.done"
  fi
fi

runs="${KAVO_BENCH_RUNS:-10}"
cold_runs="${KAVO_BENCH_COLD_RUNS:-3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kavo="$build/src/kavo"

# One line per group: its paths sorted, each followed by a tab; the lines sorted.
fdupes_groups() {
  awk 'BEGIN { g = 0 } /^$/ { g++; next } { print g "\t" $0 }' |
    sort -t$'\t' -k1,1n -k2 |
    awk -F'\t' '{ if ($1 != group && NR > 1) { print line; line = "" } group = $1; line = line $2 "\t" }
      END { if (line != "") print line }' | sort
}
kavo_groups() {
  jq -r '.groups[] | .paths | sort | map(. + "\t") | join("")' | sort
}

echo "Tree: $dir ($(find "$dir" -type f | wc -l) files, $(du -sh "$dir" | cut -f1))"
fdupes -r -n -q "$dir" | fdupes_groups >"$work/fdupes"
"$kavo" duplicates --min-size 1 --json "$dir" | kavo_groups >"$work/kavo"
if ! diff -q "$work/fdupes" "$work/kavo" >/dev/null; then
  echo "kavo duplicates and fdupes -r -n disagree:"
  diff "$work/fdupes" "$work/kavo" | head -20
  exit 1
fi
echo "kavo duplicates finds the same $(wc -l <"$work/kavo") groups as fdupes -r -n"

commands=(-n kavo "'$kavo' duplicates --min-size 1 --json '$dir'"
  -n jdupes "jdupes -r -q '$dir'"
  -n rdfind "rdfind -outputname '$work/rdfind.txt' '$dir'"
  -n fdupes "fdupes -r -n -q '$dir'")

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max
summarise() {
  awk -F, -v label="$1" 'NR > 1 {
      printf "%-5s %-7s median %7.3f s  min %7.3f s\n", label, $1, $4, $7
      if ($1 == "kavo") kavo = $4
      else if (fastest == "" || $4 < fastest) { fastest = $4; name = $1 }
    }
    END { printf "%-5s kavo / fastest other (%s): %.2f\n", label, name, kavo / fastest }' "$work/times.csv"
}

hyperfine --style basic --warmup 3 --runs "$runs" --export-csv "$work/times.csv" "${commands[@]}" >/dev/null
summarise warm

if [[ "${KAVO_BENCH_COLD:-1}" == 1 ]]; then
  if [[ $(id -u) -eq 0 && -w /proc/sys/vm/drop_caches ]]; then
    hyperfine --style basic --runs "$cold_runs" --prepare 'sync; echo 3 > /proc/sys/vm/drop_caches' \
      --export-csv "$work/times.csv" "${commands[@]}" >/dev/null
    summarise cold
  else
    echo "cold: skipped (dropping the kernel's caches needs root)"
  fi
fi

peak=$(/usr/bin/time -f %M "$kavo" duplicates --min-size 1 --json "$dir" 2>&1 >/dev/null | tail -1)
echo "kavo duplicates peak memory: $((peak / 1024)) MiB"
