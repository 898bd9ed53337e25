"""The compositors of the two desktops most learners sit at, started headless as a learner's
session starts them, with XWayland: gnome-shell (GNOME) and kwin_wayland (KDE Plasma).

The drill is started as from such a session: XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP,
WAYLAND_DISPLAY and DISPLAY set and QT_QPA_PLATFORM not, so it chooses its platform itself (the
X11 one, through XWayland). Everything the harness looks at or presses then goes through the
compositor's Xwayland, so these displays are X11 displays for the rest of the harness: keys by
XTest (xdotool), the window's place (xwininfo), its frame (_NET_FRAME_EXTENTS), the free area
(_NET_WORKAREA) and screenshots (import).

gnome-shell draws its own top bar. kwin_wayland draws no panel (plasmashell does, which is not
installed for the tests): a dock window along the bottom that reserves Plasma's 44 px, as
plasmashell's panel does, stands in for it."""

import os
import re
import shutil
import socket

from .core import Failure, log, output, run, wait_for
from .display import X11
from .session import descendants

# A private bus's configuration: a system bus anyone may use, or a session bus that starts no
# service ("bare"): kwin 6 runs Xwayland's session scripts when it starts Xwayland, and
# at-spi2-core's asks the compositor's session bus for an accessibility bus, starting one there,
# and publishes it on the X display's root window (AT_SPI_BUS), where the program joins it. The
# tests' reader is on the accessibility bus of the scenario's own session.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{type}</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
{policy}
  </policy>
</busconfig>
"""
BUS_POLICY = {
    "system": ['<allow user="*"/>', '<allow own="*"/>', '<allow send_destination="*"/>',
               '<allow receive_sender="*"/>'],
    "session": ['<allow send_destination="*" eavesdrop="true"/>', '<allow eavesdrop="true"/>',
                '<allow own="*"/>'],
}

KDE_PANEL = 44  # Plasma's default panel height at scale 1


def start_bus(session, name, kind):
    """A private D-Bus daemon (kind "session", "system", or "bare": a session bus that starts no
    service) stopped with the session; returns its address. Services it starts are its
    children, and so stopped with it."""
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], f"{name}-bus")
    if kind in ("system", "bare"):
        config = os.path.join(session.workdir, f"{name}-bus.conf")
        with open(config, "w") as f:
            bus_type = "system" if kind == "system" else "session"
            f.write(BUS_CONFIG.format(type=bus_type, path=path, policy="\n".join(
                "    " + rule for rule in BUS_POLICY[bus_type])))
        args = ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"]
    else:
        args = ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                f"--address=unix:path={path}"]
    process = session.spawn(f"{name}-bus", args)

    def listening():
        if process.poll() is not None:
            raise Failure(f"the {kind} bus ended: " + session.log_tail(f"{name}-bus"))
        return os.path.exists(path)
    wait_for(f"the private {kind} bus", listening, timeout=20)
    return f"unix:path={path}"


def compositor_env(extra):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
    env.update(extra)
    return env


def xwayland_of(process):
    """The display name and authority file of the Xwayland the compositor started, or None."""
    for pid in descendants(process.pid):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        if os.path.basename(args[0]) == "Xwayland" and len(args) > 1 and args[1].startswith(":"):
            auth = args[args.index("-auth") + 1] if "-auth" in args else None
            return [args[1], auth]
    return None


def x_sockets():
    try:
        return set(os.listdir("/tmp/.X11-unix"))
    except FileNotFoundError:
        return set()


def knock(sockets):
    """Connects to each X socket and leaves: a compositor that starts its Xwayland only for a
    first X client (kwin 6) starts it now."""
    for name in sockets:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
            try:
                client.connect(os.path.join("/tmp/.X11-unix", name))
            except OSError:
                pass


class XWaylandDesktop(X11):
    """What GNOME and KDE share: the compositor's Xwayland as the display, and the learner's
    session variables for the drill."""

    qt_platform = None  # the drill chooses, as in a learner's session
    has_pointer = False  # XTest clicks reach X clients, but the keyboard is what these tests use
    framed = True

    def attach_xwayland(self, process, wayland_display, desktop, sockets_before=None, timeout=60):
        """Waits for the compositor's Xwayland. `sockets_before`, for a compositor that starts
        Xwayland only for a first X client (kwin 6): the X sockets there were before the
        compositor started; one it made and serves without an Xwayland yet is knocked on."""
        knocked = []

        def started():
            if process.poll() is not None:
                raise Failure(f"{self.name} ended with status {process.returncode}: "
                              + self.session.log_tail(self.log_name))
            found = xwayland_of(process)
            new = set() if sockets_before is None else x_sockets() - sockets_before
            if found is None and new:
                knock(new)
                knocked.append(new)
            return found
        display, auth = wait_for(f"{self.name}'s Xwayland", started, timeout=timeout)
        if knocked:
            log(f"{self.name} started Xwayland only once an X client connected")
        self.env = {"DISPLAY": display, "WAYLAND_DISPLAY": wayland_display,
                    "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": desktop}
        if auth:
            self.env["XAUTHORITY"] = auth
        else:
            os.environ.pop("XAUTHORITY", None)
        os.environ.update(self.env)
        wait_for(f"{self.name} to manage Xwayland's windows", lambda: "window id" in run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False, text=True).stdout,
            timeout=timeout)

    def windows(self, title):
        """The program's visible windows whose title matches the pattern, by their _NET_WM_PID
        (where they have one): mutter 44 and later draw X11 title bars from a client of their
        own, whose frame window carries the program's title too."""
        program = self.session.program
        found = super().windows(title)
        if program is None:
            return found
        ours = {None, program.pid, *descendants(program.pid)}
        return [window for window in found if self.process_of(window) in ours]

    def process_of(self, window):
        found = run("xprop", "-id", window, "_NET_WM_PID", check=False, text=True).stdout
        number = re.search(r"= (\d+)", found)
        return int(number[1]) if number else None

    def wait_for_work_area(self, what, holds):
        def reserved():
            found = run("xprop", "-root", "_NET_WORKAREA", check=False, text=True).stdout
            numbers = [int(n) for n in re.findall(r"\d+", found.partition("=")[2])[:4]]
            return len(numbers) == 4 and holds(numbers), found.strip()
        wait_for(what, reserved, timeout=30)

    def work_area(self):
        found = output("xprop", "-root", "_NET_WORKAREA")
        return tuple(int(n) for n in re.findall(r"\d+", found.partition("=")[2])[:4])

    def aim_at(self, monitor):
        raise Failure(f"{self.name}: a test cannot yet choose the monitor a window opens on")

    def allowed_actions(self, window):
        """What the window manager lets the learner do with the window (_NET_WM_ALLOWED_ACTIONS:
        maximize, resize, ...), as the title bar it draws offers them."""
        found = output("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS")
        return set(re.findall(r"_NET_WM_ACTION_(\w+)", found))


