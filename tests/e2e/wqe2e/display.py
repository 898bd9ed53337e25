"""The screen: a private display server the harness starts and stops, and what a person at it
does: press keys, click, look at part of a window, see where a window is.

X11: Xvfb, with one screen or one screen shown as two monitors (RandR), optionally openbox and
a panel; keys and clicks through the XTest extension (xdotool), screenshots with ImageMagick.
Wayland: a headless sway started as an ordinary user; keys from a virtual keyboard (wtype),
screenshots with grim, the window's place from the compositor's tree (swaymsg). There is no
pointer on the headless seat, so a Wayland scenario uses the keyboard alone."""

import json
import os
import pwd
import re
import time

from .core import Failure, log, output, run, wait_for


def inside(box, area):
    x, y, w, h = box
    ax, ay, aw, ah = area
    return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah


def parse_size(text):
    match = re.fullmatch(r"(\d+)x(\d+)", text)
    if not match:
        raise Failure(f"{text!r} is not WIDTHxHEIGHT")
    return int(match[1]), int(match[2])


def read_ppm(data):
    """The pixels of a binary PPM (P6, 8 bits) as RGB bytes, with its width and height."""
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position) + 1
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    magic, width, height, depth = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or depth != 255:
        raise Failure(f"not an 8-bit PPM picture: {fields}")
    pixels = data[position + 1:position + 1 + width * height * 3]
    return pixels, width, height


