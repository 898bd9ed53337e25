#!/usr/bin/python3
"""Opens the built drill on a screen too small for its designed 1018 x 732 window and plays a
short period through to its results, from outside, as play.py does.

Run by play.sh inside a private X server whose screen size the caller chose (WQ_XVFB_SCREEN)
and a private D-Bus session. Checks that the window and every control in it lie inside the
screen, that the window is drawn smaller as a whole (the letter picture's box keeps its designed
proportions and place), that the accessibility tree reports those smaller places (every click
below goes where it says), and that a short custom period counts and reports as on a large
screen. With WQ_E2E_WINDOW_MANAGER=openbox, a window manager frames the window first, and the
window with its frame must lie inside the screen. With WQ_E2E_SHOTS set to a folder, it leaves
a screenshot of the screen there.

Usage: small_screen.py PROGRAM PICTURE_FOLDER
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # importing play.py must leave nothing in the source tree
import play  # noqa: E402
from play import (Drill, Failure, Screen, log, main_window, raw_rgb, wait_for,  # noqa: E402
                  xdotool)

PERIOD_SECONDS = 20
DESIGNED_CLIENT = (1018, 732)
DESIGNED_PICTURE_BOX = (272, 24, 433, 481)  # Image3 at the designed size: x, y, width, height
GRID = (48, 53)  # the picture box and the deck are compared as this many averaged blocks


def window_geometry(xid):
    """The X window's place on the screen and size, as the X server has it (xwininfo)."""
    result = subprocess.run(["xwininfo", "-id", str(xid)], capture_output=True, text=True,
                            timeout=30)
    if result.returncode != 0:
        raise Failure(f"xwininfo -id {xid} failed: {result.stderr.strip()}")
    fields = {}
    for line in result.stdout.splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    return tuple(int(fields[name]) for name in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def frame_extents(xid):
    """The window manager's frame around the X window as a list (left, right, top, bottom), or
    None while it has set none."""
    result = subprocess.run(["xprop", "-id", str(xid), "_NET_FRAME_EXTENTS"], capture_output=True,
                            text=True, timeout=30)
    _, equals, values = result.stdout.partition("=")
    if result.returncode != 0 or not equals:
        return None
    return [int(value) for value in values.split(",")]


def start_window_manager(drill, workdir):
    """Starts the window manager WQ_E2E_WINDOW_MANAGER names, if any, with a home and XDG
    folders of its own in the work folder, and waits until it runs the screen."""
    name = os.environ.get("WQ_E2E_WINDOW_MANAGER")
    if not name:
        return False
    if name != "openbox":
        raise Failure(f"WQ_E2E_WINDOW_MANAGER={name}: only openbox is known")
    home = os.path.join(workdir, "wm-home")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_DATA_HOME=os.path.join(home, "data"))
    os.mkdir(home)
    log_file = open(os.path.join(workdir, "window-manager.log"), "w")
    drill.processes.append(subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL,
                                            stdout=log_file, stderr=log_file, env=env))

    def running():
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                capture_output=True, text=True, timeout=30)
        return "window id" in result.stdout
    wait_for("the window manager", running, timeout=20)
    log(f"{name} runs the screen")
    return True


def screen_size():
    width, height = xdotool("getdisplaygeometry").split()
    return int(width), int(height)


def inside(box, area):
    x, y, w, h = box
    ax, ay, aw, ah = area
    return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah


class DeviceScreen(Screen):
    """The accessibility tree read in the X server's device pixels. Qt 6.4's bridge gives places
    in device-independent pixels, which differ from the X server's when a scale such as 150 % is
    set; `units` is the factor between the two, measured against the X window once it is up."""

    units = 1.0

    def extents(self, obj, window_relative=False):
        x, y, w, h = super().extents(obj, window_relative)
        u = self.units
        return round(x * u), round(y * u), round(w * u), round(h * u)


class ScaledEye:
    """Tells which letter's picture the box shows when the picture is stretched to a box of
    another size than its own: the screenshot and every deck picture, stretched to the box, are
    both averaged down to the same coarse grid and compared there, so that the two stretchings'
    small differences along edges do not count and the highlighted key does."""

    def __init__(self, picture_folder, window, box):
        self.window = window
        self.box = box
        x, y, w, h = box
        self.deck = {}
        for letter in play.LETTERS:
            self.deck[letter] = raw_rgb([os.path.join(picture_folder, f"{letter}.bmp"),
                                         "-resize", f"{w}x{h}!", "-scale",
                                         f"{GRID[0]}x{GRID[1]}!"])

    def screenshot(self):
        x, y, w, h = self.box
        shot = play.grab_box(self.window, self.box, "the picture box")
        coarse = subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-",
                                 "-scale", f"{GRID[0]}x{GRID[1]}!", "-depth", "8", "rgb:-"],
                                input=shot, capture_output=True, timeout=30)
        if coarse.returncode != 0:
            raise Failure(f"convert of the screenshot failed: {coarse.stderr.decode().strip()}")
        return coarse.stdout

    def look(self):
        current = play.still(self.screenshot)
        distances = sorted((sum(abs(a - b) for a, b in zip(current, picture)), letter)
                           for letter, picture in self.deck.items())
        (best, letter), (second, _) = distances[0], distances[1]
        if best * 3 > second:
            raise Failure(f"the picture box matches no deck picture clearly: {distances[:3]}")
        return letter


