#!/usr/bin/env bash
# Installs what is missing, builds Lapout and runs every test: the debug
# build, then the same suite under AddressSanitizer and UBSan.
#   LAPOUT_SKIP_ASAN=1 scripts/test.sh   only the debug build
#   LAPOUT_SKIP_WEB=1 scripts/test.sh    without the WebAssembly build and its tests
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs="$(nproc)"

# A clean debug and sanitizer build takes about 2 GB. Running out of disk
# shows up as a compiler failure deep in the log, so say it plainly first.
free_kb="$(df -Pk . | awk 'NR == 2 { print $4 }')"
if (( free_kb < 4 * 1024 * 1024 )); then
    echo "warning: only $((free_kb / 1024)) MB free on $(pwd); a clean build needs about 2 GB" >&2
fi

cmake --preset debug >/dev/null
cmake --build --preset debug -j"$jobs"
ctest --preset debug -j"$jobs" --label-exclude soak

# The web build: its Node runner must trace exactly as the native build does,
# and the page must play in a real browser.
if [[ "${LAPOUT_SKIP_WEB:-0}" != "1" ]]; then
    scripts/web.sh --test
fi

if [[ "${LAPOUT_SKIP_ASAN:-0}" != "1" ]]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --preset asan -j"$jobs" --label-exclude soak
fi
echo "All tests passed."
