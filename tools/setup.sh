# Shared set-up for ./run.sh and ./test.sh (sourced, not run): installs the Debian packages that
# are missing, then configures once and builds incrementally.

RUNTIME_PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev libgl-dev libxcb1-dev
                  fonts-arphic-uming fonts-arphic-ukai fonts-noto-cjk
                  python3-fonttools # the font subsets made at build time
                  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools # wq-drill-deck's translations: lupdate, lrelease
                  make) # CMake's default generator, for a plain cmake -S . -B build
TEST_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick file
               dbus at-spi2-core python3 python3-gi python3-pyatspi gir1.2-atspi-2.0
               desktop-file-utils dpkg-dev clang libclang-rt-dev
               lintian appstream # the Debian package's own checks; its AppStream file's
               fonts-dejavu-core # tst_shape_picture: Hebrew and braille from a fallback face
               locales # tst_deck_program: a Chinese locale generated for the test (localedef)
               libxdamage-dev # bench/ start-up probe
               openbox     # e2e: a window manager's frame
               python3-xlib x11-xserver-utils # e2e: a panel (tests/e2e/wqe2e/x11_panel.py), xrandr
               fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 ibus ibus-libpinyin # e2e: input methods
               qt6-wayland sway wtype grim # e2e on Wayland: the plugin, a compositor, keys, screenshots
               gnome-shell kwin-wayland kwin-style-breeze xwayland libglib2.0-bin) # e2e: GNOME's and KDE's compositors, KDE's title bar, gdbus
# tools/windows/build.sh: the cross compiler, Qt's source (dpkg-dev unpacks it), the installer maker,
# git (the source archive shipped with the packages), imagemagick (the program's .ico); the tests
# run the .exe files under Wine.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix dpkg-dev nsis zip unzip git imagemagick wine64)

missing_packages() {
    local package
    for package in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
            printf '%s\n' "$package"
        fi
    done
}

install_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    local -a as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and there is no sudo here. As root, run:" >&2
            echo "  apt-get update && $line" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    # Waits for another apt (an unattended upgrade, say) instead of failing on its lock.
    local -a apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600)
    "${apt[@]}" update
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# configure_project PRESET DIR: configures the build folder DIR once, from CMakePresets.json's
# PRESET (in the current folder), with Ninja unless CMAKE_GENERATOR names another generator (CI
# builds one release's folders with Unix Makefiles, CMake's default).
configure_project() {
    local preset=$1 dir=$2 generator=(-G Ninja)
    [ -z "${CMAKE_GENERATOR:-}" ] || generator=()
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake --preset "$preset" "${generator[@]}"
    fi
}

# build_project PRESET DIR [cmake --build options...]: configures DIR once, then builds only what
# changed.
build_project() {
    configure_project "$1" "$2"
    cmake --build "$2" --parallel "$(nproc)" "${@:3}"
}
