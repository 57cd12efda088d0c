#!/usr/bin/env bash
# Frame cost of the desktop game under software rendering: a scripted
# 1280x720 window in Xvfb (Mesa's llvmpipe) from the menu through 20 s of
# level 1, once with the frame cap off and once at 60 fps, each reported by
# the window's own --frame-stats, with the processor time per frame worked
# out from it (the software renderer's threads included).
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
    line="$(SDL_AUDIODRIVER=dummy \
        LAPOUT_SCRIPT="wait 0.5; press No, thanks; wait 0.5; press Play; waitfor Ready; wait 20; quit" \
        timeout 300 xvfb-run -a -s '-screen 0 1280x720x24' "$build/lapout" --width 1280 --height 720 \
        --assets "$PWD/assets" --data-dir "$work/store" --frame-cap "$cap" --frame-stats "$@" 2>&1 |
        grep 'frame stats:')"
    python3 - "$cap" "$line" <<'PY'
import re, sys
cap, line = sys.argv[1], sys.argv[2]
fps = float(re.search(r"\(([\d.]+) fps\)", line).group(1))
core = float(re.search(r"processor (\d+)% of one core", line).group(1)) / 100
print(f"frame cap {cap}: {line.split('frame stats: ')[1].strip()}")
print(f"  processor time per frame: {1000 * core / fps:.2f} ms")
PY
done
