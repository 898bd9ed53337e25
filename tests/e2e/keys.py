#!/usr/bin/python3
"""Keys as a learner at a real desktop presses them, played from outside on a private X server.

Run by play.sh (play.sh PROGRAM PICTURE_FOLDER keys.py SCENARIO) inside a private X server and
a private D-Bus session. It gives itself, the input methods and the program a home of their own
and uses play.py's tools: keys pressed through the X server (xdotool), the window read through
the accessibility tree (AT-SPI) and pictures read from screenshots. Each scenario keeps its own
tally of the keys it presses and checks the drill's counters against it.

  keyboard  The keyboard alone: Tab and Shift+Tab reach the list and 開始, Space starts a
            period; during it Tab and Menu are judged keys (Menu opens no menu); after it, Tab
            reaches 開始 again and Space starts the next period.
  feedback  A wrong key within a second of a correct one: the feedback box shows the incorrect
            picture, and the other way round the correct one; the picture goes again after
            about a second.
  fcitx5    A period played with fcitx5 running and its pinyin engine switched on: pinyin
            composes in the custom-time input box, which reads full-width seconds; in the key
            field every key is judged as without it, also after the focus has left the window
            and come back and after pinyin is switched off and on again, and no candidate window
            appears.
  ibus      The same with IBus and its libpinyin engine.

Usage: keys.py PROGRAM PICTURE_FOLDER SCENARIO
"""

import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # importing play.py must leave nothing in the source tree
import play  # noqa: E402
from play import Failure, log, wait_for, xdotool  # noqa: E402

FEEDBACK_BOX = (728, 192, 153, 121)  # Image1 and Image2 in window pixels: x, y, width, height


# ---------------------------------------------------------------------------------------------
# The window and its controls.

