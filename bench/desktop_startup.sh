#!/usr/bin/env bash
# Time from exec to the first frame on screen, for the desktop game under
# software rendering (Xvfb, Mesa's llvmpipe) and, in the same rounds, for
# the floor: bench/window_floor, an SDL2 + OpenGL program that opens a
# window, clears it and presents. Each round runs the floor, the game's first
# launch (no saved state, an empty shader cache) and a later launch (the
# state and Mesa's shader cache a whole race left). The game quits at its
# first frame (the menu) and reports, like the floor, when that frame was
# presented and the processor time of all its threads until then.
# Prints every run and the medians: wall milliseconds from exec and
# processor milliseconds to the first frame.
#   bench/desktop_startup.sh [BUILD_DIR] [ROUNDS] [WIDTHxHEIGHT]
# Default build: build/release; 7 rounds; 1280x720. Pinning the whole run
# (`taskset -c 4-9 bench/desktop_startup.sh`) pins the X server too.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
rounds="${2:-7}"
size="${3:-1280x720}"
width="${size%x*}" height="${size#*x}"
floor="$build/bench/window_floor"
[[ -x "$floor" ]] || { echo "desktop_startup: $floor is not built" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# in_display LOG PROGRAM ARGS...: notes the wall clock, then execs PROGRAM
# in a fresh virtual display; its report of the first frame goes to LOG.
in_display() {
    local log="$1"
    shift
    SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 ${size}x24" \
        bash -c 'echo "exec at $EPOCHREALTIME" >&2; exec "$@"' _ "$@" >"$log" 2>&1 ||
        { echo "desktop_startup: $* failed:" >&2; tail -5 "$log" >&2; exit 1; }
}

game() {  # game LOG STORE CACHE SCRIPT
    MESA_SHADER_CACHE_DIR="$3" LAPOUT_SCRIPT="$4" in_display "$1" "$build/lapout" \
        --width "$width" --height "$height" --assets "$PWD/assets" --data-dir "$2" --frame-stats
}

# The later launches' state: consent answered, one race run, its shaders cached.
game "$work/prime.log" "$work/store" "$work/cache" \
    "wait 0.5; press No, thanks; wait 0.5; press Play; waitfor Ready; wait 3; quit"

for round in $(seq "$rounds"); do
    in_display "$work/floor.$round" "$floor" "$width" "$height"
    rm -rf "$work/first-store" "$work/first-cache"
    game "$work/first.$round" "$work/first-store" "$work/first-cache" "quit"
    game "$work/later.$round" "$work/store" "$work/cache" "quit"
done

python3 - "$work" "$rounds" "$(cut -d' ' -f1 /proc/loadavg)" <<'PY'
import re, statistics, sys
work, rounds, load = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def read(path):
    text = open(path).read()
    start = float(re.search(r"exec at ([\d.]+)", text).group(1))
    m = re.search(r"first frame presented at ([\d.]+) s, processor ([\d.]+) ms", text)
    return (float(m.group(1)) - start) * 1000.0, float(m.group(2))
print(f"load average at the end: {load}")
for name, label in (("floor", "floor (window_floor)"), ("first", "game, first launch"),
                    ("later", "game, later launch")):
    runs = [read(f"{work}/{name}.{r}") for r in range(1, rounds + 1)]
    walls = " ".join(f"{w:.0f}" for w, _ in runs)
    print(f"{label}: exec to first frame median {statistics.median(w for w, _ in runs):.1f} ms "
          f"(runs {walls}), processor median {statistics.median(p for _, p in runs):.1f} ms")
PY
