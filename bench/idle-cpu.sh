#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How much of a core Kavo uses while it sits idle: started on a virtual display (Xvfb) in a
# throw-away home, left to settle, then its CPU time is read from /proc/PID/stat over a
# window of 20 s. Two runs: the window open on Home, and a quiet start in the tray (no
# window shown).
#   bench/idle-cpu.sh [KAVO] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KAVO_BUILD_DIR:-$here/build}"
kavo="${1:-$build/src/kavo}"
window="${2:-20}"
settle="${KAVO_IDLE_SETTLE:-8}"
command -v Xvfb >/dev/null || { echo "Xvfb is missing (deps/apt.txt lists it)" >&2; exit 1; }

home=$(mktemp -d)
xvfb_pid=""
kavo_pid=""
cleanup() {
  [[ -n "$kavo_pid" ]] && kill "$kavo_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# A display of our own, numbered by Xvfb itself.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display <&3
export DISPLAY=":$display"

# Preferences of a user who has started Kavo before: no update check, no login entry.
mkdir -p "$home/.config/Kavo" "$home/Downloads"
printf '[General]\ndidSetupLogin=true\nautoUpdateCheck=false\naccessAsked=true\n' >"$home/.config/Kavo/Kavo.conf"

ticks() { # utime + stime of a process, in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

measure() { # label, then kavo's arguments
  local label=$1; shift
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
    DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
    "$kavo" "$@" >/dev/null 2>&1 &
  kavo_pid=$!
  sleep "$settle"
  local before after hz
  before=$(ticks "$kavo_pid")
  sleep "$window"
  after=$(ticks "$kavo_pid")
  hz=$(getconf CLK_TCK)
  awk -v l="$label" -v t=$((after - before)) -v hz="$hz" -v s="$window" \
    'BEGIN { printf "%-28s %5.2f %% of a core (%d ticks in %d s)\n", l, 100 * t / (hz * s), t, s }'
  kill "$kavo_pid"
  wait "$kavo_pid" 2>/dev/null || true
  kavo_pid=""
}

measure "window idle on Home"
measure "quiet start in the tray" --autostart