class Window:
    """The drill's window once it is up, with the controls the scenarios use."""

    def __init__(self, drill, screen):
        self.drill = drill
        self.screen = screen

        def window_or_exit():
            if drill.process.poll() is not None:
                raise Failure(f"the program ended at start-up with status "
                              f"{drill.process.returncode}")
            return play.main_window(screen)
        self.frame = wait_for("the drill's window in the accessibility tree", window_or_exit,
                              timeout=30)
        self.xid = wait_for("the drill's X window", lambda: play.visible_windows("^WQ "),
                            timeout=30)[0]
        log(f"window is up (X window {self.xid})")
        controls = play.Controls(screen, self.frame)
        self.label1, self.label2, self.label3 = controls.label1, controls.label2, controls.label3
        self.results, self.start = controls.results, controls.start
        self.leave, self.combo = controls.leave, controls.combo
        self.keys = screen.find_all(self.frame, "text", name="按鍵輸入")[0]
        self.eye = play.Eye(drill.picture_folder, self.xid)
        self.correct = 0
        self.wrong = 0

    def focus(self):
        xdotool("windowfocus", "--sync", self.xid)

    def focused(self, obj):
        obj.clear_cache()
        return obj.getState().contains(self.screen.pyatspi.STATE_FOCUSED)

    def expect_focus(self, obj, what):
        wait_for(f"the focus on {what}", lambda: self.focused(obj), timeout=10)

    def expect_counts(self, what):
        want = (f"正確 :  {self.correct}", f"錯誤 :  {self.wrong}")
        screen = self.screen
        wait_for(f"{what}: the counters to read {want}",
                 lambda: ((screen.name(self.label1), screen.name(self.label2)) == want,
                          (screen.name(self.label1), screen.name(self.label2))), timeout=10)

    def press(self, keys, what, correct=0, wrong=0):
        xdotool("key", "--clearmodifiers", keys)
        self.correct += correct
        self.wrong += wrong
        self.expect_counts(what)
        log(f"{what}: {keys} -> 正確 {self.correct}, 錯誤 {self.wrong}")

    def press_shown_letter(self, what="the letter on show"):
        letter = self.eye.look()
        self.press(letter, f"{what} ({letter})", correct=1)

    def wrong_letter(self):
        letter = self.eye.look()
        return letter, play.LETTERS[(play.LETTERS.index(letter) + 1) % len(play.LETTERS)]

    def choose_custom_with_mouse(self):
        screen = self.screen
        screen.click(self.combo)
        custom = wait_for("自訂… showing in the open list", lambda: [
            o for o in screen.find_all(self.combo, "list item", name="自訂…")
            if screen.showing(o) and screen.extents(o)[2] > 0], timeout=10)[0]
        screen.click(custom)
        log("chose 自訂… from the list")

    def input_box(self):
        dialog = wait_for("the input box", lambda: self.screen.windows("dialog"), timeout=10)[0]
        return dialog, self.screen.find_all(dialog, "text")[0]

    def type_seconds(self, field, seconds):
        xdotool("type", "--delay", 50, str(seconds))
        wait_for("the typed seconds in the input box",
                 lambda: (self.screen.text_of(field) == str(seconds),
                          self.screen.text_of(field)), timeout=10)
        xdotool("key", "Return")

    def expect_period_running(self, seconds):
        screen = self.screen
        wait_for("開始 to be disabled", lambda: not screen.enabled(self.start), timeout=10)
        wait_for("the countdown to start", lambda: (
            screen.name(self.label3).startswith("時間尚餘 : ")
            and float(screen.name(self.label3).split(" : ")[1].split()[0]) < seconds,
            screen.name(self.label3)), timeout=10)
        if screen.windows("dialog"):
            raise Failure("the input box is still open after the period started")
        self.correct = self.wrong = 0
        self.expect_counts("at the start")
        log(f"a period of {seconds} s runs")

    def start_custom_period(self, seconds):
        """With the mouse: 自訂…, 開始, the seconds typed into the input box."""
        self.choose_custom_with_mouse()
        self.screen.click(self.start)
        _, field = self.input_box()
        self.screen.click(field)
        self.type_seconds(field, seconds)
        self.expect_period_running(seconds)
        self.focus()

    def seconds_left(self):
        text = self.screen.name(self.label3)
        return float(text.split(" : ")[1].split()[0]) if " : " in text else None

    def expect_time_left(self, what):
        left = self.seconds_left()
        if left is None or left <= 0:
            raise Failure(f"the period ran out before {what} ({self.screen.name(self.label3)!r});"
                          " the machine is too slow for this period")

    def finish_period(self, seconds):
        """Waits for the summary, closes it with Enter and checks the results frame."""
        screen = self.screen
        summary = wait_for("the summary message", lambda: screen.windows("alert"),
                           timeout=seconds + 30)[0]
        counts = (f"正確 :  {self.correct}", f"錯誤 :  {self.wrong}")
        texts = [screen.name(o) for o in screen.find_all(summary, "label")]
        if not any(counts[0] in t and counts[1] in t for t in texts):
            raise Failure(f"the summary message reads {texts!r}; expected {counts}")
        box = wait_for("the summary message's X window",
                       lambda: play.visible_windows("^wq-drill$"), timeout=10)[0]
        xdotool("windowfocus", "--sync", box)
        xdotool("key", "Return")
        wait_for("the summary message to close", lambda: not screen.windows("alert"), timeout=10)
        self.focus()
        want = [f"正確字數： {self.correct}", f"錯誤字數： {self.wrong}"]
        wait_for(f"the results {want}", lambda: (
            all(screen.find_all(self.results, "label", name=text) for text in want),
            [screen.name(o) for o in screen.find_all(self.results, "label")]), timeout=10)
        wait_for("開始 to be enabled again", lambda: screen.enabled(self.start), timeout=10)
        log(f"period over: {want}")

    def menus_showing(self):
        """Menus, and windows of the program other than its main window, that a screen reader
        would find on show."""
        found = []
        app = self.screen.app()
        for i in range(app.childCount if app else 0):
            child = app.getChildAtIndex(i)
            if child is None or (child.getRoleName() == "frame"
                                 and child.name == play.WINDOW_CAPTION):
                continue
            if self.screen.showing(child):
                found.append(f"{child.getRoleName()} {child.name!r}")
        for obj, _ in self.screen.walk(self.frame):
            menu = obj.getRoleName() in ("menu", "popup menu", "menu item")
            if menu and self.screen.showing(obj):
                found.append(f"{obj.getRoleName()} {obj.name!r}")
        return found

    def end_program(self):
        play.leave_program(self.screen, self.drill, self.leave)


