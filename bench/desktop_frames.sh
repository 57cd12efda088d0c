#!/usr/bin/env bash
# Frame cost of the desktop game under software rendering: a scripted
# window in Xvfb (Mesa's llvmpipe), each run reported by the window's own
# --frame-stats: frame times (median, 99th percentile, worst) and the
# processor time of every thread of the process per frame (median, mean,
# worst), the software renderer's threads included, and the game thread's
# own part. The runs (RUNS, default all four):
#   race-off  the menu, then 20 s of level 1 with the frame cap off
#   race-60   the same at 60 fps
#   menu      the menu standing idle for 12 s at 60 fps
#   pause     2 s of level 1, then its pause panel idle for 20 s at 60 fps
#             (the frames of the race are a tenth of the run: read the median)
# Each run is followed by the floor: bench/window_floor clearing and
# presenting the same window at 60 fps for 10 s. The machine's load goes
# with each run, since other work on it inflates every figure.
#   [SIZE=WxH] [RUNS="race-60 menu"] bench/desktop_frames.sh [BUILD_DIR] [extra lapout options...]
# Default build: build/release; SIZE 1280x720. Under software GL the game
# draws without multisampling unless asked: LAPOUT_SAMPLES=4 measures with it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
shift || true
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

size="${SIZE:-1280x720}"
start="wait 0.5; press No, thanks; wait 0.5"
for run in ${RUNS:-race-off race-60 menu pause}; do
    case "$run" in
        race-off) cap=off script="$start; press Play; waitfor Ready; wait 20; quit" ;;
        race-60) cap=60 script="$start; press Play; waitfor Ready; wait 20; quit" ;;
        menu) cap=60 script="$start; wait 12; quit" ;;
        pause) cap=60 script="$start; press Play; waitfor Ready; wait 2; key esc; wait 20; quit" ;;
        *) echo "desktop_frames: no run \"$run\"" >&2; exit 2 ;;
    esac
    rm -rf "$work/store"
    load="$(cut -d' ' -f1 /proc/loadavg)"
    line="$(SDL_AUDIODRIVER=dummy LAPOUT_SCRIPT="$script" \
        timeout 300 xvfb-run -a -s "-screen 0 ${size}x24" "$build/lapout" --width "${size%x*}" \
        --height "${size#*x}" --assets "$PWD/assets" --data-dir "$work/store" --frame-cap "$cap" \
        --frame-stats "$@" 2>&1 | grep 'frame stats:\|world picture at')"
    # The floor beside it: a window that only clears and presents, at 60 fps.
    floor="$(timeout 120 xvfb-run -a -s "-screen 0 ${size}x24" "$build/bench/window_floor" \
        "${size%x*}" "${size#*x}" 10 2>&1 | grep 'at 60 fps' || echo "no floor (bench/window_floor not built)")"
    python3 - "$run at $size, frame cap $cap" "$load" "$line" <<'PY'
import re, sys
run, load, line = sys.argv[1], sys.argv[2], sys.argv[3]
def ms(pattern):
    return float(re.search(pattern, line).group(1))
wall_median = ms(r"frame time mean [\d.]+ ms, median ([\d.]+)")
wall_p99 = ms(r"frame time mean [\d.]+ ms, median [\d.]+ ms, 99th percentile ([\d.]+)")
wall_worst = ms(r"worst ([\d.]+) ms \(logic")
cpu_mean = ms(r"processor per frame mean ([\d.]+)")
cpu_median = ms(r"processor per frame mean [\d.]+ ms, median ([\d.]+)")
cpu_worst = ms(r"99th percentile [\d.]+ ms, worst ([\d.]+) ms; processor")
game_median = ms(r"game thread per frame median ([\d.]+)")
game_worst = ms(r"game thread per frame median [\d.]+ ms, worst ([\d.]+)")
stats = next(l for l in line.split("\n") if "frame stats:" in l)
print(f"{run} (load average {load}): {stats.split('frame stats: ')[1].strip()}")
for l in line.split("\n"):
    if "world picture at" in l:
        print("  " + l.split("lapout: ")[-1].strip())
print(f"  frame time: median {wall_median:.2f} ms, 99th percentile {wall_p99:.2f} ms, "
      f"worst {wall_worst:.2f} ms")
print(f"  processor per frame: median {cpu_median:.2f} ms, mean {cpu_mean:.2f} ms, "
      f"worst {cpu_worst:.2f} ms")
print(f"  of it the game's own thread: median {game_median:.2f} ms, worst {game_worst:.2f} ms")
PY
    echo "  floor beside it: ${floor#window_floor: }"
done
