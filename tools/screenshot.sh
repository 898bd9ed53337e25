#!/usr/bin/env bash
# Makes docs/screenshot.png: the built drill on a private X server, a few seconds into a period
# with a letter on show and one wrong key flashed. Usage: tools/screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath docs)/screenshot.png
exec tests/with-xvfb.sh bash -c '
    set -euo pipefail
    "$0/wq-drill" >/dev/null 2>&1 &
    program=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "WQ" | head -n1)
    sleep 1
    xdotool mousemove --window "$window" 126 572 click 1   # 開始
    sleep 1.5
    xdotool key --window "$window" 1                           # a wrong key: the incorrect picture flashes
    sleep 0.3
    import -window "$window" "$1"
    kill "$program"
' "$build" "$out"
