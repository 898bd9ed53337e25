# Qt for Windows, built once from Debian's own Qt source with MinGW-w64 (sourced by build.sh).
# The result is kept in WQ_WINDOWS_QT_CACHE under a folder named after Qt's version and a hash of
# the configure line and toolchain file, so it is rebuilt only when one of those changes.

WQ_WINDOWS_QT_CACHE=${WQ_WINDOWS_QT_CACHE:-/var/cache/wq-drill/windows-qt}
WINDOWS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The host's Qt: its tools (moc, rcc, uic, lrelease, ...) run during the cross build, and the
# source must be the very same version.
QT_DEB_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev)
QT_VERSION=${QT_DEB_VERSION%%[+~-]*}

# Only what the drill, the deck maker and their tests use: Core, Gui, Widgets and Test, statically.
# tabletevent needs the wintab headers Debian strips from the source; androiddeployqt is switched on
# by a Debian cross patch and is of no use here. direct2d1_1 is only the Direct2D platform plugin
# (some 60 of Qt's 1,100 build steps), which nothing here loads: the programs use the windows one.
QT_CONFIGURE_ARGS=(
    -xplatform win32-g++ -qt-host-path /usr -static -release -optimize-size
    -nomake examples -nomake tests
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-icu -no-fontconfig
    -no-opengl -no-dbus -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-feature-printsupport -no-feature-tabletevent -no-feature-androiddeployqt
    -no-feature-pdf -no-feature-direct2d1_1
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)

qt_cache_key() {
    {
        printf '%s\n' "$QT_DEB_VERSION" "${QT_CONFIGURE_ARGS[@]}"
        cat "$WINDOWS_DIR/toolchain-mingw64.cmake"
    } | sha256sum | cut -c1-12
}

WINDOWS_QT_PREFIX="$WQ_WINDOWS_QT_CACHE/qt-$QT_VERSION-$(qt_cache_key)"

# A deb-src line for the archive apt already uses, so `apt-get source` finds the same Qt.
ensure_deb_src() {
    if apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        return 0
    fi
    local sources=/etc/apt/sources.list.d/debian.sources
    local ours=/etc/apt/sources.list.d/wq-drill-deb-src.sources
    if [ -f "$sources" ]; then
        sed -e 's/^Types:.*/Types: deb-src/' "$sources" >"$ours"
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${ours%.sources}.list"
    fi
    apt-get -qq -o DPkg::Lock::Timeout=600 update
}

build_windows_qt() {
    # One build at a time per cache (CI starts one on the host while a fresh system's ./test.sh
    # may reach its own): a second waits for the first and then finds Qt built.
    mkdir -p "$WQ_WINDOWS_QT_CACHE"
    local lock
    exec {lock}>"$WQ_WINDOWS_QT_CACHE/.lock"
    if ! flock -n "$lock"; then
        echo "Qt $QT_VERSION for Windows: waiting for the build already running in $WQ_WINDOWS_QT_CACHE" >&2
        flock "$lock"
    fi
    if [ -f "$WINDOWS_QT_PREFIX/.complete" ]; then
        echo "Qt $QT_VERSION for Windows: cached in $WINDOWS_QT_PREFIX" >&2
        exec {lock}>&-
        return 0
    fi
    local started=$SECONDS
    local work="$WQ_WINDOWS_QT_CACHE/work"
    rm -rf "$work/build" "$WINDOWS_QT_PREFIX"
    mkdir -p "$work/build" "$WINDOWS_QT_PREFIX"
    local src
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$QT_VERSION*" | head -n1)
    if [ -z "$src" ] || [ ! -f "$src/.wq-unpacked" ]; then
        rm -rf "$work"/qt6-base*
        ensure_deb_src
        echo "Qt $QT_VERSION for Windows: fetching the source ($QT_DEB_VERSION)" >&2
        (cd "$work" && apt-get source -qq "qt6-base=$QT_DEB_VERSION" >/dev/null 2>&1)
        src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$QT_VERSION*" | head -n1)
        touch "$src/.wq-unpacked"
    fi
    # Qt's own toolchain file (lib/cmake/Qt6/qt.toolchain.cmake), which the program's build uses,
    # loads the one Qt was configured with by its path: a copy inside the cache keeps it there.
    local toolchain="$WINDOWS_QT_PREFIX/mingw64-toolchain.cmake"
    cp "$WINDOWS_DIR/toolchain-mingw64.cmake" "$toolchain"
    # The licences the Windows packages ship for the Qt linked into the programs: Qt's own texts,
    # Debian's copyright file (Qt and the libraries it bundles: FreeType, HarfBuzz, libpng,
    # libjpeg, PCRE2, zlib, ...) and the source package's description, which names the source.
    mkdir -p "$WINDOWS_QT_PREFIX/licences"
    local licence
    for licence in LGPL-3.0-only GPL-3.0-only GPL-2.0-only Qt-GPL-exception-1.0 BSD-3-Clause MIT; do
        cp "$src/LICENSES/$licence.txt" "$WINDOWS_QT_PREFIX/licences/"
    done
    cp "$src/debian/copyright" "$WINDOWS_QT_PREFIX/licences/qt6-base.copyright"
    cp "$work"/qt6-base_*.dsc "$WINDOWS_QT_PREFIX/licences/"
    echo "Qt $QT_VERSION for Windows: configuring into $WINDOWS_QT_PREFIX" >&2
    (cd "$work/build" &&
        nice -n 19 "$src/configure" -prefix "$WINDOWS_QT_PREFIX" \
            "${QT_CONFIGURE_ARGS[@]}" \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" >configure.log 2>&1) ||
        { tail -n 40 "$work/build/configure.log" >&2; return 1; }
    echo "Qt $QT_VERSION for Windows: building (about an hour on two cores)" >&2
    (cd "$work/build" && nice -n 19 cmake --build . --parallel "$(nproc)" >build.log 2>&1) ||
        { tail -n 40 "$work/build/build.log" >&2; return 1; }
    (cd "$work/build" && nice -n 19 cmake --install . >install.log 2>&1) ||
        { tail -n 40 "$work/build/install.log" >&2; return 1; }
    printf '%s\n' "$QT_DEB_VERSION" "${QT_CONFIGURE_ARGS[@]}" >"$WINDOWS_QT_PREFIX/.configure-line"
    touch "$WINDOWS_QT_PREFIX/.complete"
    rm -rf "$work"
    echo "Qt $QT_VERSION for Windows: built in $(( (SECONDS - started) / 60 )) min" >&2
    exec {lock}>&-
}
