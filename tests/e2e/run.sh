#!/usr/bin/env bash
# run.sh [OPTIONS] SCRIPT PROGRAM PICTURE_FOLDER [ARGS...]: runs one scenario of this folder
# (play.py, window_size.py, keys.py, deck.py) against the built drill, on a private display the
# scenario starts (Xvfb, a headless sway with --wayland, or a desktop's own compositor with
# --desktop), with a private D-Bus session for the accessibility bus and a temporary home. Exits
# with the scenario's status (0 when every check held), and fails when anything it started is
# still running afterwards.
#
#   --wayland              a headless sway instead of Xvfb
#   --desktop gnome|kde    headless gnome-shell or kwin_wayland with XWayland, the drill started
#                          as from that desktop's Wayland session (tests/e2e/wqe2e/desktops.py)
#   --screens WxH[,WxH]    the monitors (sway outputs), side by side; 1280x1024 when not given
#   --window-manager NAME  openbox (X11)
#   --panel PIXELS         a panel of that height along the bottom of the first monitor (X11),
#                          or swaybar of that height along the top (sway)
#   --start-on N           the program starts with the pointer (X11) or focus (sway) on monitor N
set -u
here=$(cd "$(dirname "$0")" && pwd)
usage() { echo "usage: run.sh [--wayland | --desktop gnome|kde] [--screens WxH[,WxH]]" \
    "[--window-manager openbox]" \
    "[--panel PIXELS] [--start-on N] SCRIPT PROGRAM PICTURE_FOLDER [ARGS...]" >&2; exit 2; }
display=x11 screens=1280x1024 window_manager= panel= start_on=
while [ $# -gt 0 ]; do
    case $1 in
        --wayland) display=wayland; shift ;;
        --desktop) display=${2:?}; shift 2
                   case $display in gnome|kde) ;; *) usage ;; esac ;;
        --screens) screens=${2:?}; shift 2 ;;
        --window-manager) window_manager=${2:?}; shift 2 ;;
        --panel) panel=${2:?}; shift 2 ;;
        --start-on) start_on=${2:?}; shift 2 ;;
        --*) usage ;;
        *) break ;;
    esac
done
[ $# -ge 3 ] || usage
script=$here/$1
[ -f "$script" ] || { echo "run.sh: no $script" >&2; exit 2; }

missing=()
tools=(dbus-run-session convert identify ps)
if [ "$display" = wayland ]; then
    tools+=(sway swaymsg wtype grim)
    [ "$(id -u)" -eq 0 ] && tools+=(setpriv)
    [ -n "$panel" ] && tools+=(swaybar)
elif [ "$display" = gnome ]; then
    tools+=(gnome-shell Xwayland dbus-daemon gdbus xdotool import xwininfo xprop)
elif [ "$display" = kde ]; then
    tools+=(kwin_wayland Xwayland dbus-daemon xdotool import xwininfo xprop)
else
    tools+=(Xvfb xdotool import xwininfo xprop xrandr)
fi
[ -n "$window_manager" ] && tools+=("$window_manager")
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(/usr/libexec/at-spi-bus-launcher)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ "$display" = kde ] || { [ -n "$panel" ] && [ "$display" = x11 ]; }; then
    /usr/bin/python3 -c 'import Xlib' 2>/dev/null || missing+=(python3-xlib)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "run.sh: missing ${missing[*]} (tools/setup.sh installs them)" >&2
    exit 1
fi

# A home of its own for the whole session: the bus, the services it starts (the accessibility
# registry, input methods), the display server, the program and the scenario write their
# settings and caches there.
home=$(mktemp -d "${TMPDIR:-/tmp}/wq-e2e-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
pycache_before=$(find "$here" -name __pycache__ | sort)

# Debian's python, which has the GObject bindings; no bytecode written beside the scripts.
# WQ_E2E_SESSION marks every process of the session (they inherit it), to find any left over.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u AT_SPI_BUS_ADDRESS -u SWAYSOCK \
    -u XAUTHORITY -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP \
    LC_ALL=C.UTF-8 PYTHONIOENCODING=utf-8 PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here" \
    HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    XDG_STATE_HOME="$home/.local/state" WQ_E2E_SESSION="$home" \
    WQ_E2E_DISPLAY="$display" WQ_E2E_SCREENS="$screens" WQ_E2E_WINDOW_MANAGER="$window_manager" \
    WQ_E2E_PANEL="$panel" WQ_E2E_START_ON="$start_on" \
    dbus-run-session -- /usr/bin/python3 -B "$script" "${@:2}"
status=$?

# Nothing the session started may outlive it.
left_over() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "WQ_E2E_SESSION=$home" &&
            basename "$(dirname "$environ")"
    done
}
for _ in $(seq 50); do
    pids=$(left_over)
    [ -z "$pids" ] && break
    sleep 0.1
done
if [ -n "$pids" ]; then
    echo "FAIL: still running after the session:" >&2
    # shellcheck disable=SC2086
    ps -o pid=,user=,args= -p $pids >&2
    # shellcheck disable=SC2086
    kill $pids 2>/dev/null
    status=1
fi
if [ "$(find "$here" -name __pycache__ | sort)" != "$pycache_before" ]; then
    echo "FAIL: the run wrote __pycache__ into $here" >&2
    status=1
fi
exit $status
