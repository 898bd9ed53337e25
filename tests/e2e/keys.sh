#!/usr/bin/env bash
# keys.sh SCENARIO PROGRAM PICTURE_FOLDER: plays one scenario of keys.py (keyboard, feedback,
# fcitx5 or ibus) with the built drill on a private X server and a private D-Bus session, from
# outside. Exits 0 when everything read from the screen matches the keys pressed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 3 ] || { echo "usage: keys.sh SCENARIO PROGRAM PICTURE_FOLDER" >&2; exit 2; }

missing=()
tools=(Xvfb xdotool import convert dbus-run-session dbus-send)
case $1 in
fcitx5) tools+=(fcitx5 fcitx5-remote) ;;
ibus) tools+=(ibus-daemon ibus) ;;
esac
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
files=(/usr/libexec/at-spi-bus-launcher)
plugins=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/qt6/plugins/platforminputcontexts
case $1 in
fcitx5) files+=(/usr/share/fcitx5/inputmethod/pinyin.conf
                "$plugins/libfcitx5platforminputcontextplugin.so") ;;
ibus) files+=(/usr/libexec/ibus-engine-libpinyin /usr/libexec/ibus-ui-gtk3
              /usr/libexec/ibus-memconf "$plugins/libibusplatforminputcontextplugin.so") ;;
esac
for file in "${files[@]}"; do
    [ -e "$file" ] || missing+=("$file")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
if [ ${#missing[@]} -gt 0 ]; then
    echo "keys.sh: missing ${missing[*]} (tools/setup.sh installs them)" >&2
    exit 1
fi

# A home and XDG folders of its own, set before the session bus starts: the input methods, and
# the services the bus starts for them, write their settings and caches there.
home=$(mktemp -d "${TMPDIR:-/tmp}/wq-e2e-keys-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/.config
export XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share
export XDG_STATE_HOME=$home/.local/state
export LC_ALL=C.UTF-8 PYTHONIOENCODING=utf-8
unset AT_SPI_BUS_ADDRESS QT_IM_MODULE XMODIFIERS GTK_IM_MODULE
"$here/../with-xvfb.sh" dbus-run-session -- /usr/bin/python3 "$here/keys.py" "$@"
