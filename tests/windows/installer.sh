#!/usr/bin/env bash
# The installer under Wine, as a learner without administrator rights meets it: installed
# silently (/S) into a folder whose name holds spaces and Chinese characters under the user's own
# programs folder, it writes the same files as the portable zip, a Start-menu entry and an
# uninstaller listed in Apps & features (the user's Uninstall key). The drill starts from there
# and shows a picture of its deck. The uninstaller, silent too, removes every file the installer
# wrote and its key.
#   tests/windows/installer.sh SETUP.exe ZIP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"
setup=$1
zip_file=$2
wine_prefix_ready
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM # the drill opens its window on the display, as for a learner
work=$(mktemp -d)
cleanup() {
    [ -n "${DRILL_PID:-}" ] && kill "$DRILL_PID" 2>/dev/null
    "$WINESERVER" -k 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

user=$(id -un)
programs="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs"
target="$programs/字形 練習"
start_menu="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\wq-drill'
rm -rf "$target"
"$WINE" reg delete "$key" /f >/dev/null 2>&1 || true

# Everything under the user's folders before, but for the temporary files (where the uninstaller
# runs a copy of itself, which Windows deletes later): afterwards the same.
user_files() {
    (cd "$WINEPREFIX/drive_c/users/$user" &&
        find . \( -path ./Temp -o -path ./AppData/Local/Temp \) -prune -o -print | LC_ALL=C sort)
}
user_files >"$work/before"

started=$SECONDS
# /D= comes last and unquoted, as NSIS wants it, so the command line is given whole, through
# cmd (Wine would quote an argument that holds a space).
"$WINE" cmd /c "$(windows_path "$setup") /S /D=C:\\users\\$user\\AppData\\Local\\Programs\\字形 練習" ||
    fail "the installer exited with $?"
"$WINESERVER" -w
echo "installed in $((SECONDS - started)) s"

# The same files as the zip, byte for byte, and the uninstaller.
unzip -q "$zip_file" -d "$work/zip"
zipped=$(find "$work/zip" -mindepth 1 -maxdepth 1)
(cd "$zipped" && find . -type f | LC_ALL=C sort) >"$work/zip-files"
(cd "$target" && find . -type f | LC_ALL=C sort) >"$work/installed-files"
diff <(grep -vx './uninstall.exe' "$work/installed-files") "$work/zip-files" >&2 ||
    fail "the installed files are not the zip's"
grep -qx './uninstall.exe' "$work/installed-files" || fail "no uninstall.exe"
while IFS= read -r file; do
    cmp -s "$zipped/$file" "$target/$file" || fail "$file differs from the zip's"
done <"$work/zip-files"

shortcut=$(find "$start_menu" -maxdepth 1 -name '*.lnk' -name '*WQ*')
[ -n "$shortcut" ] || fail "no Start-menu entry in $start_menu"
case $(basename "$shortcut") in
    *中文*Key\ Drill*) ;;
    *) fail "the Start-menu entry is not named in both languages: $(basename "$shortcut")" ;;
esac
registry=$("$WINE" reg query "$key" 2>/dev/null | tr -d '\r') || fail "no Uninstall key"
for value in DisplayName UninstallString QuietUninstallString InstallLocation DisplayVersion; do
    grep -q "$value" <<<"$registry" || fail "the Uninstall key has no $value"
done
grep -q 'QuietUninstallString.*uninstall.exe" /S' <<<"$registry" || fail "no silent uninstall"

# The drill starts from where it was installed and shows a picture of the deck beside it.
start_xvfb
"$WINE" "$target/wq-drill.exe" >"$work/drill.log" 2>&1 &
DRILL_PID=$!
# Its window at the designed size (Wine may map others, smaller, on the way).
window_up() {
    local id
    for id in $(xdotool search --onlyvisible --name '^WQ ' 2>/dev/null); do
        if xwininfo -id "$id" | grep -q 'geometry 1018x732'; then
            echo "$id" >"$work/window"
            return 0
        fi
    done
    return 1
}
wait_until 60 window_up || { cat "$work/drill.log" >&2; fail "the drill's window did not open"; }
PYTHONPATH="$here/../e2e" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -B \
    "$here/shows_deck.py" "$(head -n1 "$work/window")" "$target/pic" ||
    fail "the installed drill does not show its deck"
kill "$DRILL_PID" 2>/dev/null || true
wait "$DRILL_PID" 2>/dev/null || true
DRILL_PID=
"$WINESERVER" -k 2>/dev/null || true
"$WINESERVER" -w

# Uninstalled silently. The uninstaller copies itself away and runs from there, so its end is
# waited for: the folder gone.
started=$SECONDS
"$WINE" "$target/uninstall.exe" /S || fail "the uninstaller exited with $?"
gone() { [ ! -e "$target" ]; }
wait_until 60 gone || { find "$target" >&2; fail "files are left in $target"; }
"$WINESERVER" -w
echo "uninstalled in $((SECONDS - started)) s"
[ -z "$(find "$start_menu" -maxdepth 1 -name '*WQ*')" ] || fail "the Start-menu entry is left"
if "$WINE" reg query "$key" >/dev/null 2>&1; then
    fail "the Uninstall key is left"
fi
user_files >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the user's folders differ after uninstalling"
echo "PASS"