# ---------------------------------------------------------------------------------------------
# Keyboard only.

def keyboard(window):
    screen = window.screen
    period = 8
    window.focus()
    window.expect_focus(window.start, "開始 at start-up")

    # Tab to the list, choose 自訂… (the last item) with End, and Shift+Tab back to 開始.
    xdotool("key", "Tab", "Tab")
    window.expect_focus(window.combo, "the list after two Tabs")
    xdotool("key", "End")
    xdotool("key", "shift+Tab", "shift+Tab")
    window.expect_focus(window.start, "開始 after two Shift+Tabs")
    xdotool("key", "space")
    _, field = window.input_box()
    window.type_seconds(field, period)
    window.expect_period_running(period)
    log("started a period with the keyboard alone")
    # There is no window manager to give the window back its focus when the box closes.
    window.focus()
    window.expect_focus(window.keys, "the key field")

    window.press_shown_letter()
    window.press("Tab", "Tab during the period", wrong=1)
    window.press("shift+Tab", "Shift+Tab during the period", wrong=1)
    window.press("Menu", "Menu during the period", wrong=1)
    if window.menus_showing():
        raise Failure(f"Menu opened {window.menus_showing()}")
    # The keys still reach the drill: nothing took them away.
    window.press_shown_letter("the letter on show after Menu")
    window.expect_focus(window.keys, "the key field, still")
    window.expect_time_left("every key was pressed")

    window.finish_period(period)
    window.expect_focus(window.keys, "the key field after the summary")
    # Outside a period Menu opens nothing either: the Tab after it (which an open menu would
    # take) reaches 開始.
    xdotool("key", "Menu")
    xdotool("key", "Tab")
    window.expect_focus(window.start, "開始 after Menu and Tab")
    if window.menus_showing():
        raise Failure(f"Menu after the period opened {window.menus_showing()}")
    window.expect_counts("after the period")
    xdotool("key", "space")
    _, field = window.input_box()  # 自訂… is still the chosen length
    window.type_seconds(field, 30)
    window.expect_period_running(30)
    log("Tab reached 開始 and Space started the next period")
    window.press_shown_letter()
    window.end_program()


# ---------------------------------------------------------------------------------------------
# The feedback picture.

class FeedbackEye:
    """Which feedback picture the feedback box shows: 'correct', 'incorrect' or None."""

    def __init__(self, picture_folder, xid):
        self.xid = xid
        x, y, w, h = FEEDBACK_BOX
        self.size = w * h * 3
        self.pictures = {}
        for name in ("correct", "incorrect"):
            data = play.raw_rgb([os.path.join(picture_folder, f"{name}.bmp")])
            if len(data) != self.size:
                raise Failure(f"{name}.bmp is not {w} x {h}: cannot be compared with the box")
            self.pictures[name] = int.from_bytes(data, "big")

    def look(self):
        seen = int.from_bytes(play.grab_box(self.xid, FEEDBACK_BOX, "the feedback box"), "big")
        distance, name = min((bin(seen ^ picture).count("1"), name)
                             for name, picture in self.pictures.items())
        return name if distance <= self.size * 8 // 100 else None


