#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the whole Home scan of the command line (`kavo report --json`) against one size
# walk of the same home (`kavo-size HOME`) and `du -s`, warm, in one hyperfine run. The
# scan measures each folder of the home once, so it should cost little more than the walk.
#   bench/compare-report.sh [HOME_DIR]
# Without HOME_DIR the home is the synthetic tree of compare-size.sh (about 500,000 files).
# Kavo's own state (preferences, cleanup log) goes to a temporary folder, not the home.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KAVO_BUILD_DIR:-$here/build}"
source "$here/bench/prepare.sh"
bench_build kavo kavo-size kavo-make-tree
home=$(bench_tree "${1:-}")

runs="${KAVO_BENCH_RUNS:-10}"
state=$(mktemp -d)
csv=$(mktemp)
trap 'rm -rf "$state" "$csv"' EXIT
kavo_env="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='$home' XDG_CONFIG_HOME='$state/config' XDG_STATE_HOME='$state/state'"

echo "Home: $home ($(find "$home" -type f | wc -l) files)"
hyperfine --style basic --warmup 2 --runs "$runs" --export-csv "$csv" \
  -n report "$kavo_env '$build/src/kavo' report --json" \
  -n kavo-size "'$build/bench/kavo-size' '$home'" \
  -n du "du -s -B1 '$home'" >/dev/null
# hyperfine's CSV: command,mean,stddev,median,user,system,min,max
awk -F, 'NR > 1 { printf "%-10s median %.3f s  min %.3f s\n", $1, $4, $7; m[$1] = $4 }
  END { printf "report / kavo-size: %.2f (at most 1.25 expected)\nreport / du: %.2f\n",
               m["report"] / m["kavo-size"], m["report"] / m["du"] }' "$csv"
