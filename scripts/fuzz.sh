#!/usr/bin/env bash
# Builds one libFuzzer target with clang (coverage, ASan, UBSan) and runs it
# on its seed corpus for the given number of seconds:
#   scripts/fuzz.sh scene|template|input|replay|room <seconds> [extra libFuzzer flags]
# New inputs go to <build>/found/<target>; crashes to <build>/crashes/<target>.
# Add a crashing input to fuzz/corpus/<target>/ once it is mended.
#   LAPOUT_FUZZ_BUILD=<folder>   build folder (default build/fuzz)
#   LAPOUT_FUZZ_NO_RUN=1         build only
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/fuzz.sh scene|template|input|replay|room <seconds> [libFuzzer flags]"
target="${1:?$usage}"
seconds="${2:?$usage}"
shift 2
case "$target" in scene|template|input|replay|room) ;; *) echo "unknown target: $target; $usage" >&2; exit 2;; esac
build="${LAPOUT_FUZZ_BUILD:-build/fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

# The game's libraries, instrumented; tests, benchmarks and the window are not needed.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="$flags" -DLAPOUT_BUILD_TESTS=OFF -DLAPOUT_BUILD_BENCH=OFF -DLAPOUT_BUILD_DESKTOP=OFF >/dev/null
cmake --build "$build" -j2 --target lapout_app
libs=()
for lib in app game race hud menu ads runner cosmetic platform; do libs+=("$build/liblapout_$lib.a"); done
program="$build/${target}_fuzzer"
if [[ ! -x "$program" || "fuzz/${target}_fuzzer.cpp" -nt "$program" || "fuzz/FuzzTargets.h" -nt "$program" \
      || "$build/liblapout_platform.a" -nt "$program" || "$build/liblapout_app.a" -nt "$program" ]]; then
    # shellcheck disable=SC2086
    clang++-14 -std=c++20 -O1 -g $flags -fsanitize=fuzzer -I. -DLAPOUT_FUZZ_ASSETS="\"$PWD/assets\"" \
        "fuzz/${target}_fuzzer.cpp" -Wl,--start-group "${libs[@]}" -Wl,--end-group -lsqlite3 -lenet -lpthread -o "$program"
fi
[[ "${LAPOUT_FUZZ_NO_RUN:-0}" == "1" ]] && exit 0

mkdir -p "$build/found/$target" "$build/crashes/$target"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$target/" -print_final_stats=1 "$@" \
    "$build/found/$target" "fuzz/corpus/$target"
