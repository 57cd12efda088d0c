#!/usr/bin/env bash
# `cmake --install` of a built tree into a temporary prefix lays out the
# standard tree, and the installed lapout plays with the assets installed
# beside it, without --assets. Installing copies and builds nothing, so this
# takes a few seconds.
#   [CMAKE=cmake] install_tree_test.sh BUILD_DIR APP_ID HAS_MAN_PAGE(ON|OFF) HAS_DESKTOP(1|0)
set -euo pipefail
build="$1" app_id="$2" has_man="$3" has_desktop="$4"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/lapout-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

expected=(bin/lapout share/lapout/build.json
          "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
          "share/icons/hicolor/scalable/apps/$app_id.svg")
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
if [[ "$has_desktop" == 1 ]]; then expected+=(bin/lapout-desktop); fi
if [[ "$has_man" == ON ]]; then expected+=(share/man/man6/lapout.6.gz); fi
for file in "${expected[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "cmake --install did not lay out $file"
done
[[ -x "$prefix/bin/lapout" ]] || fail "bin/lapout is not executable"
# Both files that name the icon and the entry agree with the installed names.
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
    "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "AppStream file launches another entry"

# The installed game finds the installed assets: no --assets, no
# $LAPOUT_ASSETS, and a short headless race on level 1 (exit 3: stopped by
# --max-seconds, which only a loaded level reaches).
status=0
env -u LAPOUT_ASSETS "$prefix/bin/lapout" --headless --scene 1 --max-seconds 0.05 \
    >"$prefix/out" 2>&1 || status=$?
[[ $status -eq 3 ]] || { cat "$prefix/out" >&2; fail "installed lapout --headless exited $status, not 3"; }

# It used the installed folder, not the source tree's: with the installed
# build manifest gone it fails naming the installed folder.
rm "$prefix/share/lapout/build.json"
status=0
env -u LAPOUT_ASSETS "$prefix/bin/lapout" --headless --scene 1 --max-seconds 0.05 \
    >"$prefix/out" 2>&1 || status=$?
[[ $status -eq 1 ]] || { cat "$prefix/out" >&2; fail "a broken install exited $status, not 1"; }
grep -qF "$prefix/share/lapout/build.json" "$prefix/out" || { cat "$prefix/out" >&2; fail "the error does not name the installed folder"; }
echo "installed tree in $prefix plays with its own assets"
