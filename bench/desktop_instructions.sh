#!/usr/bin/env bash
# Instructions per drawn frame of the desktop game under software GL,
# counted by callgrind: unlike processor time they do not move with the
# machine's load, so two builds compare in one run each. Mesa's llvmpipe
# draws in the game's thread (LP_NUM_THREADS=0) so that its work is counted;
# only the frame's drawing and presenting are (DesktopSession::DrawFrame and
# GameWindow::Swap), over the scripted menu and first seconds of level 1,
# less the fonts' build on the first frame (UiTheme::Prepare), which would
# add about 2.5 M to every frame's share.
# Prints the instructions per frame and where they go: the world's picture
# (flushed when it is stretched over the window), the window's pass (the
# stretch, the UI and presenting, flushed at the swap) and the rest (the
# game's own drawing code and the driver's work on the draw calls).
#   bench/desktop_instructions.sh [BUILD_DIR] [SECONDS] [race|menu]
# Default build: build/release; 3 s of the race (about 60 frames, 2 minutes).
# "menu" counts the frames of the menu standing idle for SECONDS instead,
# the window's frames that are not presented included.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
seconds="${2:-3}"
case "${3:-race}" in
    race) script="wait 0.5; press No, thanks; wait 0.5; press Play; waitfor Ready; wait $seconds; quit" ;;
    menu) script="wait 0.5; press No, thanks; wait $seconds; quit" ;;
    *) echo "desktop_instructions: race or menu, not \"$3\"" >&2; exit 2 ;;
esac
command -v valgrind >/dev/null || { echo "desktop_instructions: valgrind is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The world's picture at its default size: under callgrind every frame is
# slow, and the game would otherwise shrink the picture to keep its rate.
SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 LAPOUT_RESOLUTION_SCALE="${LAPOUT_RESOLUTION_SCALE:-0.5}" \
    LAPOUT_SCRIPT="$script" \
    timeout 1200 xvfb-run -a -s '-screen 0 1280x720x24' \
    valgrind --tool=callgrind --smc-check=all-non-file --callgrind-out-file="$work/frames.out" \
    --toggle-collect='lapout::DesktopSession::DrawFrame*' --toggle-collect='lapout::GameWindow::Swap*' \
    --toggle-collect='lapout::UiTheme::Prepare*' \
    "$build/lapout-desktop" --width 1280 --height 720 --assets "$PWD/assets" \
    --data-dir "$work/store" --frame-cap off >"$work/log" 2>&1 ||
    { echo "desktop_instructions: the run failed:" >&2; tail -20 "$work/log" >&2; exit 1; }
callgrind_annotate --inclusive=yes "$work/frames.out" >"$work/inclusive.txt" 2>/dev/null
python3 - "$work/frames.out" "$work/inclusive.txt" <<'PY'
import re, sys
out, inclusive = sys.argv[1], sys.argv[2]
lines = open(out).read().split('\n')
names = {}
for line in lines:
    m = re.match(r'c?fn=\((\d+)\)(?: (.*))?', line)
    if m and m.group(2):
        names[m.group(1)] = m.group(2)
frame_ids = {k for k, v in names.items() if v.startswith('lapout::DesktopSession::DrawFrame')}
frames = 0
for i, line in enumerate(lines[:-1]):
    m = re.match(r'cfn=\((\d+)\)', line)
    c = re.match(r'calls=(\d+)', lines[i + 1])
    if m and c and m.group(1) in frame_ids:
        frames += int(c.group(1))
text = open(inclusive).read()
def cost(pattern):
    m = re.search(r'^\s*([\d,]+) \([ \d.]+%\)\s+' + pattern, text, re.M)
    return int(m.group(1).replace(',', '')) if m else 0
total = cost(r'PROGRAM TOTALS')
world = cost(r'\?\?\?:lapout::ScaledPicture::Present')
window = cost(r'\?\?\?:lapout::GameWindow::Swap')
if frames == 0:
    sys.exit('desktop_instructions: no frame was drawn')
per = lambda n: n / frames / 1e6
print(f"{frames} frames, {per(total):.1f} M instructions a frame: world's picture {per(world):.1f} M, "
      f"window pass (stretch, UI, present) {per(window):.1f} M, the rest {per(total - world - window):.1f} M")
PY
