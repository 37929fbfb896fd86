#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How much of a core Kavo uses while it sits idle: started on a virtual display in a
# throw-away home, left to settle, then its CPU time is read from /proc/PID/stat over a
# window of 20 s. Two runs under Xvfb: the window open on Home and given the focus (with
# xdotool, as there is no window manager), and a quiet start in the tray (no window shown);
# and one under a headless Weston, the window as its shell leaves it.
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
weston_pid=""
cleanup() {
  local pid
  for pid in "$kavo_pid" "$xvfb_pid" "$weston_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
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

measure() { # label, Qt platform, then kavo's arguments
  local label=$1 platform=$2; shift 2
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
    DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM="$platform" \
    "$kavo" "$@" >/dev/null 2>&1 &
  kavo_pid=$!
  sleep "$settle"
  if [[ $platform == xcb ]] && command -v xdotool >/dev/null; then
    # Without a window manager nobody gives the window the focus; the user would.
    xdotool search --onlyvisible --name '^Kavo$' windowfocus >/dev/null 2>&1 || true
    sleep 2
  fi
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

measure "X11: window in use on Home" xcb
measure "X11: quiet start in the tray" xcb --autostart

export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if command -v weston >/dev/null; then
  weston --backend=headless-backend.so --socket=kavo-idle --idle-time=0 >/dev/null 2>&1 &
  weston_pid=$!
  sleep 2
  WAYLAND_DISPLAY=kavo-idle measure "Wayland: window on Home" wayland
fi
