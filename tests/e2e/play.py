#!/usr/bin/python3
"""Plays one short practice period of the built drill from outside, the way a learner meets it.

Run by play.sh inside a private X server and a private D-Bus session. This script starts the
accessibility bus, then the program, and from then on only does what a person at the screen
could: it clicks with the mouse and presses keys through the X server's XTest extension
(xdotool), looks at the letter picture (a screenshot of the picture box compared with the deck's
pictures) and reads what the window says through the accessibility tree (AT-SPI), the way a
screen reader does. It keeps its own tally of every key it presses and checks the drill's
counters, summary message and results against that tally, text for text.

Usage: play.py PROGRAM PICTURE_FOLDER
"""

import os
import subprocess
import sys
import tempfile
import time

PERIOD_SECONDS = 15  # typed into the input box after choosing 自訂…
LETTERS = "abcdefghijklmnopqrstuvwy"  # the 24 letters the drill draws; x and z never come up
WINDOW_CAPTION = "WQ 中文輔助字形練習程式"
PICTURE_BOX = (272, 24, 433, 481)  # Image3 in window pixels: x, y, width, height
INFORMATION_TEXT = "Program Last Modified at 2006/4/4 14:10 by Quorvel"


class Failure(Exception):
    pass


def log(text):
    print(f"[{time.monotonic() - START:6.2f}s] {text}", flush=True)


START = time.monotonic()


def wait_for(what, probe, timeout=15.0, interval=0.05):
    """Polls probe() until it returns something true; returns that. On timeout, fails with
    what was waited for and the last thing probe saw (probe may return (False, seen))."""
    deadline = time.monotonic() + timeout
    seen = None
    while True:
        try:
            result = probe()
        except Failure:
            raise
        except Exception as error:  # an object that went away while it was being read
            result, seen = None, f"error: {error}"
        if isinstance(result, tuple):
            ok, seen = result
            if ok:
                return seen
        elif result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g}s waiting for {what}; last seen: {seen!r}")
        time.sleep(interval)


def xdotool(*args):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                            timeout=30)
    if result.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
    return result.stdout


