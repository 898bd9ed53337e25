#!/usr/bin/python3
"""The Windows build, under Wine, plays a short period the way the Linux build does.

The Linux drill plays first, read through the accessibility bus as in the other scenarios; at
each count its counters, and at the end its results frame, are kept as pictures. Then the
Windows drill (wq-drill.exe under Wine, on the same X server, with no accessibility bus to read)
plays the same keys: right keys, wrong keys and Esc. Its letter is read by the same eye, the
flash after each key by the feedback eye, and its counters, the summary box and its results
frame are read from screenshots, each compared with the Linux window's at 1x.

Usage (through run.sh): wine_play.py WQ-DRILL.EXE PICTURE_FOLDER LINUX-WQ-DRILL LINUX-PICTURES
(a Linux wq-drill as the first program checks the scenario itself)
"""

import os
import sys

import wqe2e
from wqe2e import DESIGNED_CLIENT, PICTURE_BOX, Failure, log, run, wait_for
from wqe2e.drill import FEEDBACK_BOX
from wqe2e.eye import GRID, FeedbackEye, LetterEye, coarse

PERIOD_SECONDS = 20
# The designed places (twips / 15) of the controls read from screenshots.
LABEL1 = (784, 488, 153, 41)  # 正確 :  n
LABEL2 = (776, 544, 153, 41)  # 錯誤 :  n
LABEL3 = (776, 608, 242, 49)  # 時間尚餘 : n 秒, to the window's right edge
# The 成績 frame's four lines, inside its border: the frame itself is the style's (Fusion on Linux,
# the Vista style on Windows, which draws the title on the border).
RESULTS = (64, 624, 617, 73)
KEYS = ["right", "right", "right", "wrong", "wrong", "Escape"]


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


class Reader:
    """Reads a part of a window by the Linux window's pictures of the same part."""

    def __init__(self, display, window, box):
        self.display, self.window, self.box = display, window, box

    def shot(self):
        return coarse(self.display.grab(self.window, self.box), self.box[2:])

    def reads(self, pictures, expected):
        """A probe for wait_for: whether the part matches the picture named `expected` clearly
        (its distance a third of the next one's or less), and what it matches."""
        def probe():
            seen = self.shot()
            ranked = sorted((distance(seen, picture), name) for name, picture in pictures.items())
            (best, name), (second, _) = ranked[0], ranked[1]
            return best * 3 <= second and name == expected, ranked[:2]
        return probe


def start_custom_period(display, handle, seconds):
    """自訂… and 開始, which asks for the seconds, in a window read from the screen alone; returns
    once the countdown runs, with the focus back in the window. On the keyboard, as the Linux
    scenarios do where there is no pointer: from 開始, which has the focus at start-up, two Tabs to
    the list, End for its last item, back to 開始 and Space. The keys reach the window one after
    the other; a click that opens the list's pop-up would have raced the keys meant for it."""
    label3 = Reader(display, handle, LABEL3)
    blank_time = label3.shot()
    display.focus(handle)
    display.keys("Tab", "Tab", "End", "shift+Tab", "shift+Tab", "space")
    dialog = wait_for("the input box", lambda: [w for w in display.windows(".")
                                                if w != handle and display.place(w)[2] > 100],
                      timeout=20)[0]
    display.focus(dialog)
    display.type(str(seconds))
    display.keys("Return")
    wait_for("the countdown to start",
             lambda: distance(label3.shot(), blank_time) > len(blank_time) * 2, timeout=20)
    display.focus(handle)
    log(f"a period of {seconds} s runs")


def linux_reference(desk, program, pictures):
    """Plays the keys in the Linux drill; returns its pictures of each counter at each count and
    of the results frame before and after the period."""
    window = desk.open_drill(program, pictures)
    display, handle = desk.display, window.handle
    if display.place(handle)[2:] != DESIGNED_CLIENT:
        raise Failure(f"the Linux window is {display.place(handle)[2:]}, not at 1x")
    shots = {"label1": {}, "label2": {}, "results": {}}

    def keep(counts):
        shots["label1"][counts[0]] = Reader(display, handle, LABEL1).shot()
        shots["label2"][counts[1]] = Reader(display, handle, LABEL2).shot()

    shots["results"]["empty"] = Reader(display, handle, RESULTS).shot()
    window.start_custom_period(PERIOD_SECONDS)
    keep((0, 0))
    for key in KEYS:
        if key == "right":
            window.press_shown_letter()
        elif key == "wrong":
            window.press_wrong_letter()
        else:
            window.press(key, key, wrong=2)
        keep((window.correct, window.wrong))
    window.finish_period(PERIOD_SECONDS)
    shots["results"]["full"] = Reader(display, handle, RESULTS).shot()
    window.leave_program()
    return shots, (window.correct, window.wrong)


