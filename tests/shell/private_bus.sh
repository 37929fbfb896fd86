# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that start Kavo in a display session: gives the session a bus of its
# own, as a desktop session has. Qt's tray icon and accessibility talk to the session bus as
# they start; without one, an X11 session falls back to D-Bus autolaunch, which may start a
# bus that outlives the test or never answer at all, and an inherited bus may be slow or the
# developer's own.
#   start_private_bus FOLDER   starts the bus, its socket in FOLDER, and exports its address
#   stop_private_bus           ends it (safe to call when none was started)
private_bus_pid=""

start_private_bus() {
  local folder=$1
  # Its complaints (as root it cannot raise its file limit) go to a log, not to the test's
  # standard error, which some tests require to stay empty.
  dbus-daemon --session --fork --address="unix:path=$folder/bus" --print-pid=3 \
    3>"$folder/bus.pid" 2>>"$folder/bus.log"
  read -r private_bus_pid <"$folder/bus.pid"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/bus"
}

stop_private_bus() {
  [[ -n "$private_bus_pid" ]] && kill "$private_bus_pid" 2>/dev/null || true
  private_bus_pid=""
}
