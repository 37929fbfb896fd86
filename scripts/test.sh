#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test, two at a time. Widget tests draw
# offscreen. With --sanitize as the first argument, the same suite runs from a build with
# AddressSanitizer and UBSan (build-sanitize/), where any report fails the test that made it.
# Other arguments go to ctest (a later -j overrides the default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/ensure-deps.sh"

build="${KAVO_BUILD_DIR:-$here/build}"
if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  "$here/scripts/build.sh" --sanitize
  build="${KAVO_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
  supp="$here/tests/sanitizers"
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
else
  "$here/scripts/build.sh"
fi
export QT_QPA_PLATFORM=offscreen
# No test talks to the session bus of the desktop it runs on (Qt would register tray icons
# there, or wait on a bus that does not answer); the tests that need a bus start their own.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/kavo-test-session-bus"
ctest --test-dir "$build" -j2 --output-on-failure "$@"