def visible_windows(title_pattern):
    """X windows on show whose title matches the pattern; none yet is not an error."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_pattern],
                            capture_output=True, text=True, timeout=30)
    return result.stdout.split()


# ---------------------------------------------------------------------------------------------
# The accessibility side: reading what the window says.

class Screen:
    def __init__(self, pyatspi):
        self.pyatspi = pyatspi

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == "wq-drill":
                return child
        return None

    @staticmethod
    def name(obj):
        obj.clear_cache()
        return obj.name

    def walk(self, obj, depth=0):
        yield obj, depth
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child, depth + 1)

    def find_all(self, root, role, name=None, prefix=None):
        found = []
        for obj, _ in self.walk(root):
            if obj.getRoleName() != role:
                continue
            text = self.name(obj)
            if name is not None and text != name:
                continue
            if prefix is not None and not text.startswith(prefix):
                continue
            found.append(obj)
        return found

    def windows(self, role):
        app = self.app()
        if app is None:
            return []
        return [app.getChildAtIndex(i) for i in range(app.childCount)
                if app.getChildAtIndex(i).getRoleName() == role]

    def showing(self, obj):
        obj.clear_cache()
        return obj.getState().contains(self.pyatspi.STATE_SHOWING)

    def enabled(self, obj):
        obj.clear_cache()
        return obj.getState().contains(self.pyatspi.STATE_ENABLED)

    def extents(self, obj, window_relative=False):
        kind = self.pyatspi.WINDOW_COORDS if window_relative else self.pyatspi.DESKTOP_COORDS
        box = obj.queryComponent().getExtents(kind)
        return box.x, box.y, box.width, box.height

    def click(self, obj):
        """A mouse click in the middle of the object, at its place on the screen."""
        x, y, w, h = self.extents(obj)
        xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
        xdotool("click", 1)

    def text_of(self, obj):
        obj.clear_cache()
        text = obj.queryText()
        return text.getText(0, text.characterCount)


# ---------------------------------------------------------------------------------------------
# The eye: which letter's picture is on show.

def raw_rgb(args):
    result = subprocess.run(["convert", *args, "-depth", "8", "rgb:-"], capture_output=True,
                            timeout=30)
    if result.returncode != 0:
        raise Failure(f"convert {' '.join(args)} failed: {result.stderr.decode().strip()}")
    return result.stdout


def grab_box(window, box, what):
    """The pixels of box (x, y, width, height in window pixels) of the X window, as 8-bit RGB."""
    x, y, w, h = box
    shot = subprocess.run(["import", "-silent", "-window", str(window),
                           "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                          capture_output=True, timeout=30)
    if shot.returncode != 0 or len(shot.stdout) != w * h * 3:
        raise Failure(f"screenshot of {what} failed: {shot.stderr.decode().strip()}")
    return shot.stdout


def still(screenshot):
    """Takes screenshots a moment apart until two agree, so that a picture still being drawn is
    not taken for the one on show; returns that one."""
    previous = screenshot()
    for _ in range(50):
        time.sleep(0.05)
        current = screenshot()
        if current == previous:
            return current
        previous = current
    raise Failure("the picture box does not stay still")


class Eye:
    def __init__(self, picture_folder, window):
        self.window = window
        x, y, w, h = PICTURE_BOX
        self.size = w * h * 3
        self.deck = {}
        for letter in LETTERS:
            data = raw_rgb([os.path.join(picture_folder, f"{letter}.bmp")])
            if len(data) != self.size:
                raise Failure(f"{letter}.bmp is not {w} x {h}: cannot be compared with the box")
            self.deck[letter] = int.from_bytes(data, "big")

    def screenshot(self):
        return grab_box(self.window, PICTURE_BOX, "the picture box")

    def look(self):
        """Screenshots the picture box and returns the letter whose deck picture it matches,
        by the number of differing bits (the shown picture is drawn unscaled, so the right one
        matches all but exactly). Two screenshots a moment apart must agree, so that a picture
        still being drawn is not taken for the one on show."""
        seen = int.from_bytes(still(self.screenshot), "big")
        distances = sorted((bin(seen ^ picture).count("1"), letter)
                           for letter, picture in self.deck.items())
        (best, letter), (second, _) = distances[0], distances[1]
        if best * 20 > second or best > self.size * 8 // 100:
            raise Failure(f"the picture box matches no deck picture clearly: {distances[:3]}")
        return letter


# ---------------------------------------------------------------------------------------------
# The session.

class Drill:
    def __init__(self, program, picture_folder, workdir):
        self.program = program
        self.picture_folder = picture_folder
        self.workdir = workdir
        self.correct = 0
        self.wrong = 0
        self.processes = []

    def start_accessibility_bus(self):
        log_file = open(os.path.join(self.workdir, "at-spi.log"), "w")
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdin=subprocess.DEVNULL, stdout=log_file, stderr=log_file)
        self.processes.append(launcher)
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def has_owner():
            reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, 5000, None)
            return reply.unpack()[0]
        wait_for("the accessibility bus launcher", has_owner, timeout=20)
        log("accessibility bus is up")

    def start_program(self):
        env = dict(os.environ)
        env.pop("AT_SPI_BUS_ADDRESS", None)  # Qt 6.4 would then never register on the bus
        env.update(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program_log = os.path.join(self.workdir, "program.log")
        log_file = open(self.program_log, "w")
        self.process = subprocess.Popen([self.program], stdin=subprocess.DEVNULL, stdout=log_file,
                                        stderr=log_file, env=env)
        self.processes.append(self.process)
        log(f"started {self.program} (pid {self.process.pid})")

    def program_output(self):
        with open(self.program_log) as f:
            return f.read()

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def play(program, picture_folder, workdir):
    drill = Drill(program, picture_folder, workdir)
    try:
        drill.start_accessibility_bus()
        import pyatspi
        screen = Screen(pyatspi)
        drill.start_program()
        run_period(drill, screen)
    except Exception:
        output = drill.program_output() if hasattr(drill, "program_log") else ""
        if output.strip():
            print("--- program output ---\n" + output + "--- end ---", flush=True)
        raise
    finally:
        drill.stop()


def main_window(screen):
    app = screen.app()
    if app is None:
        return None
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child.getRoleName() == "frame" and child.name == WINDOW_CAPTION:
            return child
    return None


def check_names(screen, window):
    """Every control has a name a screen reader can speak; the ones whose caption does not say
    what they are carry the names given to them."""
    unnamed = [f"{obj.getRoleName()} at {screen.extents(obj, True)}"
               for obj, depth in screen.walk(window) if depth > 0 and not screen.name(obj)]
    if unnamed:
        raise Failure(f"controls without an accessible name: {unnamed}")
    wanted = [("panel", "成績"), ("combo box", "練習時間"), ("text", "按鍵輸入"),
              ("image", "字形圖片"), ("image", "正確"), ("image", "錯誤"),
              ("push button", "開始"), ("push button", "離開")]
    for role, name in wanted:
        if len(screen.find_all(window, role, name=name)) != 1:
            roles = sorted({(o.getRoleName(), screen.name(o)) for o, _ in screen.walk(window)})
            raise Failure(f"no single {role} named {name!r} in the window; found {roles}")
    box = screen.find_all(window, "image", name="字形圖片")[0]
    if screen.extents(box, True) != PICTURE_BOX:
        raise Failure(f"Image3 is at {screen.extents(box, True)}, expected {PICTURE_BOX}")
    log("every control has an accessible name")


def run_period(drill, screen):
    def window_or_exit():
        if drill.process.poll() is not None:
            reachable = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                       text=True)
            raise Failure(f"the program ended at start-up with status {drill.process.returncode}"
                          f" (X server {os.environ.get('DISPLAY')}: "
                          f"{reachable.stdout.strip() or reachable.stderr.strip()})")
        return main_window(screen)
    window = wait_for("the drill's window in the accessibility tree", window_or_exit, timeout=30)
    xid = wait_for("the drill's X window", lambda: visible_windows("^WQ "), timeout=30)[0]
    log(f"window is up (X window {xid})")
    if screen.windows("alert"):
        texts = [screen.name(o) for w in screen.windows("alert") for o in screen.walk(w)]
        raise Failure(f"a message box is open at start-up: {texts}")

    check_names(screen, window)
    eye = Eye(drill.picture_folder, xid)

    controls = Controls(screen, window)
    label1, label2, label3 = controls.label1, controls.label2, controls.label3
    frame, start, leave, combo = controls.results, controls.start, controls.leave, controls.combo

    # Choose 自訂… from the list with the mouse.
    screen.click(combo)
    custom = wait_for("自訂… showing in the open list", lambda: [
        o for o in screen.find_all(combo, "list item", name="自訂…") if screen.showing(o)
        and screen.extents(o)[2] > 0], timeout=10)[0]
    items = screen.find_all(combo, "list item")
    if screen.name(items[-1]) != "自訂…":
        raise Failure(f"自訂… is not the last item: {[screen.name(o) for o in items]}")
    screen.click(custom)
    log("chose 自訂… from the list")

    # 開始 asks for the number of seconds.
    screen.click(start)
    dialog = wait_for("the input box", lambda: screen.windows("dialog"), timeout=10)[0]
    field = screen.find_all(dialog, "text")[0]
    screen.click(field)
    xdotool("type", "--delay", 50, str(PERIOD_SECONDS))
    wait_for("the typed seconds in the input box",
             lambda: (screen.text_of(field) == str(PERIOD_SECONDS), screen.text_of(field)),
             timeout=10)
    xdotool("key", "Return")
    log(f"typed {PERIOD_SECONDS} seconds and confirmed")

    wait_for("開始 to be disabled", lambda: not screen.enabled(start), timeout=10)
    wait_for("the countdown to start", lambda: (
        screen.name(label3).startswith("時間尚餘 : "), screen.name(label3)), timeout=10)
    if screen.windows("dialog"):
        raise Failure("the input box is still open after the period started")

    # From here on the keys go to the drill's window.
    xdotool("windowfocus", "--sync", xid)

    def expect_counts(what):
        want1 = f"正確 :  {drill.correct}"
        want2 = f"錯誤 :  {drill.wrong}"
        wait_for(f"{what}: the counters to read {want1!r} and {want2!r}",
                 lambda: ((screen.name(label1), screen.name(label2)) == (want1, want2),
                          (screen.name(label1), screen.name(label2))), timeout=10)

    def press(keys, what, correct=0, wrong=0):
        xdotool("key", "--clearmodifiers", keys)
        drill.correct += correct
        drill.wrong += wrong
        expect_counts(what)
        log(f"{what}: {keys} -> 正確 {drill.correct}, 錯誤 {drill.wrong}")

    def type_shown_letter(times):
        for _ in range(times):
            letter = eye.look()
            press(letter, f"the letter on show is {letter}", correct=1)

    expect_counts("at the start")
    time_left = screen.name(label3)
    type_shown_letter(3)

    letter = eye.look()
    other = LETTERS[(LETTERS.index(letter) + 1) % len(LETTERS)]
    press(other, f"another letter while {letter} is on show", wrong=1)
    if eye.look() != letter:
        raise Failure(f"a wrong key changed the letter on show from {letter}")
    press("z", "z, which is never drawn", wrong=1)
    press("7", "a digit", wrong=1)
    press("Shift_L", "Shift on its own", wrong=1)
    # Shift held for an upper-case letter is part of that key, not a key of its own: the
    # letter counts as correct and nothing counts as wrong.
    letter = eye.look()
    press(f"shift+{letter}", f"upper-case {letter.upper()} with Shift", correct=1)
    press("Escape", "Esc", wrong=2)

    # The time left is readable and counting down while the period runs.
    later = screen.name(label3)
    if not (later.startswith("時間尚餘 : ") and later.endswith(" 秒")):
        raise Failure(f"Label3 reads {later!r}")
    if float(later.split(" : ")[1].split()[0]) >= float(time_left.split(" : ")[1].split()[0]):
        raise Failure(f"the time left did not go down: {time_left!r} then {later!r}")
    log(f"time left read through the accessibility tree: {time_left!r} then {later!r}")

    # F12 shows the information box; the key counts one wrong once the box is closed.
    xdotool("key", "F12")
    box = wait_for("the information box", lambda: screen.windows("alert"), timeout=10)[0]
    if not screen.find_all(box, "label", name=INFORMATION_TEXT):
        raise Failure(f"the information box says {[screen.name(o) for o, _ in screen.walk(box)]}")
    if screen.name(box) != "Information":
        raise Failure(f"the information box is titled {screen.name(box)!r}")
    expect_counts("while the information box is open")
    screen.click(screen.find_all(box, "push button", name="確定")[0])
    wait_for("the information box to close", lambda: not screen.windows("alert"), timeout=10)
    drill.wrong += 1
    expect_counts("after the information box closed")
    log(f"F12 -> 正確 {drill.correct}, 錯誤 {drill.wrong}")

    xdotool("windowfocus", "--sync", xid)
    type_shown_letter(3)

    remaining = screen.name(label3)
    if not remaining.startswith("時間尚餘 : ") or float(remaining.split(" : ")[1].split()[0]) <= 0:
        raise Failure(f"the period ran out before every key was pressed ({remaining!r}); "
                      "the machine is too slow for this period")
    log(f"all keys pressed with {remaining!r}")

    # The period runs out: the summary message.
    summary = wait_for("the summary message", lambda: screen.windows("alert"),
                       timeout=PERIOD_SECONDS + 30)[0]
    if screen.name(label3) != "時間尚餘 : 0 秒":
        raise Failure(f"Label3 reads {screen.name(label3)!r} at the end")
    # The keys above always make 7 correct (3 + 1 upper-case + 3) and 7 wrong (another letter,
    # z, 7, Shift, Esc for two, F12) in 150 tenths: 70 / 150 = 0.4666... shows as 0.467.
    if (drill.correct, drill.wrong) != (7, 7):
        raise Failure(f"this script's own tally is {drill.correct} and {drill.wrong}, not 7 and 7")
    # Seven lines on the screen (the drill's CR LF line breaks are shown as line breaks).
    message = ("---------- TIME OVER ----------\n\n"
               "正確 :  7\n\n"
               "錯誤 :  7\n\n"
               "速度 : 0.467 字每秒")
    texts = [screen.name(o) for o in screen.find_all(summary, "label")]
    if message not in texts:
        raise Failure(f"the summary message reads {texts!r}, expected {message!r}")
    log(f"summary message: {message!r}")
    if screen.enabled(start):
        raise Failure("開始 is enabled while the summary message is open")
    headings = [screen.name(o) for o in screen.find_all(frame, "label")]
    if sorted(headings) != sorted(["正確字數：", "錯誤字數：", "平均速度：", "使用時間："]):
        raise Failure(f"the results changed before the summary was closed: {headings}")

    # Like a learner, dismiss it with Enter (its title is the program's name).
    box = wait_for("the summary message's X window", lambda: visible_windows("^wq-drill$"),
                   timeout=10)[0]
    xdotool("windowfocus", "--sync", box)
    xdotool("key", "Return")
    wait_for("the summary message to close", lambda: not screen.windows("alert"), timeout=10)

    results = {
        "正確字數：": "正確字數： 7",
        "錯誤字數：": "錯誤字數： 7",
        "平均速度：": "平均速度：0.467 字每秒",
        "使用時間：": "使用時間：15 秒",
    }
    for heading, want in results.items():
        wait_for(f"the result {want!r}", lambda: (
            [screen.name(o) for o in screen.find_all(frame, "label", prefix=heading)] == [want],
            [screen.name(o) for o in screen.find_all(frame, "label", prefix=heading)]),
            timeout=10)
    log(f"results: {list(results.values())}")
    wait_for("開始 to be enabled again", lambda: screen.enabled(start), timeout=10)

    leave_program(screen, drill, leave)


class Controls:
    """The controls a learner uses, found in the window's accessibility tree by what a screen reader
    says of them. label1 to label3 are the counters (correct, wrong, time left), which show "---"
    until a period starts and are told apart by their order from top to bottom."""

    def __init__(self, screen, window):
        status = sorted(screen.find_all(window, "label", name="---"),
                        key=lambda o: screen.extents(o, True)[1])
        if len(status) != 3:
            raise Failure(f"expected three status labels showing ---, found {len(status)}")
        self.label1, self.label2, self.label3 = status
        self.results = screen.find_all(window, "panel", name="成績")[0]
        self.start = screen.find_all(window, "push button", name="開始")[0]
        self.leave = screen.find_all(window, "push button", name="離開")[0]
        self.combo = screen.find_all(window, "combo box", name="練習時間")[0]


def leave_program(screen, drill, leave):
    """Clicks 離開, which must end the program at once with status 0."""
    screen.click(leave)
    try:
        status = drill.process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after 離開 was clicked")
    if status != 0:
        raise Failure(f"the program ended with status {status} after 離開")
    log("離開 ended the program with status 0")


def run_script(body):
    """Runs body(workdir) in a temporary folder and reports PASS or FAIL with the reason; returns
    the exit status. play.sh gives the run a home and runtime folder of its own."""
    with tempfile.TemporaryDirectory(prefix="wq-e2e-") as workdir:
        try:
            body(workdir)
        except Failure as failure:
            print(f"FAIL: {failure}", flush=True)
            return 1
    print(f"PASS in {time.monotonic() - START:.1f}s", flush=True)
    return 0


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, picture_folder = map(os.path.abspath, sys.argv[1:])
    return run_script(lambda workdir: play(program, picture_folder, workdir))


if __name__ == "__main__":
    sys.exit(main())
