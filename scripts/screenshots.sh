#!/usr/bin/env bash
# Takes the README's pictures from scripted desktop runs in a virtual X
# display at 1280x720 and writes them as PNG into docs/screenshots/:
#   menu.png       the menu, after the consent question is answered
#   countdown.png  level 1 on "Ready"
#   race.png       level 1 mid-race
#   walljump.png   the player's runner jumping off the first wall
#   win.png        a won race: the winner dancing, confetti
#   first-*-WxH.png a new player's first race at 1280x720 and 800x600: first
#                  start, menu, countdown, hint, wall jump, win, pause, stuck, loss
#   reward-intro.png, race-callout.png, ad-notice.png, result-after-ad.png,
#   replay.png, ghost.png  the reward's intro on Play, a race with its lap
#                  count, the player's place and a call-out, the notice before
#                  an interstitial, the result seen once the ad has closed, a
#                  replay being watched, and the ghost of the best win
#   race-band-{1280x720,390x844}.png  the race framed above the Jump button
#                  and the hint, in a wide and an upright window
#   friends-name.png, friends-named.png  Race friends asking a new player's
#                  name, and an online race where the friend's runner carries
#                  the friend's name ("Bob") beside the player's "You"
#   phone-{portrait,landscape}-{menu,race}.png  the web page on a phone with
#                  touch at 390x844 and 844x390 (when build/web holds the page)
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

run_at() {  # run_at WxH SCRIPT [lapout options...]: one scripted window, fresh saves
    local size="$1" script="$2"
    shift 2
    [[ -n "${keep_store:-}" ]] || rm -rf "$work/store"
    # The pictures show the game as a graphics card draws it: multisampled
    # and at full resolution, which the game gives up by itself under Xvfb's
    # software renderer to keep its frame rate.
    SDL_AUDIODRIVER=dummy LAPOUT_SAMPLES=4 LAPOUT_RESOLUTION_SCALE=1 LAPOUT_SCRIPT="$script" \
        timeout 300 \
        xvfb-run -a -s "-screen 0 ${size}x24" "$binary" --width "${size%x*}" --height "${size#*x}" \
        --assets "$PWD/assets" --data-dir "$work/store" "$@"
}

run() {  # run SCRIPT [lapout options...]: run_at 1280x720
    run_at 1280x720 "$@"
}

# The game as a new player meets it. Times are game seconds after "Ready"
# shows; the race is the same on every run (seed 1; without --seed the
# window draws a new one at each launch), so at 6.0 s the pack reaches the
# first launch pad and at 6.2 s the player slides down the wall.
run "wait 0.5; press No, thanks; wait 0.8; shot $shots/menu.ppm; press Play;
     waitfor Ready; wait 0.3; shot $shots/countdown.ppm; wait 5.7; shot $shots/race.ppm;
     wait 0.2; jump; wait 0.12; shot $shots/walljump.ppm; quit" --seed 1

# Ads at the breaks, with the caps lifted so they come in one race: the
# intro that names the reward on Play, the race with its lap count, the
# player's place and a call-out, the "Ad in 2…" notice at the win, the result
# first seen once the ad is closed, and the race watched again.
run "wait 0.5; press No, thanks; wait 2.5; press Play; waitfor Watch; wait 0.2;
     shot $shots/reward-intro.ppm; press Watch; waitfor Close; press Close; waitfor Lap 2 of 5;
     wait 0.3; shot $shots/race-callout.ppm; waitfor Ad in 2…; wait 0.2; shot $shots/ad-notice.ppm;
     waitfor Close; press Close; wait 0.3; shot $shots/result-after-ad.ppm; press Watch replay;
     wait 9; shot $shots/replay.ppm; quit" --no-ad-caps --autoplay --seed 1

# The ghost of the best win: a win on level 1, then another race on it with
# the same saves, where the best win runs along, tagged with its time.
run "waitfor You win!; wait 0.5; quit" --scene 1 --seed 1 --autoplay
keep_store=1 run "wait 8.5; shot $shots/ghost.ppm; quit" --scene 1 --seed 5 --autoplay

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
run "wait 5.9; shot $shots/win.ppm; quit" --scene-file "$work/win.json" --seed 1

