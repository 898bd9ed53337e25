#!/usr/bin/env bash
# Makes the Windows build on Debian 12: Qt for Windows once (cached, see qt.sh), then the drill and
# the deck maker, cross-built with MinGW-w64, and the portable zip and the installer in dist/.
#   tools/windows/build.sh            everything
#   tools/windows/build.sh --qt-only  only the cached Qt
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
source tools/windows/qt.sh

install_packages "${RUNTIME_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
build_windows_qt
[ "${1:-}" = --qt-only ] && exit 0
