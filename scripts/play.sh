#!/usr/bin/env bash
# Installs what is missing, builds Lapout (release) and plays it. Extra
# arguments go to the game, e.g. scripts/play.sh --headless --races 3
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target lapout
exec build/release/lapout "$@"
