#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The space map's way down on a large home: how long the space scan takes now that it keeps
# a tree, how large the tree it keeps is, how much memory the scan peaks at, and how long
# opening a level the scan kept takes (every kept level, largest first).
#   bench/compare-map.sh [HOME_DIR]
# Without HOME_DIR it uses the synthetic tree of about 500,000 files (built once) as the
# home folder. Warm cache: one run first to fill it. Figures to compare against du's walk
# of the same tree are printed alongside.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KAVO_BUILD_DIR:-$here/build}"
source "$here/bench/prepare.sh"
bench_build kavo-map-levels kavo-scan kavo-make-tree
home=$(bench_tree "${1:-}")

echo "Home: $home"
HOME="$home" "$build/bench/kavo-map-levels" >/dev/null # warm the caches
HOME="$home" "$build/bench/kavo-map-levels"
peak=$( { HOME="$home" /usr/bin/time -f '%M' "$build/bench/kavo-scan" >/dev/null; } 2>&1 | tail -1)
echo "kavo-scan peak  $((peak / 1024)) MiB resident"
hyperfine --style basic --warmup 2 --runs "${KAVO_BENCH_RUNS:-10}" \
  -n kavo-scan "env HOME='$home' '$build/bench/kavo-scan'" -n du "du -s -B1 '$home'" 2>/dev/null |
  grep -E '^(Benchmark|  Time)' || true
