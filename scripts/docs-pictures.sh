#!/bin/sh
# Renders Kavo's screens with kavo-shots and copies the ones the README shows into docs/.
# Run from the repository's folder after scripts/build.sh.
set -eu
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
QT_QPA_PLATFORM=offscreen build/tools/kavo-shots "$shots"
while read -r shot picture; do
    cp "$shots/$shot.png" "docs/$picture.png"
done <<'LIST'
access-terang access
apps-terang apps
cache-open-en-gelap cache
duplicates-found-en-terang duplicates
history-log-terang history
home-terang home
large-terang large
map-actions-gelap map-actions-dark
map-actions-terang map-actions-light
map-files-gelap map-files-dark
map-files-terang map-files-light
map-largest-gelap map-largest-dark
map-largest-terang map-largest-light
map-level1-gelap map-level1-dark
map-level1-terang map-level1-light
map-level2-gelap map-level2-dark
map-level2-terang map-level2-light
map-level3-gelap map-level3-dark
map-level3-terang map-level3-light
map-gelap map
results-terang results
settings-new-terang settings
skin-ocean-gelap skin-ocean
trash-terang trash
banner-terang update-banner
LIST
echo "docs/ pictures updated"