class GnomeShell(XWaylandDesktop):
    """gnome-shell --headless with one virtual monitor per screen, on a session and a system
    bus of its own. Its top bar is the panel."""

    name = "GNOME"
    log_name = "gnome-shell"

    def __init__(self, session, screens):
        self.session, self.screens = session, screens
        if not os.access("/tmp/.X11-unix", os.W_OK) and os.path.exists("/tmp/.X11-unix"):
            raise Failure("/tmp/.X11-unix is not writable: mutter cannot start Xwayland")
        system = start_bus(session, "gnome-system", "system")
        bus = start_bus(session, "gnome-session", "session")
        self.bus_address = bus
        monitors = [arg for w, h in screens for arg in ("--virtual-monitor", f"{w}x{h}")]
        env = compositor_env({"DBUS_SESSION_BUS_ADDRESS": bus, "DBUS_SYSTEM_BUS_ADDRESS": system,
                              "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME",
                              "GSETTINGS_BACKEND": "memory", "NO_AT_BRIDGE": "1"})
        process = session.spawn(self.log_name, ["gnome-shell", "--headless", "--wayland",
                                                "--wayland-display", "wq-gnome", *monitors],
                                env=env, start_new_session=True)
        self.attach_xwayland(process, "wq-gnome", "GNOME")
        # The top bar is reserved once the shell has laid out its panel.
        self.wait_for_work_area("the shell's top bar", lambda area: area[1] > 0)
        self.close_overview(env)
        log("gnome-shell runs: " + " + ".join(f"{w} x {h}" for w, h in screens)
            + f", free area {self.work_area()}")

    def close_overview(self, env):
        """The shell opens its overview at start-up, where keys would go to its search."""
        def closed():
            found = run("gdbus", "call", "--session", "--dest", "org.gnome.Shell",
                        "--object-path", "/org/gnome/Shell", "--method",
                        "org.freedesktop.DBus.Properties.Get", "org.gnome.Shell",
                        "OverviewActive", check=False, text=True, env=env)
            if "false" in found.stdout:
                return True, found.stdout
            run("gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                "/org/gnome/Shell", "--method", "org.freedesktop.DBus.Properties.Set",
                "org.gnome.Shell", "OverviewActive", "<false>", check=False, env=env)
            return False, found.stdout + found.stderr
        wait_for("the overview to close", closed, timeout=30, interval=0.5)

    def aim_at(self, monitor):
        """The pointer to a monitor (1-based), where mutter opens a new window: moved through
        mutter's remote-desktop interface, as a remote-desktop client moves it (XTest on
        Xwayland moves only Xwayland's own pointer)."""
        from gi.repository import Gio, GLib
        if not hasattr(self, "remote"):
            self.remote = Gio.DBusConnection.new_for_address_sync(
                self.bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

            def call(path, interface, method, args=None):
                return self.remote.call_sync(
                    "org.gnome.Mutter.RemoteDesktop", path, f"org.gnome.Mutter.{interface}",
                    method, args, None, Gio.DBusCallFlags.NONE, 5000, None)
            self.remote_call = call
            session = wait_for("mutter's remote-desktop interface", lambda: call(
                "/org/gnome/Mutter/RemoteDesktop", "RemoteDesktop", "CreateSession"),
                timeout=20).unpack()[0]
            call(session, "RemoteDesktop.Session", "Start")
            self.remote_session = session
        # Far to the top left (the pointer stops at the screen's edges), then to the middle of
        # the monitor.
        x, y, w, h = self.outputs()[monitor - 1]
        for dx, dy in ((-100000, -100000), (x + w // 2, y + h // 2)):
            self.remote_call(self.remote_session, "RemoteDesktop.Session",
                             "NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))
        log(f"the pointer is on monitor {monitor}")


class KWin(XWaylandDesktop):
    """kwin_wayland --virtual with its Xwayland, and a 44 px panel along the bottom of the
    first screen."""

    name = "KDE"
    log_name = "kwin"

    def __init__(self, session, screens):
        self.session, self.screens = session, screens
        if len(set(screens)) != 1:
            raise Failure("kwin_wayland --virtual gives every output the same size")
        w, h = screens[0]
        bus = start_bus(session, "kwin-session", "bare")
        env = compositor_env({"DBUS_SESSION_BUS_ADDRESS": bus, "XDG_SESSION_TYPE": "wayland",
                              "XDG_CURRENT_DESKTOP": "KDE", "KWIN_XKB_DEFAULT_KEYMAP": "1"})
        sockets = x_sockets()
        process = session.spawn(self.log_name, [self.program(), "--virtual", "--xwayland",
                                                "--width", str(w), "--height", str(h),
                                                "--output-count", str(len(screens)),
                                                "--socket", "wq-kwin"],
                                env=env, start_new_session=True)
        self.attach_xwayland(process, "wq-kwin", "KDE", sockets_before=sockets)
        self.start_panel(KDE_PANEL)
        log("kwin runs: " + " + ".join(f"{w} x {h}" for w, h in screens)
            + f", free area {self.work_area()}")

    def program(self):
        """kwin_wayland, or a copy of it without its file capability (CAP_SYS_RESOURCE, for
        real-time scheduling) where the capability bounding set lacks it: in such a container
        the kernel refuses to run the installed program at all."""
        installed = shutil.which("kwin_wayland")
        try:
            with open("/proc/self/status") as f:
                bounding = int(next(l for l in f if l.startswith("CapBnd:")).split()[1], 16)
        except (OSError, StopIteration, ValueError):
            return installed
        if bounding & (1 << 24):  # CAP_SYS_RESOURCE
            return installed
        copy = os.path.join(self.session.workdir, "kwin_wayland")
        shutil.copyfile(installed, copy)  # without the extended attributes
        os.chmod(copy, 0o755)
        log("kwin_wayland runs from a copy without its file capability (not in this "
            "container's bounding set)")
        return copy

    def start_panel(self, height):
        w, h = self.screens[0]
        panel = os.path.join(os.path.dirname(__file__), "x11_panel.py")
        self.session.spawn("panel", ["/usr/bin/python3", "-B", panel, str(w), str(h), str(height)])
        self.wait_for_work_area(f"kwin to keep {height} px for the panel",
                                lambda area: area[3] == h - height)


DESKTOPS = {"gnome": GnomeShell, "kde": KWin}

