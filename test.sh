#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

install_packages "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
build_project build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure

# The custom-time fuzzer (clang and libFuzzer, a project of its own) replays its seed corpus.
(cd fuzz && build_project ../build-fuzz -DCMAKE_CXX_COMPILER=clang++)
ctest --test-dir build-fuzz --output-on-failure

# Every test once more, built with AddressSanitizer and UndefinedBehaviorSanitizer; any report
# (a leak included) fails the test. The end-to-end tests, which drive the program from outside,
# run in the normal build only.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build_project build-asan -DWQ_SANITIZE=ON -DWQ_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-asan --output-on-failure -LE e2e

# The Windows build (cross-built with MinGW-w64; Qt for Windows is built once and then taken from
# its cache, see tools/windows/build.sh) and its tests under Wine.
WQ_HOST_BUILD=build tools/windows/build.sh
ctest --test-dir build-windows --output-on-failure -L windows
