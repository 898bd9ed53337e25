#!/usr/bin/env bash
# fuzz/run.sh [custom_time|shape_file] [libFuzzer options...]: builds the fuzzers with clang (in
# build-fuzz/) and fuzzes one of them (the custom time by default) on one core, starting from its
# seed corpus, for 60 seconds unless the options say otherwise (-max_total_time=600,
# -runs=1000000). New inputs go to build-fuzz/corpus/NAME/ (the seeds in fuzz/corpus/ are left as
# they are); a crash is saved as build-fuzz/crash-* with the failed property printed above it.
# Exits non-zero on a crash. FUZZ_BUILD_DIR names another build folder.
set -euo pipefail
name=custom_time
case ${1:-} in
custom_time | shape_file) name=$1; shift ;;
-*|'') ;;
*) echo "fuzz/run.sh: no fuzzer \"$1\" (custom_time, shape_file)" >&2; exit 2 ;;
esac
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(-max_total_time=60)
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S fuzz --preset fuzz -G Ninja -B "$build"
fi
cmake --build "$build"
mkdir -p "$build/corpus/$name"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec "$build/fuzz_$name" -print_final_stats=1 -artifact_prefix="$build/" "${options[@]}" \
    "$build/corpus/$name" "fuzz/corpus/${name//_/-}"