def wine_environment():
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=",
               WINEARCH="win64")
    # The Windows tests' prefix (tests/windows/wine.sh), not one in the session's fresh home.
    if os.environ.get("WQ_WINEPREFIX"):
        env["WINEPREFIX"] = os.environ["WQ_WINEPREFIX"]
    return env


def wine_window(desk, program):
    session, display = desk.session, desk.display
    if program.endswith(".exe"):
        wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
        session.program = session.spawn("wine", [wine, program], env=wine_environment())
        log(f"started {program} under Wine (pid {session.program.pid})")
    else:
        # A Linux build in its place checks this scenario itself: it must read as the first.
        session.program = session.spawn("second", [program], env=dict(os.environ,
                                                                      QT_QPA_PLATFORM="xcb"))
        log(f"started {program} in place of the Windows drill (pid {session.program.pid})")

    def window():
        if session.program.poll() is not None:
            raise Failure(f"wq-drill.exe ended at start-up with {session.program.returncode}")
        for handle in display.windows("^WQ "):
            if display.place(handle)[2:] == DESIGNED_CLIENT:
                return handle
        return None
    handle = wait_for("the Windows drill's window at 1x", window, timeout=60)
    log(f"the Windows drill's window is up (X11 window {handle})")
    return handle


def play_wine(desk, program, pictures, shots, tally):
    display = desk.display
    handle = wine_window(desk, program)
    x, y, _, _ = display.place(handle)
    eye = LetterEye(display, handle, PICTURE_BOX, pictures)
    flash = FeedbackEye(display, handle, FEEDBACK_BOX, pictures)
    label1, label2 = Reader(display, handle, LABEL1), Reader(display, handle, LABEL2)
    results = Reader(display, handle, RESULTS)
    wait_for("the empty results frame", results.reads(shots["results"], "empty"), timeout=30)

    start_custom_period(display, handle, PERIOD_SECONDS)
    counts = [0, 0]

    def expect(what, flashed):
        # The flash first: it shows for a second only.
        if flashed:
            wait_for(f"{what}: the {flashed} picture", lambda: (flash.look() == flashed, None),
                     timeout=10)
        for reader, name, value in ((label1, "label1", counts[0]), (label2, "label2", counts[1])):
            wait_for(f"{what}: {name} to read {value} as the Linux window does",
                     reader.reads(shots[name], value), timeout=10)
        log(f"{what}: 正確 {counts[0]}, 錯誤 {counts[1]}" + (f", {flashed}" if flashed else ""))

    expect("at the start", None)
    letters = wqe2e.LETTERS
    for key in KEYS:
        letter = wait_for("a letter on show", lambda: _look(eye), timeout=10)
        if key == "right":
            display.keys(letter)
            counts[0] += 1
            expect(f"the letter on show ({letter})", "correct")
        elif key == "wrong":
            other = letters[(letters.index(letter) + 1) % len(letters)]
            display.keys(other)
            counts[1] += 1
            expect(f"{other} while {letter} is on show", "incorrect")
        else:
            display.keys(key)
            counts[1] += 2
            expect("Esc", None)
    if tuple(counts) != tally:
        raise Failure(f"the Windows tally {counts} is not the Linux one {tally}")

    # The summary box: a window of its own once the time is up, closed with Enter.
    box = wait_for("the summary box", lambda: [w for w in display.windows(".")
                                               if w != handle and display.place(w)[2] > 100],
                   timeout=PERIOD_SECONDS + 30)[0]
    log(f"the summary box is up ({display.place(box)[2]} x {display.place(box)[3]})")
    display.focus(box)
    display.keys("Return")
    wait_for("the results frame", results.reads(shots["results"], "full"), timeout=20)
    log("the results frame reads as the Linux window's")
    run("xdotool", "windowclose", handle, check=False)


def _look(eye):
    try:
        return eye.look()
    except Failure as failure:
        return False, str(failure)


def play(desk):
    program, pictures = desk.program, desk.picture_folder
    linux_program, linux_pictures = map(os.path.abspath, desk.args[:2])
    shots, tally = linux_reference(desk, linux_program, linux_pictures)
    log(f"the Linux drill's pictures are kept (tally {tally}; grid {GRID[0]} x {GRID[1]})")
    try:
        play_wine(desk, program, pictures, shots, tally)
    finally:
        # Wine's server outlives its programs for a while: ended here, with them.
        server = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")
        run(server, "-k", check=False, env=wine_environment())
        run(server, "-w", check=False, env=wine_environment())


if __name__ == "__main__":
    sys.exit(wqe2e.scenario(play, __doc__))
