#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the space scan (kavo-scan) against `du -s -B1` on the same home folder, warm cache.
#   bench/compare-scan.sh [HOME_DIR]
# Without HOME_DIR it builds (once) a home of about 200,000 files: synthetic trees spread
# over the home folder itself and the four Library areas the scan measures.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KAVO_BUILD_DIR:-$here/build}"
"$here/scripts/ensure-deps.sh"
"$here/scripts/build.sh" >/dev/null

home="${1:-}"
if [[ -z "$home" ]]; then
  home="${KAVO_BENCH_HOME:-/var/tmp/kavo-bench-home}"
  if [[ ! -f "$home.done" ]]; then
    rm -rf "$home" "$home.parts"
    echo "Building the fixture home in $home ..."
    "$build/bench/kavo-make-tree" "$home.parts" 20000 >/dev/null
    mkdir -p "$home/Library/Application Support" "$home/Library/Group Containers" "$home/Library/Containers" "$home/Library/Caches"
    # Spread the top-level folders of the synthetic tree over the five scanned places.
    places=("$home" "$home/Library/Application Support" "$home/Library/Group Containers" "$home/Library/Containers" "$home/Library/Caches")
    i=0
    for part in "$home.parts"/* "$home.parts"/.[!.]*; do
      [[ -e "$part" ]] || continue
      mv "$part" "${places[$((i % 5))]}/"
      i=$((i + 1))
    done
    rm -rf "$home.parts"
    touch "$home.done"
  fi
fi

runs="${KAVO_BENCH_RUNS:-10}"
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
echo "Home: $home ($(find "$home" -type f | wc -l) files)"
echo "kavo-scan finds $(HOME="$home" "$build/bench/kavo-scan" | wc -l) items"
hyperfine --style basic --warmup 3 --runs "$runs" --export-csv "$csv" \
  -n kavo-scan "env HOME='$home' '$build/bench/kavo-scan'" \
  -n du "du -s -B1 '$home'" >/dev/null
awk -F, 'NR > 1 { printf "%-10s median %.3f s\n", $1, $4; m[$1] = $4 }
  END { printf "kavo-scan / du: %.2f\n", m["kavo-scan"] / m["du"] }' "$csv"
