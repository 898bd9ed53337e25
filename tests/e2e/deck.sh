#!/usr/bin/env bash
# deck.sh DRILL DECK_PROGRAM PICTURE_FOLDER: a learner's own deck, from shape file to screen.
# deck.py writes a small shape file, runs DECK_PROGRAM (no display) into a copy of the program
# folder's pic/, and plays the copied DRILL on a private X server with a private D-Bus session,
# recognising each letter picture on screen among the made deck's pictures.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 3 ] || { echo "usage: deck.sh DRILL DECK_PROGRAM PICTURE_FOLDER" >&2; exit 2; }

missing=()
for tool in Xvfb xdotool import convert dbus-run-session; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(/usr/libexec/at-spi-bus-launcher)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
if [ ${#missing[@]} -gt 0 ]; then
    echo "deck.sh: missing ${missing[*]} (tools/setup.sh installs them)" >&2
    exit 1
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state
export LC_ALL=C.UTF-8 PYTHONIOENCODING=utf-8
unset AT_SPI_BUS_ADDRESS
"$here/../with-xvfb.sh" dbus-run-session -- /usr/bin/python3 "$here/deck.py" "$1" "$2" "$3"