class X11:
    """A private Xvfb. `screens` are the monitors' sizes, side by side from the left (two make
    one screen shown as two RandR monitors); `window_manager` is None or "openbox"; `panel` is
    the height of a panel along the bottom of the first monitor, reserved the way desktop
    panels do it (a dock window with _NET_WM_STRUT_PARTIAL)."""

    name = "X11"
    qt_platform = "xcb"
    has_pointer = True

    def __init__(self, session, screens, window_manager=None, panel=0):
        self.session = session
        self.screens = screens
        width = sum(w for w, _ in screens)
        height = max(h for _, h in screens)
        read, write = os.pipe()
        # -noreset: otherwise the server resets whenever its last client leaves (the
        # accessibility bus launcher connects and leaves at start-up), and a program connecting
        # during the reset fails.
        session.spawn("xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0",
                               f"{width}x{height}x24", "-dpi", "96", "-nolisten", "tcp",
                               "-noreset"], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not report a display")
        self.env = {"DISPLAY": f":{number}"}
        os.environ.update(self.env)
        os.environ.pop("WAYLAND_DISPLAY", None)
        if len(screens) > 1:
            x = 0
            for index, (w, h) in enumerate(screens):
                # Physical sizes at 96 dots per inch; the first monitor takes the output's place.
                run("xrandr", "--setmonitor", f"MONITOR-{index + 1}",
                    f"{w}/{round(w * 25.4 / 96)}x{h}/{round(h * 25.4 / 96)}+{x}+0",
                    "screen" if index == 0 else "none")
                x += w
        log(f"Xvfb on {self.env['DISPLAY']}: " + " + ".join(f"{w} x {h}" for w, h in screens))
        self.framed = False
        if window_manager:
            self.start_window_manager(window_manager)
        if panel:
            self.start_panel(panel)

    def start_window_manager(self, name):
        if name != "openbox":
            raise Failure(f"window manager {name}: only openbox is known")
        self.session.spawn("openbox", ["openbox", "--sm-disable"])

        def running():
            found = run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False, text=True)
            return "window id" in found.stdout
        wait_for("the window manager", running, timeout=20)
        self.framed = True
        log(f"{name} runs the screen")

    def start_panel(self, height):
        w, h = self.screens[0]
        panel = os.path.join(os.path.dirname(__file__), "x11_panel.py")
        self.session.spawn("panel", ["/usr/bin/python3", "-B", panel, str(w), str(h), str(height)])

        def reserved():
            found = run("xprop", "-root", "_NET_WORKAREA", check=False, text=True).stdout
            numbers = [int(n) for n in re.findall(r"\d+", found.partition("=")[2])]
            return (numbers[3:4] == [h - height], found.strip())
        wait_for(f"the window manager to keep {height} px for the panel", reserved, timeout=20)
        log(f"a {height} px panel along the bottom")

    # What the screen has.

    def outputs(self):
        """The monitors as (x, y, width, height)."""
        x, boxes = 0, []
        for w, h in self.screens:
            boxes.append((x, 0, w, h))
            x += w
        return boxes

    def work_area(self):
        """The part of the first monitor not reserved by a panel."""
        if self.framed:
            found = run("xprop", "-root", "_NET_WORKAREA", text=True).stdout
            return tuple(int(n) for n in re.findall(r"\d+", found.partition("=")[2])[:4])
        return self.outputs()[0]

    def windows(self, title):
        """The visible windows whose title matches the pattern (none yet is not an error)."""
        found = run("xdotool", "search", "--onlyvisible", "--name", title, check=False, text=True)
        return found.stdout.split()

    def place(self, window):
        """The window's client area on the screen: x, y, width, height."""
        fields = {}
        for line in output("xwininfo", "-id", window).splitlines():
            name, _, value = line.strip().partition(":")
            fields[name] = value.strip()
        return tuple(int(fields[name]) for name in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame(self, window):
        """The frame the window manager put around the window (left, right, top, bottom), or
        None while it has set none."""
        found = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False, text=True)
        _, equals, values = found.stdout.partition("=")
        if found.returncode != 0 or not equals:
            return None
        return [int(value) for value in values.split(",")]

    def outer_place(self, window):
        """The window with its frame, once the window manager has stopped moving it."""
        placed = self.place(window)
        if not self.framed:
            return placed
        left, right, top, bottom = wait_for("the window's frame", lambda: self.frame(window),
                                            timeout=10)
        for _ in range(20):
            time.sleep(0.1)
            now = self.place(window)
            if now == placed:
                break
            placed = now
        x, y, w, h = placed
        return (x - left, y - top, w + left + right, h + top + bottom)

    def grab(self, window, box):
        """The pixels of box (x, y, width, height in the window's pixels) as 8-bit RGB."""
        x, y, w, h = box
        shot = run("import", "-silent", "-window", window, "-crop", f"{w}x{h}+{x}+{y}",
                   "+repage", "-depth", "8", "rgb:-", what="a screenshot")
        if len(shot.stdout) != w * h * 3:
            raise Failure(f"a screenshot of {box} has {len(shot.stdout)} bytes")
        return shot.stdout

    def save_screenshot(self, path):
        run("import", "-silent", "-window", "root", path)

    # What a person does.

    def focus(self, window):
        run("xdotool", "windowfocus", "--sync", window)

    def focus_elsewhere(self):
        root = output("xdotool", "search", "--maxdepth", "0", "--name", "").split()
        run("xdotool", "windowfocus", "--sync", root[0] if root else "0")

    def keys(self, *keys):
        """Presses and releases each key (xdotool's names: a, Escape, shift+Tab, ...)."""
        run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text, delay_ms=50):
        run("xdotool", "type", "--delay", delay_ms, text)

    def aim_at(self, monitor):
        """The pointer to the middle of a monitor (1-based), where a new window opens."""
        x, y, w, h = self.outputs()[monitor - 1]
        run("xdotool", "mousemove", "--sync", x + w // 2, y + h // 2)
        log(f"the pointer is on monitor {monitor}")

    def click(self, x, y):
        run("xdotool", "mousemove", "--sync", x, y)
        run("xdotool", "click", 1)


def as_ordinary_user():
    """The command prefix that runs a program as an ordinary user (sway refuses to run as root),
    and that user's ids; empty when the harness runs as an ordinary user already."""
    if os.geteuid() != 0:
        return [], os.getuid(), os.getgid()
    nobody = pwd.getpwnam("nobody")
    return (["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
             "--clear-groups"], nobody.pw_uid, nobody.pw_gid)


class Sway:
    """A headless sway with `outputs` side by side from the left, the first focused; no
    XWayland. sway runs as an ordinary user in a folder of its own (its config, runtime folder
    and home); every other program reaches its socket by its full path."""

    name = "Wayland"
    qt_platform = "wayland"
    has_pointer = False

    def __init__(self, session, outputs, bar=0):
        self.session = session
        self.outputs_wanted = outputs
        prefix, uid, gid = as_ordinary_user()
        home = os.path.join(session.workdir, "sway")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime)
        config = os.path.join(home, "config")
        x, lines = 0, ["xwayland disable", "default_border normal 2",
                       "focus_follows_mouse no"]
        for index, (w, h) in enumerate(outputs):
            lines.append(f"output HEADLESS-{index + 1} resolution {w}x{h} position {x} 0")
            x += w
        if bar:
            # swaybar along the top of every output, with the exclusive zone a panel has.
            lines += ["bar {", "    position top", f"    height {bar}", "}"]
        with open(config, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.chmod(session.workdir, 0o755)  # (made private by tempfile) for sway to enter
        os.chmod(home, 0o755)
        os.chmod(config, 0o644)
        os.chown(home, uid, gid)
        os.chown(runtime, uid, gid)
        os.chmod(runtime, 0o700)
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=home,
                   XDG_CACHE_HOME=home, XDG_DATA_HOME=home, XDG_STATE_HOME=home,
                   WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                   WLR_HEADLESS_OUTPUTS=str(len(outputs)))
        self.process = session.spawn("sway", prefix + ["sway", "-c", config], env=env,
                                     cwd=home)

        def sockets():
            if self.process.poll() is not None:
                raise Failure(f"sway ended with status {self.process.returncode}: "
                              + session.log_tail("sway"))
            names = os.listdir(runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            wayland = [n for n in names if re.fullmatch(r"wayland-\d+", n)]
            if not (ipc and wayland):
                return False, names
            return True, (ipc[0], wayland[0])
        ipc, wayland = wait_for("sway's sockets", sockets, timeout=20)
        self.env = {"WAYLAND_DISPLAY": os.path.join(runtime, wayland),
                    "SWAYSOCK": os.path.join(runtime, ipc)}
        os.environ.update(self.env)
        os.environ.pop("DISPLAY", None)
        wait_for(f"{len(outputs)} outputs", lambda: (
            [(o["rect"]["width"], o["rect"]["height"]) for o in self.sway_outputs()]
            == list(outputs), self.sway_outputs()), timeout=20)
        if bar:
            wait_for(f"swaybar to keep {bar} px", lambda: (
                self.work_area()[3] == outputs[0][1] - bar, self.work_area()), timeout=20)
        self.swaymsg("command", "focus output HEADLESS-1")
        # A virtual keyboard that stays: the seat offers a keyboard only while one exists, and
        # a program that lost its keyboard between two key presses would lose its focus too.
        self.keyboard = session.spawn("wtype-keyboard", ["wtype", "-s", "100000000", " "])
        wait_for("the seat's keyboard", lambda: (
            any(s["capabilities"] & 2 for s in self.swaymsg("get_seats")),
            self.swaymsg("get_seats")), timeout=20)
        log("sway runs: " + " + ".join(f"{w} x {h}" for w, h in outputs))

    def swaymsg(self, kind, *args):
        found = run("swaymsg", "-r", "-t", kind, *args, text=True)
        return json.loads(found.stdout) if found.stdout.strip() else None

    def sway_outputs(self):
        """sway's outputs from left to right (sway 1.10 lists them in another order than 1.7)."""
        return sorted(self.swaymsg("get_outputs"), key=lambda o: (o["rect"]["x"], o["rect"]["y"]))

    def outputs(self):
        return [(o["rect"]["x"], o["rect"]["y"], o["rect"]["width"], o["rect"]["height"])
                for o in self.sway_outputs()]

    def work_area(self):
        """The first output less the bar's exclusive zone: its workspace's area."""
        first = self.sway_outputs()[0]
        for workspace in self.swaymsg("get_workspaces"):
            if workspace["output"] == first["name"]:
                r = workspace["rect"]
                return (r["x"], r["y"], r["width"], r["height"])
        return self.outputs()[0]

    def views(self):
        """Every window in the compositor's tree, with the output it is on."""
        found = []

        def walk(node, output_name):
            if node.get("type") == "output":
                output_name = node["name"]
            if node.get("pid") and node.get("type") in ("con", "floating_con"):
                found.append((node, output_name))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, output_name)
        walk(self.swaymsg("get_tree"), None)
        return found

    def windows(self, title):
        """The program's visible windows whose title matches the pattern."""
        program = self.session.program
        return [str(node["id"]) for node, _ in self.views()
                if program and node.get("pid") == program.pid and node.get("visible")
                and re.search(title, node.get("name") or "")]

    def view(self, window):
        for node, output_name in self.views():
            if str(node["id"]) == str(window):
                return node, output_name
        raise Failure(f"window {window} is not in sway's tree")

    def output_of(self, window):
        """The 1-based number of the output the window is on, in the order of outputs()."""
        _, name = self.view(window)
        names = [o["name"] for o in self.sway_outputs()]
        return names.index(name) + 1 if name in names else None

    def place(self, window):
        node, _ = self.view(window)
        rect, inner = node["rect"], node["window_rect"]
        return (rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"])

    def outer_place(self, window):
        """The window with its title bar and border."""
        node, _ = self.view(window)
        rect, deco = node["rect"], node["deco_rect"]
        return (rect["x"], rect["y"] - deco["height"], rect["width"],
                rect["height"] + deco["height"])

    def grab(self, window, box):
        wx, wy, _, _ = self.place(window)
        x, y, w, h = box
        shot = run("grim", "-t", "ppm", "-g", f"{wx + x},{wy + y} {w}x{h}", "-",
                   what="a screenshot (grim)")
        pixels, width, height = read_ppm(shot.stdout)
        if (width, height) != (w, h):
            raise Failure(f"a screenshot of {box} is {width} x {height}")
        return pixels

    def save_screenshot(self, path):
        run("grim", path)

    def aim_at(self, monitor):
        """The focus to an output (1-based), where sway opens a new window."""
        self.swaymsg("command", f"focus output HEADLESS-{monitor}")
        log(f"the focus is on output HEADLESS-{monitor}")

    def focus(self, window):
        self.swaymsg("command", f"[con_id={window}] focus")

    def focus_elsewhere(self):
        # An empty workspace of its own: nothing of the program has the focus there.
        self.swaymsg("command", "workspace elsewhere")
        self.swaymsg("command", "workspace back_and_forth")

    def keys(self, *keys):
        """Presses and releases each key, named as for xdotool (a, Escape, shift+Tab, ctrl+a)."""
        args = []
        for key in keys:
            *modifiers, name = key.split("+")
            for modifier in modifiers:
                args += ["-M", modifier.lower()]
            args += ["-k", name]
            for modifier in reversed(modifiers):
                args += ["-m", modifier.lower()]
        run("wtype", *args)

    def type(self, text, delay_ms=50):
        run("wtype", "-d", delay_ms, text)

    def click(self, x, y):
        raise Failure("there is no pointer on the headless Wayland seat: use the keyboard")
