#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the build's tests, the fuzzer, the
# sanitizer build and the Windows build. Every part runs even when an earlier one failed; each
# part's verdict is printed at the end, and the exit status is non-zero if any part failed.
# WQ_TEST_PARTS (some of: build fuzzer sanitizer windows) runs only those; CI shares the parts out
# between two Debian releases.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

parts=${WQ_TEST_PARTS:-build fuzzer sanitizer windows}
for name in $parts; do
    case $name in
    build | fuzzer | sanitizer | windows) ;;
    *) echo "test.sh: WQ_TEST_PARTS names no part \"$name\" (build fuzzer sanitizer windows)" >&2; exit 2 ;;
    esac
done

install_packages "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The Windows packages are made where Debian's Qt is 6.4 (Debian 12), whose Windows tests are
# proven (docs/windows.md); elsewhere the part is skipped, and MinGW-w64 and Wine are not installed.
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
windows_here=no
case $host_qt in 6.4.*) windows_here=yes ;; esac
if [ "$windows_here" = yes ] && [[ " $parts " == *" windows "* ]]; then
    install_packages "${WINDOWS_PACKAGES[@]}"
fi

verdicts=()
failed=0
# part KEY NAME COMMAND...: runs one part in a subshell and notes its verdict.
part() {
    local key=$1 name=$2 started=$SECONDS status
    shift 2
    if [[ " $parts " != *" $key "* ]]; then
        verdicts+=("not run  $name (WQ_TEST_PARTS=\"$parts\")")
        return 0
    fi
    echo "==== $name" >&2
    # Not as `( ... ) || status=$?`: that would switch errexit off inside the part.
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        verdicts+=("passed   $name ($((SECONDS - started)) s)")
    elif [ "$status" -eq 77 ]; then
        verdicts+=("skipped  $name: $(cat "$skip_reason")")
    else
        verdicts+=("FAILED   $name ($((SECONDS - started)) s)")
        failed=1
    fi
}
skip_reason=$(mktemp)
trap 'rm -f "$skip_reason"' EXIT
skip() { printf '%s' "$*" >"$skip_reason"; exit 77; }

build_tests() {
    build_project default build
    ctest --test-dir build --output-on-failure
}

# The fuzzers (clang and libFuzzer, a project of its own) replay their seed corpora.
fuzzer() {
    (cd fuzz && build_project fuzz ../build-fuzz)
    ctest --test-dir build-fuzz --output-on-failure
}

# Every test once more, built with AddressSanitizer and UndefinedBehaviorSanitizer; any report
# (a leak included) fails the test. The end-to-end tests, which drive the program from outside,
# run in the normal build only.
sanitizer() {
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    build_project asan build-asan
    ctest --test-dir build-asan --output-on-failure -LE e2e
}

# The Windows build (cross-built with MinGW-w64; Qt for Windows is built once and then taken from
# its cache, see tools/windows/build.sh) and its tests under Wine. The Windows packages are made
# with the Qt of Debian 12, which the Windows tests are proven with (docs/windows.md).
windows() {
    [ "$windows_here" = yes ] ||
        skip "the Windows packages are made where Debian's Qt is 6.4 (Debian 12); Qt here is ${host_qt%%[+~-]*}"
    WQ_HOST_BUILD=build tools/windows/build.sh
    ctest --test-dir build-windows --output-on-failure -L windows
}

part build "build tests (build/)" build_tests
part fuzzer "fuzzer (build-fuzz/)" fuzzer
part sanitizer "sanitizer (build-asan/)" sanitizer
part windows "Windows (build-windows/)" windows

echo "==== test.sh: every part's verdict"
printf '  %s\n' "${verdicts[@]}"
exit "$failed"
