#!/usr/bin/env bash
# Takes the README's pictures from scripted desktop runs in a virtual X
# display at 1280x720 and writes them as PNG into docs/screenshots/:
#   menu.png       the menu, after the consent question is answered
#   countdown.png  level 1 on "Ready"
#   race.png       level 1 mid-race
#   walljump.png   the player's runner jumping off the first wall
#   win.png        a won race: the winner dancing, confetti
# Any other PNG or PPM the scripted runs leave in the shot folder is kept too.
#   scripts/screenshots.sh [BUILD_DIR]   (default: build/release, built if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
build="${1:-build/release}"
if [[ $# -eq 0 ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j"$(nproc)" --target lapout
fi
binary="$build/lapout"
out=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$work/shots"
mkdir -p "$shots" "$out"

run() {  # run SCRIPT [lapout options...]: one scripted window, fresh saves
    local script="$1"
    shift
    rm -rf "$work/store"
    # The pictures show the game as a graphics card draws it: multisampled
    # and at full resolution, which the game gives up by itself under Xvfb's
    # software renderer to keep its frame rate.
    SDL_AUDIODRIVER=dummy LAPOUT_SAMPLES=4 LAPOUT_RESOLUTION_SCALE=1 LAPOUT_SCRIPT="$script" \
        timeout 300 \
        xvfb-run -a -s '-screen 0 1280x720x24' "$binary" --width 1280 --height 720 \
        --assets "$PWD/assets" --data-dir "$work/store" "$@"
}

# The game as a new player meets it. Times are game seconds after "Ready"
# shows; the race is the same on every run (seed 1), so at 6.0 s the pack
# reaches the first launch pad and at 6.2 s the player slides down the wall.
run "wait 0.5; press No, thanks; wait 0.8; shot $shots/menu.ppm; press Play;
     waitfor Ready; wait 0.3; shot $shots/countdown.ppm; wait 5.7; shot $shots/race.ppm;
     wait 0.2; jump; wait 0.12; shot $shots/walljump.ppm; quit"

# A win on level 1's course with one rival: the player starts just before
# the finish, crosses it first, and the rival is out at once.
python3 - "$work/win.json" <<'PY'
import json, sys
level = json.load(open("assets/scenes/level01.json"))
level["objects"] = [o for o in level["objects"]
                    if o["name"] not in ("Runner3", "Runner4", "Runner5", "Runner6")]
for o in level["objects"]:
    if o["name"] == "Player":
        o["position"][0] = 2.0
json.dump(level, open(sys.argv[1], "w"))
PY
run "wait 5.9; shot $shots/win.ppm; quit" --scene-file "$work/win.json"

for picture in "$shots"/*; do
    name="$(basename "${picture%.*}")"
    case "$picture" in
        *.ppm) convert "$picture" "$out/$name.png" ;;
        *.png) cp "$picture" "$out/$name.png" ;;
    esac
done
echo "Pictures in $out/: $(cd "$out" && ls *.png | tr '\n' ' ')"
