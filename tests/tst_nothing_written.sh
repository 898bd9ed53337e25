#!/usr/bin/env bash
# tst_nothing_written.sh PROGRAM PICTURE_FOLDER: plays a short period of the real program and
# shows that it writes nothing. Runs under with-xvfb.sh (it needs DISPLAY and xdotool).
#
# Everything the program could write to lives in one watched tree: a fresh HOME, the XDG config,
# cache, data, state and runtime folders, TMPDIR, the working folder it is started in, and a
# read-only copy of the program folder (the program and pic/). The tree's full listing (names,
# types, sizes, modes, change and modification times) and a checksum of every file are taken
# before the program starts and after it has ended; they must be the same. Root is not stopped
# by the read-only folder, so the listing is what proves it.
#
# The period: choose 自訂… in the time list, click 開始, type 3 seconds into the box, press a few
# keys, close the summary message with Enter, click 離開, and the program ends with status 0.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tst_nothing_written.sh PROGRAM PICTURE_FOLDER" >&2; exit 2; }
program=$1
pictures=$2
[ -n "${DISPLAY:-}" ] || { echo "tst_nothing_written.sh: no DISPLAY (run it under with-xvfb.sh)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "tst_nothing_written.sh: xdotool is missing" >&2; exit 1; }

tree=$(mktemp -d "${TMPDIR:-/tmp}/wq-watched.XXXXXX")
notes=$(mktemp -d "${TMPDIR:-/tmp}/wq-notes.XXXXXX")
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    chmod -R u+w "$tree" 2>/dev/null
    rm -rf "$tree" "$notes"
}
trap cleanup EXIT

mkdir -p "$tree"/{home,config,cache,data,state,runtime,tmp,work,program}
chmod 700 "$tree/runtime"
cp "$program" "$tree/program/wq-drill"
cp -r "$pictures" "$tree/program/pic"
chmod -R a-w "$tree/program"

listing() {
    (
        cd "$tree"
        find . -printf '%p %y %s %m %T@ %C@\n' | LC_ALL=C sort
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
    )
}
listing >"$notes/before"

fail() {
    echo "tst_nothing_written.sh: $*" >&2
    exit 1
}

# Waits up to 20 s for a visible window of the program whose name matches; prints its id.
window_named() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
        sleep 0.1
    done
    fail "no window named \"$1\" appeared"
}

# Clicks at a place inside a window (window pixels).
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

(
    cd "$tree/work"
    exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 \
        HOME="$tree/home" XDG_CONFIG_HOME="$tree/config" XDG_CACHE_HOME="$tree/cache" \
        XDG_DATA_HOME="$tree/data" XDG_STATE_HOME="$tree/state" XDG_RUNTIME_DIR="$tree/runtime" \
        TMPDIR="$tree/tmp" "$tree/program/wq-drill"
) &
pid=$!

main=$(window_named '^WQ 中文輔助字形練習程式$')
sleep 0.5 # let the window settle before it is clicked

# Combo1 (0, 520, 161 x 20 pixels): open the list, take its last item, 自訂….
click "$main" 80 530
sleep 0.5
xdotool key End Return
sleep 0.3
# Command1, 開始 (56, 552, 153 x 41 pixels): asks for the number of seconds.
click "$main" 132 572
box=$(window_named '^請輸入時間$')
xdotool windowfocus --sync "$box"
xdotool type --delay 50 3
xdotool key Return

# The period runs for 3 seconds: press a few keys into it.
xdotool windowfocus --sync "$main"
xdotool key --delay 80 a s d f Escape k y
summary=$(window_named '^wq-drill$') # the summary message, titled with the program's name
xdotool windowfocus --sync "$summary"
xdotool key Return
for _ in $(seq 50); do
    [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^wq-drill$' 2>/dev/null)" ] && break
    sleep 0.1
done

# Command2, 離開 (216, 552, 145 x 41 pixels): the program ends.
click "$main" 288 572
status=
for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || fail "the program did not end after 離開 was clicked"
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

listing >"$notes/after"
if ! diff -u "$notes/before" "$notes/after"; then
    fail "files were created or changed (lines with - were there before, + after)"
fi
echo "tst_nothing_written.sh: nothing was written ($(grep -c . "$notes/before") lines compared)"
