#!/usr/bin/env bash
# deb.sh BUILD_DIR: builds the Debian package with cpack into a temporary folder and checks that
# it declares the Qt 6 libraries and the font packages it needs, and that it holds the program,
# its pictures, the command, the menu entry and the icon under /usr.
set -u
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out") >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"; echo "FAIL: cpack -G DEB failed"; exit 1; }
deb=$(find "$out" -maxdepth 1 -name 'wq-drill-*.deb' | head -n1)
[ -n "$deb" ] || { cat "$out/cpack.log"; echo "FAIL: cpack made no wq-drill-*.deb"; exit 1; }
ok "built $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = wq-drill ] && ok "package wq-drill" || fail "package name is $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 fonts-arphic-uming fonts-arphic-ukai fonts-noto-cjk; do
    # A whole package name in the comma-separated list, with or without a version.
    printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$package" &&
        ok "depends on $package" || fail "Depends does not list $package"
done
for field in Maintainer Description Version Architecture; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/wq-drill/wq-drill ./usr/lib/wq-drill/pic/a.bmp ./usr/lib/wq-drill/pic/y.bmp \
            ./usr/lib/wq-drill/pic/correct.bmp ./usr/lib/wq-drill/pic/incorrect.bmp \
            ./usr/share/applications/wq-drill.desktop \
            ./usr/share/icons/hicolor/scalable/apps/wq-drill.svg \
            ./usr/share/icons/hicolor/48x48/apps/wq-drill.png \
            ./usr/share/icons/hicolor/256x256/apps/wq-drill.png; do
    printf '%s\n' "$contents" | grep -qE " $path\$" || fail "the package has no $path"
done
printf '%s\n' "$contents" | grep -qE ' \./usr/bin/wq-drill -> \.\./lib/wq-drill/wq-drill$' &&
    ok "/usr/bin/wq-drill leads to /usr/lib/wq-drill/wq-drill" || fail "the package has no /usr/bin/wq-drill link"
pictures=$(printf '%s\n' "$contents" | grep -cE ' \./usr/lib/wq-drill/pic/[a-z]+\.bmp$')
[ "$pictures" -eq 26 ] && ok "26 pictures" || fail "$pictures pictures in the package, expected 26"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo PASS
