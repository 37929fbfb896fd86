#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program inside a real display session of its own: a headless Weston
# (Wayland) or Xvfb (X11), each in a throw-away runtime folder with a session bus of its own.
#   in_session.sh wayland|x11 PROGRAM [ARGS...]
# When the compositor cannot start, the program runs offscreen with KAVO_NO_SESSION set,
# and skips its tests saying why.
set -euo pipefail
source "$(dirname "$0")/private_bus.sh"
mode=$1; shift
world=$(mktemp -d)
compositor=""
cleanup() {
  [[ -n "$compositor" ]] && kill "$compositor" 2>/dev/null || true
  stop_private_bus
  rm -rf "$world"
}
trap cleanup EXIT
mkdir -m 700 "$world/runtime"
export XDG_RUNTIME_DIR="$world/runtime"
unset DISPLAY WAYLAND_DISPLAY
start_private_bus "$XDG_RUNTIME_DIR"


case "$mode" in
  wayland)
    if ! command -v weston >/dev/null; then
      QT_QPA_PLATFORM=offscreen KAVO_NO_SESSION="weston is not installed" "$@"; exit
    fi
    weston --backend=headless-backend.so --socket=kavo-test --idle-time=0 --width=1280 --height=800 \
      >"$world/weston.log" 2>&1 &
    compositor=$!
    for _ in $(seq 100); do
      [[ -S "$XDG_RUNTIME_DIR/kavo-test" ]] && break
      kill -0 "$compositor" 2>/dev/null || break
      sleep 0.1
    done
    if [[ ! -S "$XDG_RUNTIME_DIR/kavo-test" ]]; then
      cat "$world/weston.log"
      QT_QPA_PLATFORM=offscreen KAVO_NO_SESSION="weston did not start" "$@"; exit
    fi
    WAYLAND_DISPLAY=kavo-test QT_QPA_PLATFORM=wayland "$@"
    ;;
  x11)
    xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb "$@"
    ;;
  *)
    echo "unknown session $mode" >&2; exit 2 ;;
esac