def feedback(window):
    period = 30
    eye = FeedbackEye(window.drill.picture_folder, window.xid)
    if eye.look() is not None:
        raise Failure(f"the feedback box shows {eye.look()} before any key")
    window.start_custom_period(period)

    def pair(first_correct):
        """Two keys within a second (xdotool sends them about 12 ms apart), then screenshots of
        the feedback box until it shows the picture the second key calls for, or the picture
        goes. The drill may be slower than the screenshot: the first one can show the first
        key's picture. Returns the pictures seen, in order."""
        want = "incorrect" if first_correct else "correct"
        for _ in range(5):
            # z is never drawn, so it is wrong whatever letter the correct key brings up.
            letter, other = window.eye.look(), "z"
            keys = [letter, other] if first_correct else [other, letter]
            xdotool("key", "--clearmodifiers", *keys)
            seen = [eye.look()]
            deadline = time.monotonic() + 2
            while seen[-1] != want and time.monotonic() < deadline:
                if seen[-1] is None and any(seen):
                    break  # it came and went
                seen.append(eye.look())
            window.correct += 1
            window.wrong += 1
            window.expect_counts(f"after {' then '.join(keys)}")
            log(f"{' then '.join(keys)}: the feedback box showed {seen}")
            if any(seen):
                return seen
            # Every screenshot came too late (the picture had gone): a slow machine. Again.
            wait_for("the feedback picture to go", lambda: eye.look() is None, timeout=10)
        raise Failure("no screenshot caught a feedback picture within its second")

    seen = pair(first_correct=True)
    if seen[-1] != "incorrect":
        raise Failure(f"correct then wrong: the feedback box showed {seen}, never the incorrect "
                      "picture")
    shown_at = time.monotonic()
    wait_for("the incorrect picture to go", lambda: eye.look() is None, timeout=10)
    log(f"the picture went {time.monotonic() - shown_at:.2f} s after the screenshot")

    seen = pair(first_correct=False)
    if seen[-1] != "correct":
        raise Failure(f"wrong then correct: the feedback box showed {seen}, never the correct "
                      "picture")
    wait_for("the correct picture to go", lambda: eye.look() is None, timeout=10)
    window.expect_time_left("every key was pressed")
    window.end_program()


# ---------------------------------------------------------------------------------------------
# Input methods.

def command(*args, timeout=10):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=timeout)


QT_INPUT_CONTEXTS = "/usr/lib/{}/qt6/plugins/platforminputcontexts"


class InputMethod:
    """An input-method framework's daemon on the private display and bus."""

    name = ""
    qt_module = ""
    candidate_class = ""  # the X window class of its candidate window
    needs = []  # programs and files it cannot run without

    def __init__(self, workdir):
        self.workdir = workdir
        self.processes = []

    def spawn(self, args, log_name):
        log_file = open(os.path.join(self.workdir, log_name), "w")
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log_file,
                                   stderr=log_file)
        self.processes.append(process)
        return process

    def program_environment(self):
        return {"QT_IM_MODULE": self.qt_module}

    def candidates_showing(self):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--class",
                                 self.candidate_class], capture_output=True, text=True, timeout=30)
        return result.stdout.split()

    def stop(self):
        """Stops the daemon and every process it started (engines, panels), none left running."""
        started = [pid for process in self.processes for pid in descendants(process.pid)]
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for pid in started:
            end_process(pid)


def descendants(pid):
    children = command("ps", "-o", "pid=", "--ppid", str(pid)).stdout.split()
    return [int(child) for child in children] + [
        grandchild for child in children for grandchild in descendants(int(child))]


def end_process(pid):
    """Gives a process a moment to end on its own, then ends it."""
    for signal in (None, 15, 9):
        if signal:
            try:
                os.kill(pid, signal)
            except ProcessLookupError:
                return
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if not os.path.exists(f"/proc/{pid}") or process_state(pid) == "Z":
                return
            time.sleep(0.05)


