#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Kavo from the build folder into a throw-away prefix, checks the installed tree with
# desktop-file-validate and appstreamcli, then builds the .deb with CPack, unpacks it into a
# throw-away root with dpkg -x and checks its files and its computed dependencies.
#   installs_and_packages.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
entry="$2.desktop" # the menu entry is named after the application id
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Files every install must hold, relative to the prefix.
expected=(
  bin/kavo
  share/applications/$entry
  share/icons/hicolor/scalable/apps/kavo.svg
  share/icons/hicolor/scalable/apps/kavo-symbolic.svg
  share/metainfo/kavo.metainfo.xml
)

check_tree() { # prefix
  local prefix=$1 file
  for file in "${expected[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "$prefix/$file is missing"
  done
  [[ -x "$prefix/bin/kavo" ]] || fail "bin/kavo is not executable"
  local hints
  hints=$(desktop-file-validate "$prefix/share/applications/$entry" 2>&1) \
    || fail "desktop-file-validate: $hints"
  [[ -z "$hints" ]] || fail "desktop-file-validate has remarks: $hints"
  appstreamcli validate --no-net "$prefix/share/metainfo/kavo.metainfo.xml" >"$world/appstream.log" 2>&1 \
    || { cat "$world/appstream.log"; fail "appstreamcli validate"; }
  grep -q "<launchable type=\"desktop-id\">$entry</launchable>" "$prefix/share/metainfo/kavo.metainfo.xml" \
    || fail "the metainfo does not launch $entry"
  local shot
  for shot in $(sed -n 's#.*<image>.*/docs/\(.*\)</image>.*#\1#p' "$prefix/share/metainfo/kavo.metainfo.xml"); do
    [[ -f "$(dirname "$0")/../../docs/$shot" ]] || fail "screenshot docs/$shot does not exist"
  done
  grep -q '^Exec=kavo$' "$prefix/share/applications/$entry" || fail "the menu entry does not start kavo"
}

# 1. cmake --install into a prefix of our own.
cmake --install "$build" --prefix "$world/prefix" >/dev/null
check_tree "$world/prefix"
echo "install: ok"

# 2. The .deb, its files and the dependencies dpkg-shlibdeps found.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$world/package" >"$world/cpack.log" 2>&1 \
  || { cat "$world/cpack.log"; fail "cpack"; }
deb=$(ls "$world"/package/kavo_*.deb)
dpkg-deb --info "$deb" >/dev/null
dpkg -x "$deb" "$world/root"
check_tree "$world/root/usr"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6widgets6 libplist; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ -z "$(find "$world/root" -path '*/build/*' -print -quit)" ]] || fail "the package holds build files"
echo "package: ok ($(basename "$deb"))"
echo "Depends: $depends"
