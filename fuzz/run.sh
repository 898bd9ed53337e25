#!/usr/bin/env bash
# fuzz/run.sh [SECONDS]: builds the custom-time fuzzer with clang (in build-fuzz/) and fuzzes for
# SECONDS (default 60) on one core, starting from the seed corpus. New inputs go to
# build-fuzz/corpus/ (the seeds in fuzz/corpus/ are left as they are); a crash is saved as
# build-fuzz/crash-* with the failed property printed above it. Exits non-zero on a crash.
# FUZZ_BUILD_DIR names another build folder.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$build"
mkdir -p "$build/corpus"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec "$build/fuzz_custom_time" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/" "$build/corpus" fuzz/corpus
