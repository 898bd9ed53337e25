"""The input-method frameworks of Debian desktops, each as a daemon on the session's display
and bus, with pinyin to switch on and off."""

import os
import shutil
import subprocess

from .core import log, run, wait_for

QT_INPUT_CONTEXTS = "/usr/lib/{}/qt6/plugins/platforminputcontexts"


def bus_name_owned(name):
    found = run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}",
                check=False, text=True)
    return "boolean true" in found.stdout


def command(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=10)


class InputMethod:
    name = ""
    needs = []  # programs and files it cannot run without

    def __init__(self, session, display):
        self.session, self.display = session, display

    def missing(self):
        multiarch = command("dpkg-architecture", "-qDEB_HOST_MULTIARCH").stdout.strip()
        needs = [need.format(multiarch or "x86_64-linux-gnu") for need in ["dbus-send"]
                 + self.needs]
        return [need for need in needs
                if not (os.path.exists(need) if need.startswith("/") else shutil.which(need))]


class Fcitx5(InputMethod):
    """fcitx5 with US keyboard and pinyin, its input state shared by every window. On X11 it
    reaches the program through its Qt module; on Wayland through its Wayland frontend too (the
    compositor's input-method protocol, and the virtual keyboard it gives the seat)."""

    name = "fcitx5"
    needs = ["fcitx5", "fcitx5-remote", "/usr/share/fcitx5/inputmethod/pinyin.conf",
             QT_INPUT_CONTEXTS + "/libfcitx5platforminputcontextplugin.so"]
    program_env = {"QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx"}

    def start(self):
        config = os.path.join(os.environ["XDG_CONFIG_HOME"], "fcitx5")
        os.makedirs(config, exist_ok=True)
        # US keyboard first, pinyin second (so it is what switching on gives).
        with open(os.path.join(config, "profile"), "w") as f:
            f.write("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
                    "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                    "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
                    "[GroupOrder]\n0=Default\n")
        with open(os.path.join(config, "config"), "w") as f:
            f.write("[Behavior]\nShareInputState=All\n")
        disabled = "kimpanel,notificationitem,notifications,clipboard,ibusfrontend," \
                   "fcitx4frontend,xim"
        if self.display.qt_platform != "wayland":
            disabled += ",wayland,waylandim"
        self.daemon = self.session.spawn("fcitx5", ["fcitx5", "-D", f"--disable={disabled}"])
        # Asked on the bus rather than with fcitx5-remote, which would have the bus start a
        # second fcitx5.
        wait_for("fcitx5 on the session bus", lambda: (
            self.daemon.poll() is None and bus_name_owned("org.fcitx.Fcitx5"),
            f"status {self.daemon.poll()}"), timeout=30)
        log("fcitx5 is up")
        if self.display.qt_platform == "wayland":
            # On Wayland fcitx5 hands the candidates to the program's input context, which draws
            # them in a popup of its own: they are read from the bus on their way there.
            self.monitor = self.session.spawn("fcitx5-candidates", [
                "dbus-monitor", "--session", "type='signal',interface='org.fcitx.Fcitx."
                "InputContext1',member='UpdateClientSideUI'"])

    def switch_on(self, in_text_box=False):
        """Pinyin on. In a text box, asked again until fcitx5 says the box has it (the program
        may not have told fcitx5 of its focus yet)."""
        if not in_text_box:
            run("fcitx5-remote", "-o")
            return

        def on():
            run("fcitx5-remote", "-o")
            name = command("fcitx5-remote", "-n").stdout.strip()
            return name == "pinyin", name
        wait_for("fcitx5 to switch pinyin on", on, timeout=10, interval=0.2)

    def switch_off(self):
        run("fcitx5-remote", "-c")

    def state(self):
        return f"fcitx5-remote: {command('fcitx5-remote').stdout.strip()} " \
               f"({command('fcitx5-remote', '-n').stdout.strip()})"

    def candidates_showing(self):
        """fcitx5's candidate windows on show: on X11 its windows of class fcitx; on Wayland
        the candidates of the last panel fcitx5 sent to the program, if any."""
        if self.display.qt_platform == "wayland":
            return last_client_side_candidates(self.session.log_tail("fcitx5-candidates",
                                                                     20000))
        found = run("xdotool", "search", "--onlyvisible", "--class", "fcitx", check=False,
                    text=True)
        return found.stdout.split()


def last_client_side_candidates(monitored):
    """The candidates (the fifth argument, an array) of the last UpdateClientSideUI signal in
    dbus-monitor's output, as the lines that list them; [] when there are none."""
    signals = monitored.split("\nsignal ")
    if len(signals) < 2:
        return []
    arrays, depth, current = [], 0, None
    for line in signals[-1].splitlines()[1:]:
        text = line.strip()
        if depth == 0 and text.endswith("array ["):
            current = []
            arrays.append(current)
        elif depth >= 1 and current is not None and text not in ("]", "}"):
            current.append(text)
        depth += text.count("[") + text.count("{") - text.count("]") - text.count("}")
        if depth == 0:
            current = None
    return arrays[3] if len(arrays) > 3 else []


class IBus(InputMethod):
    name = "IBus"
    needs = ["ibus-daemon", "ibus", "/usr/libexec/ibus-engine-libpinyin",
             "/usr/libexec/ibus-ui-gtk3", "/usr/libexec/ibus-memconf",
             QT_INPUT_CONTEXTS + "/libibusplatforminputcontextplugin.so"]
    program_env = {"QT_IM_MODULE": "ibus"}

    def start(self):
        os.environ["GSETTINGS_BACKEND"] = "memory"  # its settings live only as long as it does
        self.daemon = self.session.spawn(
            "ibus", ["ibus-daemon", "--xim=false", "--panel=/usr/libexec/ibus-ui-gtk3",
                     "--config=/usr/libexec/ibus-memconf", "--emoji-extension=disable",
                     "--cache=none"])

        def address():
            if self.daemon.poll() is not None:
                return False, f"ibus-daemon ended with status {self.daemon.poll()}"
            found = command("ibus", "address").stdout.strip()
            return found.startswith("unix:"), found
        wait_for("ibus-daemon's address", address, timeout=30)
        log("ibus-daemon is up")

    def switch_on(self, in_text_box=False):
        # Sets the engine of the focused input context, and IBus's global engine.
        command("ibus", "engine", "libpinyin")
        wait_for("IBus's engine to be libpinyin", lambda: (
            command("ibus", "engine").stdout.strip() == "libpinyin",
            command("ibus", "engine").stdout.strip()), timeout=10)

    def switch_off(self):
        command("ibus", "engine", "xkb:us::eng")

    def state(self):
        return f"ibus engine: {command('ibus', 'engine').stdout.strip()}"

    def candidates_showing(self):
        found = run("xdotool", "search", "--onlyvisible", "--class", "ibus-ui-gtk3",
                    check=False, text=True)
        return found.stdout.split()

    def stop(self):
        command("ibus", "exit")


INPUT_METHODS = {"fcitx5": Fcitx5, "ibus": IBus}