def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def bus_name_owned(name):
    result = command("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                     f"string:{name}")
    return "boolean true" in result.stdout


class Fcitx5(InputMethod):
    name = "fcitx5"
    qt_module = "fcitx"
    candidate_class = "fcitx"
    needs = ["fcitx5", "fcitx5-remote", "/usr/share/fcitx5/inputmethod/pinyin.conf",
             QT_INPUT_CONTEXTS + "/libfcitx5platforminputcontextplugin.so"]

    def start(self):
        config = os.path.join(os.environ["XDG_CONFIG_HOME"], "fcitx5")
        os.makedirs(config, exist_ok=True)
        # US keyboard first, pinyin second (so it is what switching on gives). One input state
        # for every window: pinyin, once switched on, is on for the drill's window too.
        with open(os.path.join(config, "profile"), "w") as f:
            f.write("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
                    "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                    "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
                    "[GroupOrder]\n0=Default\n")
        with open(os.path.join(config, "config"), "w") as f:
            f.write("[Behavior]\nShareInputState=All\n")
        self.daemon = self.spawn(
            ["fcitx5", "-D", "--disable=wayland,waylandim,kimpanel,notificationitem,"
             "notifications,clipboard,ibusfrontend,fcitx4frontend,xim"], "fcitx5.log")
        # Asked on the bus rather than with fcitx5-remote, which would have the bus start a
        # second fcitx5.
        wait_for("fcitx5 on the session bus", lambda: (
            self.daemon.poll() is None and bus_name_owned("org.fcitx.Fcitx5"),
            f"status {self.daemon.poll()}"), timeout=30)
        log("fcitx5 is up")

    def program_environment(self):
        return {"QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx"}

    def switch_on(self):
        result = command("fcitx5-remote", "-o")
        if result.returncode != 0:
            raise Failure(f"fcitx5-remote -o failed: {result.stderr.strip()}")

    def switch_off(self):
        command("fcitx5-remote", "-c")

    def state(self):
        return f"fcitx5-remote: {command('fcitx5-remote').stdout.strip()} " \
               f"({command('fcitx5-remote', '-n').stdout.strip()})"


class IBus(InputMethod):
    name = "IBus"
    qt_module = "ibus"
    candidate_class = "ibus-ui-gtk3"
    needs = ["ibus-daemon", "ibus", "/usr/libexec/ibus-engine-libpinyin",
             "/usr/libexec/ibus-ui-gtk3", "/usr/libexec/ibus-memconf",
             QT_INPUT_CONTEXTS + "/libibusplatforminputcontextplugin.so"]

    def start(self):
        os.environ["GSETTINGS_BACKEND"] = "memory"  # its settings live only as long as it does
        self.daemon = self.spawn(
            ["ibus-daemon", "--xim=false", "--panel=/usr/libexec/ibus-ui-gtk3",
             "--config=/usr/libexec/ibus-memconf", "--emoji-extension=disable", "--cache=none"],
            "ibus.log")

        def address():
            if self.daemon.poll() is not None:
                return False, f"ibus-daemon ended with status {self.daemon.poll()}"
            found = command("ibus", "address").stdout.strip()
            return found.startswith("unix:"), found
        wait_for("ibus-daemon's address", address, timeout=30)
        log("ibus-daemon is up")

    def switch_on(self):
        # Sets the engine of the focused input context, and IBus's global engine.
        command("ibus", "engine", "libpinyin")
        wait_for("IBus's engine to be libpinyin", lambda: (
            command("ibus", "engine").stdout.strip() == "libpinyin",
            command("ibus", "engine").stdout.strip()), timeout=10)

    def switch_off(self):
        command("ibus", "engine", "xkb:us::eng")

    def state(self):
        return f"ibus engine: {command('ibus', 'engine').stdout.strip()}"

    def stop(self):
        command("ibus", "exit")
        super().stop()


def input_method_period(window, im):
    screen = window.screen
    period = 15

    # The input box keeps the input method: switched on there, pinyin composes in it.
    window.choose_custom_with_mouse()
    screen.click(window.start)
    _, field = window.input_box()
    screen.click(field)
    im.switch_on()
    log(f"switched pinyin on in the input box; {im.state()}")
    xdotool("type", "--delay", 80, "ni")
    wait_for(f"{im.name}'s candidate window over the input box", im.candidates_showing,
             timeout=10)
    xdotool("key", "space")
    composed = wait_for("a Chinese character composed in the input box", lambda: (
        len(screen.text_of(field)) == 1 and "\u4e00" <= screen.text_of(field) <= "\u9fff",
        screen.text_of(field)), timeout=10)
    log(f"pinyin composed {composed!r} in the input box")
    xdotool("key", "BackSpace")
    wait_for("the input box to be empty", lambda: screen.text_of(field) == "", timeout=10)
    # The seconds in full-width digits, typed while pinyin is on, are read as the number.
    wide = "".join(chr(ord(digit) - ord("0") + ord("０")) for digit in str(period))
    # xdotool types a character missing from the keyboard by mapping it to a spare key just
    # before pressing that key; on a busy machine the program can take the press before the new
    # mapping, and the character is lost. That is the typing tool, not the box: type again.
    for attempt in range(1, 4):
        xdotool("type", "--delay", 80, wide)
        try:
            wait_for(f"the full-width seconds {wide!r} in the input box",
                     lambda: (screen.text_of(field) == wide, screen.text_of(field)), timeout=10)
            break
        except Failure:
            if attempt == 3:
                raise
            log(f"typed {wide!r}, the box shows {screen.text_of(field)!r}; typing it again")
            xdotool("key", "ctrl+a", "BackSpace")
            wait_for("the input box to be empty", lambda: screen.text_of(field) == "",
                     timeout=10)
    xdotool("key", "Return")
    window.expect_period_running(period)
    window.focus()
    window.expect_focus(window.keys, "the key field")
    log(f"period runs with the input method on; {im.state()}")

    def no_candidates(what):
        if im.candidates_showing():
            raise Failure(f"{im.name}'s candidate window is showing after {what}")

    def judged(keys, what, correct=0, wrong=0):
        window.press(keys, what, correct=correct, wrong=wrong)
        no_candidates(what)

    def shown_letter(what="the letter on show"):
        letter = window.eye.look()
        judged(letter, f"{what} ({letter})", correct=1)

    shown_letter()
    letter, other = window.wrong_letter()
    judged(other, f"a wrong letter while {letter} is on show", wrong=1)
    if window.eye.look() != letter:
        raise Failure(f"a wrong key changed the letter on show from {letter}")
    judged("Escape", "Esc", wrong=2)
    judged("space", "Space", wrong=1)
    shown_letter()

    # The focus away from the window and back.
    root = command("xdotool", "search", "--maxdepth", "0", "--name", "").stdout.split()
    xdotool("windowfocus", "--sync", root[0] if root else "0")
    window.focus()
    window.expect_focus(window.keys, "the key field after the focus came back")
    shown_letter("after the focus came back")

    # Pinyin switched off and on again while the period runs.
    im.switch_off()
    im.switch_on()
    log(f"switched pinyin on again during the period; {im.state()}")
    shown_letter("after switching on again")
    letter, other = window.wrong_letter()
    judged(other, "a wrong letter", wrong=1)
    judged("Escape", "Esc", wrong=2)
    window.expect_time_left("every key was pressed")

    window.finish_period(period)
    window.end_program()


# ---------------------------------------------------------------------------------------------

SCENARIOS = {"keyboard": None, "feedback": None, "fcitx5": Fcitx5, "ibus": IBus}


def run(scenario, program, picture_folder, workdir):
    drill = play.Drill(program, picture_folder, workdir)
    im = None
    try:
        drill.start_accessibility_bus()
        import pyatspi
        screen = play.Screen(pyatspi)
        if SCENARIOS[scenario]:
            im = SCENARIOS[scenario](workdir)
            im.start()
            os.environ.update(im.program_environment())
        drill.start_program()
        window = Window(drill, screen)
        if im:
            input_method_period(window, im)
        else:
            {"keyboard": keyboard, "feedback": feedback}[scenario](window)
    except Exception:
        for name in ("program.log", "fcitx5.log", "ibus.log"):
            path = os.path.join(workdir, name)
            if os.path.exists(path) and os.path.getsize(path):
                with open(path, errors="replace") as f:
                    print(f"--- {name} ---\n{f.read()[-4000:]}--- end ---", flush=True)
        raise
    finally:
        drill.stop()
        if im:
            im.stop()


def missing(scenario):
    """The programs and files the scenario needs that are not installed."""
    needs = ["dbus-send"] + (SCENARIOS[scenario].needs if SCENARIOS[scenario] else [])
    multiarch = command("dpkg-architecture", "-qDEB_HOST_MULTIARCH").stdout.strip()
    needs = [need.format(multiarch or "x86_64-linux-gnu") for need in needs]
    return [need for need in needs
            if not (os.path.exists(need) if need.startswith("/") else shutil.which(need))]


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    program, picture_folder = map(os.path.abspath, sys.argv[1:3])
    scenario = sys.argv[3]
    if missing(scenario):
        print(f"keys.py: missing {' '.join(missing(scenario))} (tools/setup.sh installs them)",
              file=sys.stderr)
        return 1
    for name in ("QT_IM_MODULE", "XMODIFIERS", "GTK_IM_MODULE"):
        os.environ.pop(name, None)  # only the scenario's own input method, if any
    return play.run_script(lambda workdir: run(scenario, program, picture_folder, workdir))


if __name__ == "__main__":
    sys.exit(main())
