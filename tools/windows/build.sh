#!/usr/bin/env bash
# Makes the Windows build on Debian 12 and writes the two packages to dist/:
#   dist/wq-drill-VERSION-windows-x64.zip   the portable folder
#   dist/wq-drill-VERSION-setup.exe         the installer
# Qt for Windows is built once and kept (tools/windows/qt.sh: WQ_WINDOWS_QT_CACHE, by default
# /var/cache/wq-drill/windows-qt); after that only the program is built. The picture and icon
# generators run on this machine, built natively (in WQ_HOST_BUILD, or build-windows-host/); the
# programs and their tests are cross-built with MinGW-w64 in build-windows/
# (`ctest --test-dir build-windows -L windows` runs the tests under Wine).
#   tools/windows/build.sh            everything
#   tools/windows/build.sh --qt-only  only Qt for Windows
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
source tools/windows/qt.sh

install_packages "${RUNTIME_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
build_windows_qt
[ "${1:-}" = --qt-only ] && exit 0

timed() {
    local started=$SECONDS
    "$@"
    echo "windows build: $1 took $((SECONDS - started)) s" >&2
}

# The generators, for this machine, and the Linux drill the Windows one is compared with: in
# WQ_HOST_BUILD, a native build folder (./test.sh names its own, build/, which has them already).
host=${WQ_HOST_BUILD:-build-windows-host}
host_generators() {
    if [ ! -f "$host/CMakeCache.txt" ]; then
        cmake --preset windows-host -G Ninja -B "$host" >/dev/null
    fi
    cmake --build "$host" --target make_deck make_background make_icon wq-drill
}

# The programs and their tests, for Windows. A build folder made with another Qt starts afresh.
cross_build() {
    local toolchain="$WINDOWS_QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake"
    if [ -f build-windows/CMakeCache.txt ] &&
        ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" build-windows/CMakeCache.txt; then
        rm -rf build-windows
    fi
    if [ ! -f build-windows/CMakeCache.txt ]; then
        WQ_WINDOWS_QT_PREFIX=$WINDOWS_QT_PREFIX WQ_HOST_BUILD_DIR=$(realpath "$host") \
            WQ_QT_DEB_VERSION=$QT_DEB_VERSION cmake --preset windows -G Ninja >/dev/null
    fi
    cmake --build build-windows
}

# The packages' folder: what `cmake --install` puts there (the programs stripped, the pictures,
# the fonts, the README and the licences) and the program's source.
stage() {
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
    name="wq-drill-$version"
    staged="build-windows/stage/$name"
    rm -rf build-windows/stage
    cmake --install build-windows --prefix "$staged" --strip >/dev/null
    mkdir -p "$staged/source"
    # The committed tree with any changes not yet committed: the source of these very files.
    local tree
    tree=$(git stash create 2>/dev/null || true)
    git archive --format=tar.gz --prefix="$name/" -o "$staged/source/$name-source.tar.gz" \
        "${tree:-HEAD}"
    # One time stamp for every file (the last commit's), so that the packages depend on the
    # source alone.
    local stamp
    stamp=$(git log -1 --format=%ct)
    find "$staged" -exec touch -h -d "@$stamp" {} +
}

package_zip() {
    mkdir -p dist
    zip_file="$PWD/dist/$name-windows-x64.zip"
    rm -f "$zip_file"
    (cd build-windows/stage && find "$name" -print | LC_ALL=C sort |
        zip -q -X -9 --names-stdin "$zip_file")
}

# The installer's lists of the files it writes and, in reverse, deletes.
package_installer() {
    local lists=build-windows/stage/nsis
    mkdir -p "$lists"
    : >"$lists/files.nsh"
    : >"$lists/unfiles.nsh"
    local folder file windows_folder
    while IFS= read -r folder; do
        windows_folder=${folder#.}
        windows_folder=${windows_folder//\//\\}
        printf 'SetOutPath "$INSTDIR%s"\n' "$windows_folder" >>"$lists/files.nsh"
        # An update keeps the learner's deck.
        if [ "$folder" = ./pic ]; then
            printf 'SetOverwrite off\n' >>"$lists/files.nsh"
        fi
        while IFS= read -r file; do
            printf 'File "%s"\n' "$PWD/$staged/${folder#./}/$file" >>"$lists/files.nsh"
            printf 'Delete "$INSTDIR%s\\%s"\n' "$windows_folder" "$file" >>"$lists/unfiles.nsh"
        done < <(cd "$staged/$folder" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
        printf 'SetOverwrite on\n' >>"$lists/files.nsh"
    done < <(cd "$staged" && find . -type d | LC_ALL=C sort)
    # Folders deepest first, each only if empty.
    (cd "$staged" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while IFS= read -r folder; do
        windows_folder=${folder#.}
        printf 'RMDir "$INSTDIR%s"\n' "${windows_folder//\//\\}" >>"$lists/unfiles.nsh"
    done
    local size_kb
    size_kb=$(du -sk "$staged" | cut -f1)
    setup_file="$PWD/dist/$name-setup.exe"
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) makensis -V2 -INPUTCHARSET UTF8 \
        -DVERSION="$version" -DSIZE_KB="$size_kb" \
        -DFILES="$PWD/$lists/files.nsh" -DUNFILES="$PWD/$lists/unfiles.nsh" \
        -DOUTFILE="$setup_file" packaging/windows/installer.nsi
}

timed host_generators
timed cross_build
timed stage
timed package_zip
timed package_installer
ls -l "$zip_file" "$setup_file" | awk '{ printf "%s %d bytes\n", $NF, $5 }'
