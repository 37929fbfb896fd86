#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures (once) and builds Kavo into build/. Incremental on later runs.
# With --sanitize: a Debug build with AddressSanitizer and UBSan into build-sanitize/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

options=()
if [[ "${1:-}" == "--sanitize" ]]; then
  build="${KAVO_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
  options=(-DCMAKE_BUILD_TYPE=Debug -DKAVO_SANITIZE=ON)
else
  build="${KAVO_BUILD_DIR:-$here/build}"
  options=(-DCMAKE_BUILD_TYPE="${KAVO_BUILD_TYPE:-RelWithDebInfo}")
fi

if [[ ! -f "$build/build.ninja" ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -G Ninja "${options[@]}" "${launcher[@]}"
fi
cmake --build "$build"