# The race framed above the controls along the bottom: the pack lands on
# the first platform over the Jump button and the hint, wide and upright.
for size in 1280x720 390x844; do
    run_at "$size" "wait 5.0; shot $shots/race-band-$size.ppm; quit" --scene 1 --seed 1 --autoplay
done

# Race friends: a new player is asked for a name first; then an online race
# on a relay server of its own, against a headless player named Bob, seen
# from the window of a player named Ada.
run "wait 0.5; press No, thanks; wait 0.5; press Race friends; wait 0.3;
     shot $shots/friends-name.ppm; quit"
"$binary" --data-dir "$work/bob" --set-pref PlayerName=string:Bob >/dev/null
"$binary" --data-dir "$work/ada" --set-pref PlayerName=string:Ada >/dev/null
port=47931
"$binary" --serve --port "$port" 2>"$work/serve.log" &
server=$!
"$binary" --headless --data-dir "$work/bob" --join "127.0.0.1:$port" --room new --players 2 \
    --autoplay >"$work/bob.log" 2>&1 &
bob=$!
for _ in $(seq 50); do grep -q "^Room " "$work/bob.log" && break; sleep 0.1; done
code="$(sed -n 's/^Room \([A-Z0-9]*\) created.*/\1/p' "$work/bob.log")"
SDL_AUDIODRIVER=dummy LAPOUT_SAMPLES=4 LAPOUT_RESOLUTION_SCALE=1 \
    LAPOUT_SCRIPT="waitfor Lap 1 of 5; wait 5.5; shot $shots/friends-named.ppm; quit" timeout 120 \
    xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --width 1280 --height 720 \
    --assets "$PWD/assets" --data-dir "$work/ada" --join "127.0.0.1:$port" --room "$code" || true
kill "$bob" "$server" 2>/dev/null || true
wait "$bob" "$server" 2>/dev/null || true

# A new player's first race, in a 16:9 and a 4:3 window: the consent question
# on first start, the menu, the countdown, the first hint, a wall jump, the
# result of a win with the pause panel over it, and, in a race where the
# player never jumps, the hint for a runner stuck at the wall and the result
# of the loss. Level 1 with seed 1 plays the same every time: with --autoplay
# the player jumps first at 5.4 s and off the wall at 6.6 s, and wins at 50.6 s.
for size in 1280x720 800x600; do
    run_at "$size" "wait 0.5; shot $shots/first-start-$size.ppm; press No, thanks; wait 0.8;
        shot $shots/first-menu-$size.ppm; quit"
    run_at "$size" "wait 1.5; shot $shots/first-countdown-$size.ppm; wait 3.5;
        shot $shots/first-hint-$size.ppm; wait 1.7; shot $shots/first-walljump-$size.ppm;
        waitfor You win!; wait 2.5; shot $shots/first-win-$size.ppm; key esc; wait 0.3;
        shot $shots/first-pause-$size.ppm; quit" --scene 1 --seed 1 --autoplay
    run_at "$size" "waitfor Stuck? Jump while sliding down the wall; wait 0.3;
        shot $shots/first-stuck-$size.ppm; waitfor The race goes on without you; wait 1.5;
        shot $shots/first-loss-$size.ppm; quit" --scene 1 --seed 1
done

# The web page on a phone, upright and sideways (needs the page: scripts/web.sh --build).
if [[ -f build/web/index.html ]]; then
    scripts/install-deps.sh --web --test
    (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
    python3 scripts/serve_web.py --dir build/web --precompress
    node web/test/phone-shots.mjs build/web "$out"
else
    echo "screenshots.sh: no build/web/index.html, so no phone pictures (scripts/web.sh --build makes it)" >&2
fi

for picture in "$shots"/*; do
    name="$(basename "${picture%.*}")"
    case "$picture" in
        *.ppm) convert "$picture" "$out/$name.png" ;;
        *.png) cp "$picture" "$out/$name.png" ;;
    esac
done
echo "Pictures in $out/: $(cd "$out" && ls *.png | tr '\n' ' ')"
