#!/usr/bin/env bash
# Frame cost of the desktop game under software rendering: a scripted
# 1280x720 window in Xvfb (Mesa's llvmpipe) from the menu through 20 s of
# level 1, once with the frame cap off and once at 60 fps, each reported by
# the window's own --frame-stats: frame times (median, worst) and the
# processor time of every thread of the process per frame (median, worst),
# the software renderer's threads included, and the game thread's own part.
# The machine's load goes with each run, since other work on it inflates
# every figure.
#   bench/desktop_frames.sh [BUILD_DIR] [extra lapout options...]
# Default build: build/release. Under software GL the game draws without
# multisampling unless asked: LAPOUT_SAMPLES=4 measures with it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
shift || true
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for cap in off 60; do
    rm -rf "$work/store"
    load="$(cut -d' ' -f1 /proc/loadavg)"
    line="$(SDL_AUDIODRIVER=dummy \
        LAPOUT_SCRIPT="wait 0.5; press No, thanks; wait 0.5; press Play; waitfor Ready; wait 20; quit" \
        timeout 300 xvfb-run -a -s '-screen 0 1280x720x24' "$build/lapout" --width 1280 --height 720 \
        --assets "$PWD/assets" --data-dir "$work/store" --frame-cap "$cap" --frame-stats "$@" 2>&1 |
        grep 'frame stats:')"
    python3 - "$cap" "$load" "$line" <<'PY'
import re, sys
cap, load, line = sys.argv[1], sys.argv[2], sys.argv[3]
def ms(pattern):
    return float(re.search(pattern, line).group(1))
wall_median = ms(r"frame time mean [\d.]+ ms, median ([\d.]+)")
wall_worst = ms(r"worst ([\d.]+) ms \(logic")
cpu_mean = ms(r"processor per frame mean ([\d.]+)")
cpu_median = ms(r"processor per frame mean [\d.]+ ms, median ([\d.]+)")
cpu_worst = ms(r"99th percentile [\d.]+ ms, worst ([\d.]+) ms; processor")
game_median = ms(r"game thread per frame median ([\d.]+)")
game_worst = ms(r"game thread per frame median [\d.]+ ms, worst ([\d.]+)")
print(f"frame cap {cap} (load average {load}): {line.split('frame stats: ')[1].strip()}")
print(f"  frame time: median {wall_median:.2f} ms, worst {wall_worst:.2f} ms")
print(f"  processor per frame: median {cpu_median:.2f} ms, mean {cpu_mean:.2f} ms, "
      f"worst {cpu_worst:.2f} ms")
print(f"  of it the game's own thread: median {game_median:.2f} ms, worst {game_worst:.2f} ms")
PY
done