def check_layout(screen, window, xid, framed):
    """The window (with its frame, where a window manager gives it one) and its controls lie
    inside the screen, drawn smaller by one factor; returns the letter picture's box in window
    pixels."""
    screen_box = (0, 0) + screen_size()
    if framed:
        left, right, top, bottom = wait_for("the window's frame", lambda: frame_extents(xid),
                                            timeout=10)
        # The manager may still be placing the window: wait until it stays put.
        placed = window_geometry(xid)
        for _ in range(20):
            time.sleep(0.1)
            now = window_geometry(xid)
            if now == placed:
                break
            placed = now
        x, y, w, h = placed
        outer = (x - left, y - top, w + left + right, h + top + bottom)
        log(f"the window with its frame at {outer}")
        if not inside(outer, screen_box):
            raise Failure(f"the window with its frame at {outer} reaches past the "
                          f"{screen_box[2]} x {screen_box[3]} screen")
    placed = window_geometry(xid)
    log(f"screen {screen_box[2]} x {screen_box[3]}; the X window at {placed}")
    screen.units = 1.0
    reported_width = screen.extents(window)[2]
    screen.units = placed[2] / reported_width
    if abs(screen.units - 1) > 0.01:
        log(f"the accessibility tree gives places in units of {screen.units:.3f} device pixels")
    if not inside(placed, screen_box):
        raise Failure(f"the window at {placed} reaches past the {screen_box[2]} x "
                      f"{screen_box[3]} screen")
    extents = screen.extents(window)
    if not inside(extents, screen_box):
        raise Failure(f"the accessibility tree has the window at {extents}, past the screen")
    # The designed size is in device-independent pixels; the screen's are device pixels.
    ratio = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    width, height = placed[2:]
    if width >= DESIGNED_CLIENT[0] * ratio or height >= DESIGNED_CLIENT[1] * ratio:
        raise Failure(f"the window is {width} x {height} at {ratio:g} device pixels per pixel: "
                      "not drawn smaller for this screen")
    scale = width / (DESIGNED_CLIENT[0] * ratio)
    if abs(height - DESIGNED_CLIENT[1] * ratio * scale) > 1.5 * ratio:
        raise Failure(f"the window is {width} x {height}: not the designed proportions")
    log(f"the window is drawn at {scale:.3f} of its designed size")

    # Every control lies inside the window and so on the screen; only Label3 reaches past the
    # window's right edge by design. The list's drop-down is a window of its own, closed now
    # (its items still say they are showing).
    for obj, depth in screen.walk(window):
        if depth == 0 or not screen.showing(obj) or obj.getRoleName() in ("list", "list item"):
            continue
        x, y, w, h = screen.extents(obj)
        right_ok = x + w <= extents[0] + extents[2] or obj.getRoleName() == "label"
        if x < extents[0] or y < extents[1] or y + h > extents[1] + extents[3] or not right_ok:
            raise Failure(f"{obj.getRoleName()} {screen.name(obj)!r} at {(x, y, w, h)} lies "
                          f"outside the window at {extents}")

    # The accessibility tree reports the smaller places: the picture box is where its designed
    # place puts it at this scale, to the pixel.
    box = screen.find_all(window, "image", name="字形圖片")[0]
    # (Qt 6.4 gives a window-relative box the window's offset on its width and height too, so
    # the place on the screen is taken and the window's own place taken off.)
    x, y, w, h = screen.extents(box)
    reported = (x - extents[0], y - extents[1], w, h)
    bx, by, bw, bh = (edge * ratio for edge in DESIGNED_PICTURE_BOX)
    expected = (round(bx * scale), round(by * scale), round((bx + bw) * scale) - round(bx * scale),
                round((by + bh) * scale) - round(by * scale))
    if any(abs(a - b) > ratio for a, b in zip(reported, expected)):
        raise Failure(f"Image3 is at {reported} in the window, expected about {expected}")
    log(f"Image3 at {reported} in the window")
    return reported


def save_screenshot(name):
    folder = os.environ.get("WQ_E2E_SHOTS")
    if folder:
        path = os.path.join(folder, name)
        subprocess.run(["import", "-silent", "-window", "root", path], check=True, timeout=30)
        log(f"screenshot: {path}")


