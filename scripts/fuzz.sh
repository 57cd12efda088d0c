#!/usr/bin/env bash
# Builds one libFuzzer target with clang (coverage, ASan, UBSan) and runs it
# on its seed corpus for the given number of seconds:
#   scripts/fuzz.sh scene|template|input|replay|replay_run|room <seconds> [extra libFuzzer flags]
# replay decodes replay files; replay_run runs what decodes as
# `lapout --headless --replay` does, with the game's checks and bounds.
# New inputs go to <build>/found/<target>; crashes to <build>/crashes/<target>.
# Add a crashing input to fuzz/corpus/<target>/ once it is mended.
#   LAPOUT_FUZZ_BUILD=<folder>   build folder (default build/fuzz)
#   LAPOUT_FUZZ_JOBS=<n>         parallel compile jobs (default 2)
#   LAPOUT_FUZZ_NO_RUN=1         build only
set -euo pipefail
cd "$(dirname "$0")/.."
targets="scene|template|input|replay|replay_run|room"
usage="usage: scripts/fuzz.sh $targets <seconds> [libFuzzer flags]"
target="${1:?$usage}"
seconds="${2:?$usage}"
shift 2
case "|$targets|" in *"|$target|"*) ;; *) echo "unknown target: $target; $usage" >&2; exit 2;; esac
build="${LAPOUT_FUZZ_BUILD:-build/fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

# The game's libraries, instrumented, and the fuzz programs linked by CMake
# against the same library the game links (fuzz/CMakeLists.txt); tests,
# benchmarks and the window are not needed.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="$flags" -DLAPOUT_BUILD_TESTS=OFF -DLAPOUT_BUILD_BENCH=OFF -DLAPOUT_BUILD_DESKTOP=OFF \
    -DLAPOUT_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"${LAPOUT_FUZZ_JOBS:-2}" --target "${target}_fuzzer"
program="$build/fuzz/${target}_fuzzer"
[[ "${LAPOUT_FUZZ_NO_RUN:-0}" == "1" ]] && exit 0

mkdir -p "$build/found/$target" "$build/crashes/$target"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$target/" -print_final_stats=1 "$@" \
    "$build/found/$target" "fuzz/corpus/$target"
