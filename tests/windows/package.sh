#!/usr/bin/env bash
# The portable zip holds what the learner needs and every licence: the two programs (Windows
# programs that need nothing but Windows' own DLLs, the drill without a console window, both
# with ASLR and DEP), the 26 pictures, the fonts, the README in both languages, the licences of
# the program, of Qt and of the MinGW-w64 run-time, and the program's source.
#   tests/windows/package.sh ZIP
set -euo pipefail
zip_file=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

unzip -q "$zip_file" -d "$work"
top=$(find "$work" -mindepth 1 -maxdepth 1)
[ "$(printf '%s\n' "$top" | wc -l)" -eq 1 ] || fail "the zip has more than one top folder: $top"
name=$(basename "$zip_file" -windows-x64.zip)
[ "$(basename "$top")" = "$name" ] || fail "the top folder is $(basename "$top"), not $name"

expected=(wq-drill.exe wq-drill-deck.exe README.txt
          licences/README.txt licences/wq-drill-copyright.txt
          licences/qt/LGPL-3.0-only.txt licences/qt/GPL-3.0-only.txt licences/qt/qt6-base.copyright
          licences/mingw-w64/mingw-w64-common.copyright.txt
          licences/mingw-w64/gcc-mingw-w64-base.copyright.txt
          "source/$name-source.tar.gz")
for letter in a b c d e f g h i j k l m n o p q r s t u v w y correct incorrect; do
    expected+=("pic/$letter.bmp")
done
for file in "${expected[@]}"; do
    [ -s "$top/$file" ] || fail "missing or empty: $file"
done
ls "$top"/licences/qt/qt6-base_*.dsc >/dev/null 2>&1 || fail "no description of Qt's source package"
[ "$(find "$top/fonts" -name '*.ttf' -o -name '*.otf' | wc -l)" -ge 1 ] || fail "no fonts"

# The licence note names the way Qt is used and where the sources are.
for phrase in "General Public License version 3" "Lesser" "linked statically" "relink" \
    "apt-get source qt6-base" "source folder"; do
    grep -q "$phrase" "$top/licences/README.txt" || fail "licences/README.txt does not say: $phrase"
done
# The README is in both languages, with Windows line ends, and says how it was tested.
grep -q $'\r$' "$top/README.txt" || fail "README.txt has no CR LF line ends"
for phrase in "wq-drill.exe" "SmartScreen" "Wine 8" "開始練習" "不需要系統管理員權限"; do
    grep -q "$phrase" "$top/README.txt" || fail "README.txt does not say: $phrase"
done
# Our source is complete enough to build again.
# (The list is read whole: grep -q leaving early would end tar with SIGPIPE, a failure under
# pipefail.)
source_files=$(tar -tzf "$top/source/$name-source.tar.gz")
grep -qx "$name/tools/windows/build.sh" <<<"$source_files" ||
    fail "the source archive lacks tools/windows/build.sh"

# The programs: 64-bit Windows programs that import Windows' own DLLs only.
allowed='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comdlg32|imm32|winmm|ws2_32|uxtheme|dwmapi|version|shlwapi|msvcrt|setupapi|netapi32|userenv|wtsapi32|d3d9|d3d11|dxgi|dwrite|authz|mpr|crypt32|rpcrt4|bcrypt|shcore|secur32|comctl32|winspool\.drv|api-ms-win-[a-z0-9-]+)\.dll$'
for program in wq-drill wq-drill-deck; do
    headers=$(x86_64-w64-mingw32-objdump -p "$top/$program.exe")
    grep -q 'file format pei-x86-64' <<<"$headers" || fail "$program.exe is not a 64-bit Windows program"
    while read -r dll; do
        grep -qiE "$allowed" <<<"$dll" || fail "$program.exe needs $dll, which Windows does not have"
    done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
    characteristics=$(sed -n 's/^DllCharacteristics\s*//p' <<<"$headers")
    grep -q 'DYNAMIC_BASE' <<<"$headers" || fail "$program.exe has no ASLR ($characteristics)"
    grep -q 'NX_COMPAT' <<<"$headers" || fail "$program.exe has no DEP ($characteristics)"
    subsystem=$(sed -n 's/^Subsystem\s*//p' <<<"$headers")
    if [ "$program" = wq-drill ]; then
        [[ $subsystem == 00000002* ]] || fail "wq-drill.exe opens a console (subsystem $subsystem)"
    else
        [[ $subsystem == 00000003* ]] || fail "wq-drill-deck.exe is no console program ($subsystem)"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "PASS: $(find "$top" -type f | wc -l) files, $(du -sh "$zip_file" | cut -f1) zipped"
