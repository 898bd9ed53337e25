#!/usr/bin/env bash
# no_display.sh PROGRAM: started where no window can open, the program says so in one line on
# standard error and exits non-zero; in a Wayland session whose Qt lacks the Wayland platform
# plugin (qt6-wayland not installed), that line names the package to install or an X11 session.
#
# The missing plugin is played by a copy of the program with a qt.conf that points Qt at a plugin
# folder holding every installed platform plugin but the Wayland ones.
set -u
[ $# -eq 1 ] || { echo "usage: no_display.sh PROGRAM" >&2; exit 2; }
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

plugins=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins
[ -d "$plugins/platforms" ] || { echo "FAIL: no Qt platform plugins in $plugins"; exit 1; }
mkdir -p "$work/without-wayland/plugins/platforms"
for plugin in "$plugins"/platforms/*.so; do
    case $(basename "$plugin") in libqwayland*) ;; *) ln -s "$plugin" "$work/without-wayland/plugins/platforms/" ;; esac
done
cp "$program" "$work/without-wayland/wq-drill"
printf '[Paths]\nPlugins=plugins\n' >"$work/without-wayland/qt.conf"

# check NAME PROGRAM WANTED UNWANTED ENV...: the program, started with only ENV, exits non-zero
# with one line on standard error that holds WANTED and not UNWANTED.
check() {
    local name=$1 run=$2 wanted=$3 unwanted=$4 status=0 said
    shift 4
    said=$(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work" "$@" \
        timeout 30 "$run" 2>&1 >/dev/null) || status=$?
    if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
        echo "FAIL: $name: exit status $status"; failures=$((failures + 1))
    elif [ "$(printf '%s\n' "$said" | wc -l)" -ne 1 ] || [[ $said != *"$wanted"* ]] ||
        { [ -n "$unwanted" ] && [[ $said == *"$unwanted"* ]]; }; then
        echo "FAIL: $name: said (status $status):"; printf '%s\n' "$said"
        failures=$((failures + 1))
    else
        echo "ok: $name: $said"
    fi
}

check "no display at all" "$program" "no usable display" qt6-wayland
check "a Wayland session, Qt without its Wayland plugin" "$work/without-wayland/wq-drill" \
    "install the qt6-wayland package, or start the drill from an X11 session" "" \
    WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland
check "a Wayland display that cannot be reached, the plugin installed" "$program" \
    "no usable display" qt6-wayland WAYLAND_DISPLAY="$work/no-such-socket" XDG_SESSION_TYPE=wayland
check "an X11 display that cannot be reached" "$program" "no usable display" qt6-wayland \
    DISPLAY=:254
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo PASS
