#!/usr/bin/env bash
# deb.sh BUILD_DIR QT_VERSION: builds the Debian package with cpack into a temporary folder and
# checks that it has Debian's file name, declares the Qt 6 libraries it was built against (at
# least QT_VERSION's major and minor: Debian 13's Qt where built there) and the font packages it
# needs and
# recommends qt6-wayland (the Wayland platform plugin; the X11 one comes with libqt6gui6), holds
# the program, its pictures, the command, the menu entry, the icon, the manual page, the copyright
# file and the changelog under /usr, and that lintian finds no error and no warning.
set -u
build=$(cd "$1" && pwd)
qt_version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out") >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"; echo "FAIL: cpack -G DEB failed"; exit 1; }
deb=$(find "$out" -maxdepth 1 -name 'wq-drill*.deb' | head -n1)
[ -n "$deb" ] || { cat "$out/cpack.log"; echo "FAIL: cpack made no wq-drill*.deb"; exit 1; }
ok "built $(basename "$deb")"
expected="wq-drill_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb"
[ "$(basename "$deb")" = "$expected" ] && ok "Debian's file name" ||
    fail "the package file is $(basename "$deb"), Debian names it $expected"

[ "$(dpkg-deb -f "$deb" Package)" = wq-drill ] && ok "package wq-drill" || fail "package name is $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The whole package names of a comma-separated list, with or without a version.
names() { printf '%s\n' "$1" | tr ',' '\n' | sed 's/^ *//; s/ .*//'; }
for package in fonts-arphic-uming fonts-arphic-ukai fonts-noto-cjk; do
    names "$depends" | grep -qxF "$package" && ok "depends on $package" || fail "Depends does not list $package"
done
# The Qt libraries by the package names of the release built on (Debian 13: libqt6core6t64). Every
# program built against Qt 6.N needs libQt6Core's symbol version Qt_6.N, so QtCore is asked for at
# that version or later and apt refuses the package where that Qt is missing; the others at
# whatever version the symbols used need.
qt_minor=$(printf '%s' "$qt_version" | cut -d. -f1,2)
for library in libqt6core6 libqt6gui6 libqt6widgets6; do
    entry=$(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -E "^$library(t64)?( |\$)" | head -n1)
    [ -n "$entry" ] && ok "depends on $entry" || fail "Depends does not list $library"
done
core=$(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -E "^libqt6core6(t64)? " | head -n1)
minimum=$(printf '%s' "$core" | sed -n 's/.*(>= *\([^)]*\)).*/\1/p')
if [ -n "$minimum" ] && dpkg --compare-versions "$minimum" ge "$qt_minor~"; then
    ok "QtCore at $minimum or later, built against Qt $qt_version"
else
    fail "Depends asks for \"$core\", built against Qt $qt_version"
fi
# qt6-qpa-plugins holds no plugin the drill uses (VNC and a touch plugin in Debian 12).
names "$depends" | grep -qxF qt6-qpa-plugins && fail "Depends lists qt6-qpa-plugins" ||
    ok "does not depend on qt6-qpa-plugins"
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
[ "$(names "$recommends")" = qt6-wayland ] && ok "recommends qt6-wayland" ||
    fail "Recommends is \"$recommends\", not qt6-wayland"
for field in Maintainer Description Version Architecture; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/wq-drill/wq-drill ./usr/lib/wq-drill/wq-drill-deck \
            ./usr/lib/wq-drill/pic/a.bmp ./usr/lib/wq-drill/pic/y.bmp \
            ./usr/lib/wq-drill/pic/correct.bmp ./usr/lib/wq-drill/pic/incorrect.bmp \
            ./usr/share/applications/example.c_seed_65e4dd22.wqdrill.desktop \
            ./usr/share/icons/hicolor/scalable/apps/wq-drill.svg \
            ./usr/share/icons/hicolor/48x48/apps/wq-drill.png \
            ./usr/share/icons/hicolor/256x256/apps/wq-drill.png \
            ./usr/share/metainfo/example.c_seed_65e4dd22.wqdrill.metainfo.xml \
            ./usr/share/man/man1/wq-drill.1.gz \
            ./usr/share/man/man1/wq-drill-deck.1.gz \
            ./usr/share/doc/wq-drill/copyright ./usr/share/doc/wq-drill/changelog.gz; do
    printf '%s\n' "$contents" | grep -qE " $path\$" || fail "the package has no $path"
done
printf '%s\n' "$contents" | grep -qE ' \./usr/bin/wq-drill -> \.\./lib/wq-drill/wq-drill$' &&
    ok "/usr/bin/wq-drill leads to /usr/lib/wq-drill/wq-drill" || fail "the package has no /usr/bin/wq-drill link"
printf '%s\n' "$contents" | grep -qE ' \./usr/bin/wq-drill-deck -> \.\./lib/wq-drill/wq-drill-deck$' &&
    ok "/usr/bin/wq-drill-deck leads to /usr/lib/wq-drill/wq-drill-deck" || fail "the package has no /usr/bin/wq-drill-deck link"
pictures=$(printf '%s\n' "$contents" | grep -cE ' \./usr/lib/wq-drill/pic/[a-z]+\.bmp$')
[ "$pictures" -eq 26 ] && ok "26 pictures" || fail "$pictures pictures in the package, expected 26"

# The AppStream description software centres list the drill by: AppStream's own validator must
# find no error and no warning (an informational note stays: the project's address ends in a
# domain the validator does not know).
metainfo=usr/share/metainfo/example.c_seed_65e4dd22.wqdrill.metainfo.xml
mkdir -p "$out/root"
dpkg-deb -x "$deb" "$out/root"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$out/root/$metainfo" >"$out/appstream.log" 2>&1
    status=$?
    cat "$out/appstream.log"
    [ "$status" -eq 0 ] && ! grep -qE '^(E|W):' "$out/appstream.log" &&
        ok "appstreamcli validate reports no error and no warning" ||
        fail "appstreamcli validate reports errors or warnings (exit status $status)"
    grep -qF '<launchable type="desktop-id">example.c_seed_65e4dd22.wqdrill.desktop</launchable>' \
        "$out/root/$metainfo" && ok "the AppStream id launches the menu entry" ||
        fail "the metainfo file does not launch example.c_seed_65e4dd22.wqdrill.desktop"
else
    fail "appstreamcli is not installed (tools/setup.sh installs it)"
fi

# lintian: Debian's own checks. Errors and warnings fail; informational tags are listed (none
# is expected: docs/testing.md).
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --display-info --no-tag-display-limit "$deb" >"$out/lintian.log" 2>&1
    status=$?
    grep -v 'running with root privileges' "$out/lintian.log"
    [ "$status" -eq 0 ] && ok "lintian reports no error and no warning" ||
        fail "lintian reports errors or warnings (exit status $status)"
else
    fail "lintian is not installed (tools/setup.sh installs it)"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo PASS
