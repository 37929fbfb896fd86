#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Kavo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/ensure-deps.sh"
"$here/scripts/build.sh"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Kavo needs a graphical desktop: no display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi
exec "${KAVO_BUILD_DIR:-$here/build}/kavo" "$@"