def run_period(drill, screen, framed):
    def window_or_exit():
        if drill.process.poll() is not None:
            raise Failure(f"the program ended at start-up with status {drill.process.returncode}")
        return main_window(screen)
    window = wait_for("the drill's window in the accessibility tree", window_or_exit, timeout=30)
    xid = wait_for("the drill's X window", lambda: play.visible_windows("^WQ "), timeout=30)[0]
    log(f"window is up (X window {xid})")
    picture_box = check_layout(screen, window, xid, framed)
    eye = ScaledEye(drill.picture_folder, xid, picture_box)

    controls = play.Controls(screen, window)
    label1, label2, label3 = controls.label1, controls.label2, controls.label3
    frame, start, leave, combo = controls.results, controls.start, controls.leave, controls.combo

    # 自訂… from the list, with the mouse at the places the accessibility tree gives.
    screen.click(combo)
    custom = wait_for("自訂… showing in the open list", lambda: [
        o for o in screen.find_all(combo, "list item", name="自訂…") if screen.showing(o)
        and screen.extents(o)[2] > 0], timeout=10)[0]
    screen.click(custom)
    screen.click(start)
    dialog = wait_for("the input box", lambda: screen.windows("dialog"), timeout=10)[0]
    field = screen.find_all(dialog, "text")[0]
    screen.click(field)
    xdotool("type", "--delay", 50, str(PERIOD_SECONDS))
    wait_for("the typed seconds in the input box",
             lambda: (screen.text_of(field) == str(PERIOD_SECONDS), screen.text_of(field)),
             timeout=10)
    xdotool("key", "Return")
    wait_for("the countdown to start", lambda: (
        screen.name(label3).startswith("時間尚餘 : "), screen.name(label3)), timeout=10)
    log(f"a {PERIOD_SECONDS}-second period started")
    xdotool("windowfocus", "--sync", xid)

    def press(keys, what, correct=0, wrong=0):
        xdotool("key", "--clearmodifiers", keys)
        drill.correct += correct
        drill.wrong += wrong
        want = (f"正確 :  {drill.correct}", f"錯誤 :  {drill.wrong}")
        wait_for(f"{what}: the counters to read {want}", lambda: (
            (screen.name(label1), screen.name(label2)) == want,
            (screen.name(label1), screen.name(label2))), timeout=10)
        log(f"{what}: {keys} -> 正確 {drill.correct}, 錯誤 {drill.wrong}")

    for _ in range(2):
        letter = eye.look()
        press(letter, f"the letter on show is {letter}", correct=1)
    letter = eye.look()
    other = play.LETTERS[(play.LETTERS.index(letter) + 1) % len(play.LETTERS)]
    press(other, f"another letter while {letter} is on show", wrong=1)
    save_screenshot("small-screen-period.png")
    press("Escape", "Esc", wrong=2)
    letter = eye.look()
    press(letter, f"the letter on show is {letter}", correct=1)
    remaining = screen.name(label3)
    if not remaining.startswith("時間尚餘 : ") or float(remaining.split(" : ")[1].split()[0]) <= 0:
        raise Failure(f"the period ran out before every key was pressed ({remaining!r}); "
                      "the machine is too slow for this period")

    summary = wait_for("the summary message", lambda: screen.windows("alert"),
                       timeout=PERIOD_SECONDS + 30)[0]
    # 3 correct keys in 20 seconds: 0.15 a second.
    message = ("---------- TIME OVER ----------\n\n正確 :  3\n\n錯誤 :  3\n\n"
               "速度 : 0.15 字每秒")
    texts = [screen.name(o) for o in screen.find_all(summary, "label")]
    if message not in texts:
        raise Failure(f"the summary message reads {texts!r}, expected {message!r}")
    box = wait_for("the summary message's X window", lambda: play.visible_windows("^wq-drill$"),
                   timeout=10)[0]
    placed = window_geometry(box)
    if not inside(placed, (0, 0) + screen_size()):
        raise Failure(f"the summary message at {placed} reaches past the screen")
    log(f"summary message at {placed}: {message!r}")
    xdotool("windowfocus", "--sync", box)
    xdotool("key", "Return")
    wait_for("the summary message to close", lambda: not screen.windows("alert"), timeout=10)

    results = ["正確字數： 3", "錯誤字數： 3", "平均速度：0.15 字每秒",
               f"使用時間：{PERIOD_SECONDS} 秒"]
    wait_for(f"the results {results}", lambda: (
        sorted(screen.name(o) for o in screen.find_all(frame, "label")) == sorted(results),
        [screen.name(o) for o in screen.find_all(frame, "label")]), timeout=10)
    for obj in screen.find_all(frame, "label"):
        if not inside(screen.extents(obj), (0, 0) + screen_size()):
            raise Failure(f"the result {screen.name(obj)!r} lies past the screen")
    log(f"results: {results}")
    wait_for("開始 to be enabled again", lambda: screen.enabled(start), timeout=10)
    save_screenshot("small-screen-results.png")

    play.leave_program(screen, drill, leave)


def play_small(program, picture_folder, workdir):
    drill = Drill(program, picture_folder, workdir)
    try:
        drill.start_accessibility_bus()
        import pyatspi
        screen = DeviceScreen(pyatspi)
        framed = start_window_manager(drill, workdir)
        drill.start_program()
        run_period(drill, screen, framed)
    except Exception:
        output = drill.program_output() if hasattr(drill, "program_log") else ""
        if output.strip():
            print("--- program output ---\n" + output + "--- end ---", flush=True)
        raise
    finally:
        drill.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, picture_folder = map(os.path.abspath, sys.argv[1:])
    return play.run_script(lambda workdir: play_small(program, picture_folder, workdir))


if __name__ == "__main__":
    sys.exit(main())
