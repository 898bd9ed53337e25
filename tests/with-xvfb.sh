#!/usr/bin/env bash
# with-xvfb.sh COMMAND [ARGS...]: runs COMMAND on a private Xvfb server (real X11 platform, 96 dpi)
# with no session bus, and stops the server afterwards. The command's exit status is the script's.
# The screen is 1280x1024x24 unless WQ_XVFB_SCREEN names another (WIDTHxHEIGHTxDEPTH).
set -u
command -v Xvfb >/dev/null || { echo "with-xvfb.sh: Xvfb is not installed" >&2; exit 1; }
fdfile=$(mktemp)
# -noreset: without it the server resets whenever its last client leaves (the accessibility bus
# launcher connects and leaves at start-up), and a program connecting during the reset fails.
screen=${WQ_XVFB_SCREEN:-1280x1024x24}
[[ $screen =~ ^[0-9]+x[0-9]+x(8|16|24|32)$ ]] ||
    { echo "with-xvfb.sh: WQ_XVFB_SCREEN=$screen is not WIDTHxHEIGHTxDEPTH" >&2; exit 2; }
Xvfb -displayfd 3 -screen 0 "$screen" -dpi 96 -nolisten tcp -noreset 3>"$fdfile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    kill -0 "$server" 2>/dev/null || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$fdfile" ] || { echo "with-xvfb.sh: Xvfb did not report a display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fdfile")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# No session bus: the desktop's own must not be reached, and without a bus named, libdbus would try
# to start one with dbus-launch. A command that needs a bus starts its own (dbus-run-session).
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset AT_SPI_BUS_ADDRESS
"$@"
