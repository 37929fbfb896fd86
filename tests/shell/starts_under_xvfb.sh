#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Kavo on a virtual X display in a throw-away home and checks that it runs for a few
# seconds without writing anything to standard error.
set -euo pipefail
source "$(dirname "$0")/private_bus.sh"
kavo="$1"
world=$(mktemp -d)
trap 'stop_private_bus; rm -rf "$world"' EXIT
mkdir -m 700 "$world/runtime"
start_private_bus "$world/runtime"
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
       XDG_STATE_HOME="$world/state" XDG_CACHE_HOME="$world/cache" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM
set +e
timeout --preserve-status -s TERM 6 xvfb-run -a "$kavo" 2>"$world/stderr"
status=$?
set -e
if [[ -s "$world/stderr" ]]; then
  echo "Kavo wrote to standard error:"; cat "$world/stderr"; exit 1
fi
# 143: ended by the TERM signal after running the whole time, as intended.
if [[ $status -ne 0 && $status -ne 143 ]]; then
  echo "Kavo ended early with status $status"; exit 1
fi
grep -q -- '--autostart' "$XDG_CONFIG_HOME/autostart/kavo.desktop" || { echo "no login item"; exit 1; }
echo "Kavo started cleanly"
