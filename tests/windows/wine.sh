# Sourced by the Windows tests: Wine with a private prefix (WQ_WINEPREFIX, default
# build-windows/tests/wine), made on first use, with no debug chatter, no Mono or Gecko
# installation prompt, and menu entries and file associations kept out of the host's desktop.
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
export WINEPREFIX=${WQ_WINEPREFIX:?the tests name their Wine prefix in WQ_WINEPREFIX}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEARCH=win64
# Wine keeps the QT_* variables (meant for the Unix Qt) from Windows programs and hands them
# WINEQT_* under the name QT_*: the tests' Qt settings (the platform, its fonts) go that way.
for name in ${!QT_@}; do
    export "WINE$name=${!name}"
done

# Makes the prefix once; the tests of one build share it, one at a time.
wine_prefix_ready() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.wq-ready" ]; then
            rm -rf "$WINEPREFIX"
            DISPLAY= "$WINE" wineboot -i >/dev/null 2>&1
            "$WINESERVER" -w
            touch "$WINEPREFIX/.wq-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
}

# The Windows path Wine gives a Unix one (through its Z: drive).
windows_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}

# A private Xvfb for programs that open windows; DISPLAY names it until the test ends.
start_xvfb() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
    XVFB_PID=$!
    local number
    read -r -t 30 number <"$fifo" || true
    rm -f "$fifo"
    [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$number"
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}

# Waits, at most `seconds`, until the command succeeds.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
