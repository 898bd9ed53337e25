#!/usr/bin/env bash
# wq-drill-deck.exe under Wine makes a deck from a shape file as Notepad saves it (UTF-16 with a
# byte order mark and CR LF line ends), in folders whose names hold spaces and Chinese
# characters; then makes it again into the same, now existing, folder, which replaces the
# pictures in place. Its last line names the pic folder beside the program, by its Windows path.
#   tests/windows/deckmaker.sh BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"
build=$1
wine_prefix_ready
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/練習 資料"
mkdir -p "$folder"
# The program's folder, named the same way: the sample pictures come from pic\ beside it.
program_folder="$work/程式 資料夾"
mkdir -p "$program_folder"
cp "$build/wq-drill-deck.exe" "$program_folder/"
cp -r "$build/pic" "$program_folder/pic"

shapes="$folder/我的 字形.txt"
# The file's bytes: a byte order mark, then every line in UTF-16LE ending in CR LF; each letter
# its own shape.
shape_characters=(日 月 金 木 水 火 土 竹 戈 十 大 中 一 弓 人 心 手 口 尸 廿 山 女 田 卜)
{
    printf '\xff\xfe'
    {
        printf '# 我的字形\r\n'
        index=0
        for letter in a b c d e f g h i j k l m n o p q r s t u v w y; do
            printf '%s %s\r\n' "$letter" "${shape_characters[index]}"
            index=$((index + 1))
        done
    } | iconv -f UTF-8 -t UTF-16LE
} >"$shapes"
head -c 2 "$shapes" | od -An -tx1 | grep -q 'ff fe' || { echo "FAIL: no UTF-16LE BOM" >&2; exit 1; }

deck="$folder/新 字卡"
for round in new existing; do
    status=0
    (cd "$work" && "$WINE" "$program_folder/wq-drill-deck.exe" "$(windows_path "$shapes")" \
        "$(windows_path "$deck")" >"$work/out" 2>"$work/err") || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: wq-drill-deck.exe exited with $status (the $round folder):" >&2
        cat "$work/out" "$work/err" >&2
        exit 1
    fi
    for letter in a b c d e f g h i j k l m n o p q r s t u v w y correct incorrect; do
        picture="$deck/$letter.bmp"
        if ! identify -format '%m %w %h\n' "$picture" 2>/dev/null | grep -Eq '^BMP3? '; then
            echo "FAIL: $picture is not a bitmap after the $round round" >&2
            ls -la "$deck" >&2
            exit 1
        fi
    done
    extra=$(find "$deck" -mindepth 1 -not -name '*.bmp')
    if [ -n "$extra" ]; then
        echo "FAIL: left in the deck after the $round round: $extra" >&2
        exit 1
    fi
    # The letters are drawn, not copied: two letters' pictures differ.
    cmp -s "$deck/a.bmp" "$deck/b.bmp" && { echo "FAIL: a.bmp and b.bmp are the same" >&2; exit 1; }
    # The last line sends the learner to the pic folder beside wq-drill.exe, by its Windows path.
    expected="wq-drill-deck: to play it: make the deck in \"$(windows_path "$program_folder/pic")\", the pic folder beside wq-drill.exe"
    last=$(tail -n 1 "$work/out" | tr -d '\r')
    if [ "$last" != "$expected" ]; then
        echo "FAIL: the last line after the $round round: $last" >&2
        echo "      expected: $expected" >&2
        exit 1
    fi
    echo "the $round folder: 26 pictures"
done
echo "PASS"
