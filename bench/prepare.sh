# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the comparison scripts: sourced, never run.

# Builds the named targets into $build (configuring and building everything the first time).
bench_build() {
  "$here/scripts/ensure-deps.sh"
  if [[ -f "$build/build.ninja" ]]; then
    cmake --build "$build" --target "$@" >/dev/null
  else
    "$here/scripts/build.sh" >/dev/null
  fi
}

# Prints the folder to time: the one given, else the synthetic tree of about 500,000 files,
# built once.
bench_tree() {
  local dir="${1:-}"
  if [[ -z "$dir" ]]; then
    dir="${KAVO_BENCH_TREE:-/var/tmp/kavo-bench-tree}"
    if [[ ! -f "$dir.done" ]]; then
      rm -rf "$dir"
      echo "Building the synthetic tree in $dir ..." >&2
      "$build/bench/kavo-make-tree" "$dir" >&2
      touch "$dir.done"
    fi
  fi
  echo "$dir"
}
