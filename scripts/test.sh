#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test, two at a time. Widget tests draw
# offscreen. Extra arguments go to ctest (a later -j overrides the default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/ensure-deps.sh"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${KAVO_BUILD_DIR:-$here/build}" -j2 --output-on-failure "$@"
