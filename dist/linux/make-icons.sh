#!/usr/bin/env bash
# Renders the icon's PNG sizes from icons/lapout.svg with rsvg-convert
# (librsvg2-bin; scripts/install-deps.sh --package installs it). The PNGs are
# committed, so building and installing need no SVG renderer; run this again
# after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 22 24 32 48 64 128 192 256 512; do
    rsvg-convert --width "$size" --height "$size" lapout.svg --output "lapout-$size.png"
done
