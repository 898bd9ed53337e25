#!/usr/bin/env bash
# install.sh BUILD_DIR: installs the built drill into a temporary prefix P the way a packager
# does (cmake --install), checks the layout a Linux desktop expects, then starts the installed
# command P/bin/wq-drill on a private X server and checks that its window opens with the
# program's icon and that it found its pictures. Finally removes one picture and checks that the
# program then says so, which shows that the check above can fail.
set -u
export LC_ALL=C.UTF-8 # xdotool matches the Chinese window titles only in a UTF-8 locale
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log"; rm -f "$prefix.log"; echo "FAIL: cmake --install failed"; exit 1; }
rm -f "$prefix.log"

# The program and its picture folder together; the command in bin reaches the program there.
[ -x "$prefix/lib/wq-drill/wq-drill" ] && ok "lib/wq-drill/wq-drill" || fail "no lib/wq-drill/wq-drill"
[ -x "$prefix/bin/wq-drill" ] && ok "bin/wq-drill" || fail "no bin/wq-drill command"
[ "$(readlink -f "$prefix/bin/wq-drill")" = "$(readlink -f "$prefix/lib/wq-drill/wq-drill")" ] &&
    ok "bin/wq-drill starts lib/wq-drill/wq-drill" || fail "bin/wq-drill does not lead to lib/wq-drill/wq-drill"
[ -x "$prefix/lib/wq-drill/wq-drill-deck" ] && ok "lib/wq-drill/wq-drill-deck" || fail "no lib/wq-drill/wq-drill-deck"
[ "$(readlink -f "$prefix/bin/wq-drill-deck")" = "$(readlink -f "$prefix/lib/wq-drill/wq-drill-deck")" ] &&
    ok "bin/wq-drill-deck starts lib/wq-drill/wq-drill-deck" || fail "bin/wq-drill-deck does not lead to lib/wq-drill/wq-drill-deck"
for picture in a b c d e f g h i j k l m n o p q r s t u v w y correct incorrect; do
    [ -s "$prefix/lib/wq-drill/pic/$picture.bmp" ] || fail "no lib/wq-drill/pic/$picture.bmp"
done
count=$(find "$prefix/lib/wq-drill/pic" -type f | wc -l)
[ "$count" -eq 26 ] && ok "26 pictures in lib/wq-drill/pic" || fail "$count files in lib/wq-drill/pic, expected 26"

# The installed deck command, with no display, makes a deck whose feedback pictures come from the
# installed sample deck beside it.
work=$(mktemp -d)
printf '%s %s\n' a 甲 b 乙 c 丙 d 丁 e 戊 f 己 g 庚 h 辛 i 壬 j 癸 k 子 l 丑 m 寅 n 卯 o 辰 p 巳 \
    q 午 r 未 s 申 t 酉 u 戌 v 亥 w 天 y 地 >"$work/shapes.txt"
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" \
        "$prefix/bin/wq-drill-deck" "$work/shapes.txt" "$work/pic" >"$work/log" 2>&1 &&
    cmp -s "$work/pic/correct.bmp" "$prefix/lib/wq-drill/pic/correct.bmp" &&
    [ "$(find "$work/pic" -type f | wc -l)" -eq 26 ]; then
    ok "bin/wq-drill-deck makes a deck of 26 pictures with the installed correct.bmp"
else
    fail "bin/wq-drill-deck did not make a deck: $(cat "$work/log")"
fi
# The example shape file is installed, named in --help, and previews as a sheet; the installed
# deck itself is not overwritten unasked.
example=$prefix/share/doc/wq-drill/examples/shapes-example.txt
[ -f "$example" ] && ok "share/doc/wq-drill/examples/shapes-example.txt" || fail "no example shape file"
"$prefix/bin/wq-drill-deck" --help | grep -qF "$example" && ok "--help names the example" ||
    fail "--help does not name $example"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" \
    "$prefix/bin/wq-drill-deck" --preview "$work/sheet.png" "$example" >"$work/log" 2>&1 &&
    [ "$(file -b --mime-type "$work/sheet.png")" = image/png ] &&
    ok "the example previews as a sheet" || fail "the example does not preview: $(cat "$work/log")"
before=$(find "$prefix/lib/wq-drill/pic" -type f -exec md5sum {} + | sort)
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" \
        "$prefix/bin/wq-drill-deck" "$example" "$prefix/lib/wq-drill/pic" >"$work/log" 2>&1; then
    fail "the installed deck was overwritten unasked"
elif grep -qF 'an upgrade puts the installed deck back' "$work/log" &&
    [ "$(find "$prefix/lib/wq-drill/pic" -type f -exec md5sum {} + | sort)" = "$before" ]; then
    ok "the installed deck is refused, unchanged"
else
    fail "the installed deck: $(cat "$work/log")"
fi
rm -rf "$work"

# Menu entry and icon.
entry=$prefix/share/applications/example.c_seed_65e4dd22.wqdrill.desktop
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" && ok "desktop-file-validate accepts the entry" ||
        fail "desktop-file-validate rejects $entry"
    for line in 'Type=Application' 'Name[zh_TW]=WQ 中文輔助字形練習程式' 'Exec=wq-drill' \
                'Icon=wq-drill' 'Categories=Education;'; do
        grep -qxF "$line" "$entry" || fail "the entry has no line $line"
    done
    grep -q '^Name=' "$entry" || fail "the entry has no Name"
else
    fail "no share/applications/example.c_seed_65e4dd22.wqdrill.desktop"
fi
svg=$prefix/share/icons/hicolor/scalable/apps/wq-drill.svg
/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' "$svg" 2>/dev/null &&
    ok "scalable icon is an SVG document" || fail "no usable $svg"
for size in 48 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/wq-drill.png
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] &&
        ok "${size}x${size} icon" || fail "no ${size}x${size} PNG icon at $png"
done

# Start the installed command: its window must open with no complaint about the pictures.
# start_and_look WANT: WANT is "window" (the main window and no picture warning) or "warning".
start_and_look() {
    "$here/../with-xvfb.sh" bash -c '
        "$1" </dev/null >/dev/null 2>&1 &
        program=$!
        for _ in $(seq 150); do
            warning=$(xdotool search --name "圖片檔有問題" 2>/dev/null | head -n1)
            window=$(xdotool search --onlyvisible --name "^WQ " 2>/dev/null | head -n1)
            [ -n "$warning" ] || [ -n "$window" ] && break
            kill -0 "$program" 2>/dev/null || break
            sleep 0.1
        done
        sleep 0.5   # a warning box would open before the window; give a late one its chance
        warning=$(xdotool search --name "圖片檔有問題" 2>/dev/null | head -n1)
        icon=
        if [ -n "$window" ] && xprop -id "$window" -notype _NET_WM_ICON | grep -q "Icon (48 x 48)"; then
            icon=" with icon"
        fi
        kill "$program" 2>/dev/null; wait "$program" 2>/dev/null
        if [ -n "$warning" ]; then echo warning
        elif [ -n "$window" ]; then echo "window$icon"
        else echo nothing
        fi
    ' bash "$prefix/bin/wq-drill"
}
seen=$(start_and_look)
[ "$seen" = "window with icon" ] &&
    ok "the installed program opens its window, with its icon, and finds its pictures" ||
    fail "starting bin/wq-drill showed: $seen (expected its window with its icon and no picture warning)"

rm "$prefix/lib/wq-drill/pic/correct.bmp"
seen=$(start_and_look)
[ "$seen" = warning ] && ok "without correct.bmp the installed program says so" ||
    fail "with correct.bmp removed, starting bin/wq-drill showed: $seen (expected the picture warning)"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo PASS
