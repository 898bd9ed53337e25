#!/usr/bin/env bash
# play.sh PROGRAM PICTURE_FOLDER [SCRIPT [ARGS...]]: plays one short practice period of the built
# drill from outside (play.py, or another script of this folder such as small_screen.py or
# keys.py, given ARGS after the program and the folder) on a private X server, with a private
# D-Bus session for the accessibility bus, with a temporary home. Exits 0 when every count, message and result read from
# the screen matches the keys pressed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: play.sh PROGRAM PICTURE_FOLDER [SCRIPT [ARGS...]]" >&2; exit 2; }
script=$here/${3:-play.py}
[ -f "$script" ] || { echo "play.sh: no $script" >&2; exit 2; }

missing=()
for tool in Xvfb xdotool import convert dbus-run-session xwininfo xprop; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(/usr/libexec/at-spi-bus-launcher)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
if [ -n "${WQ_E2E_WINDOW_MANAGER:-}" ]; then
    command -v "$WQ_E2E_WINDOW_MANAGER" >/dev/null || missing+=("$WQ_E2E_WINDOW_MANAGER")
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "play.sh: missing ${missing[*]} (tools/setup.sh installs them)" >&2
    exit 1
fi

# Debian's python, which has the GObject bindings; the program runs in a UTF-8 locale.
export LC_ALL=C.UTF-8 PYTHONIOENCODING=utf-8 PYTHONDONTWRITEBYTECODE=1
unset AT_SPI_BUS_ADDRESS
# A home of its own for the whole session: the bus, the services it starts (the accessibility
# registry, input methods), the program and the script write their settings and caches there.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/.config \
    XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state
"$here/../with-xvfb.sh" dbus-run-session -- /usr/bin/python3 "$script" "$1" "$2" "${@:4}"
