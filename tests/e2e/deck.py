#!/usr/bin/python3
"""A learner's own deck, from shape file to screen.

Run by deck.sh inside a private X server and a private D-Bus session. It does what the README
tells a learner to do: writes a shape file (made-up shapes), copies the program folder, runs
wq-drill-deck into the copy's pic/ folder, and starts the copied drill from there. Then, like
play.py, it only looks and presses keys: for each picture the drill shows, it finds the letter
whose made picture matches a screenshot of the picture box, presses that letter, and checks that
the drill counts it correct. A picture from the sample deck, or none, matches nothing.

Usage: deck.py DRILL DECK_PROGRAM PICTURE_FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play  # noqa: E402  (the eye, the accessibility reader and the program runner)
from play import Failure, log, wait_for, xdotool  # noqa: E402

KEYS_TO_PRESS = 8

# Made-up shapes: one to three per letter, with no input method behind them.
SHAPE_FILE = """\
# my own shapes
a 春
b 夏 秋
c 冬
d 東 南 西
e 北
f 甲乙
g 丙
h 丁 天
i 地
j 星
k 川 花
l 鳥
M 風
n 雲 雨
o 雪
p 松
q 梅 竹
r 蘭
s 菊
t 山水
u 石
v 光 影 聲
w 色
y 香
"""


def make_deck(drill, deck_program, sample_folder, workdir):
    """The learner's path: a copy of the program folder, a shape file, the command into pic/."""
    app = os.path.join(workdir, "app")
    os.mkdir(app)
    shutil.copy2(drill, os.path.join(app, "wq-drill"))
    shutil.copytree(sample_folder, os.path.join(app, "pic"))
    shapes = os.path.join(workdir, "shapes.txt")
    with open(shapes, "w", encoding="utf-8") as f:
        f.write(SHAPE_FILE)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    result = subprocess.run([deck_program, shapes, os.path.join(app, "pic")], env=env,
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise Failure(f"wq-drill-deck ended with status {result.returncode}: "
                      f"{result.stderr.strip()}")
    log(result.stdout.strip())
    for letter in play.LETTERS:
        made = os.path.join(app, "pic", f"{letter}.bmp")
        with open(made, "rb") as f, open(os.path.join(sample_folder, f"{letter}.bmp"), "rb") as g:
            if f.read() == g.read():
                raise Failure(f"{letter}.bmp is still the sample deck's picture")
    return os.path.join(app, "wq-drill"), os.path.join(app, "pic")


def play_own_deck(drill, screen):
    window = wait_for("the drill's window in the accessibility tree",
                      lambda: play.main_window(screen), timeout=30)
    xid = wait_for("the drill's X window", lambda: play.visible_windows("^WQ "), timeout=30)[0]
    if screen.windows("alert"):
        texts = [screen.name(o) for w in screen.windows("alert") for o in screen.walk(w)]
        raise Failure(f"a message box is open at start-up (a picture missing?): {texts}")
    log(f"window is up (X window {xid})")
    eye = play.Eye(drill.picture_folder, xid)

    controls = play.Controls(screen, window)
    label1, label2, start = controls.label1, controls.label2, controls.start

    # With no length chosen, a period lasts one minute.
    screen.click(start)
    wait_for("開始 to be disabled", lambda: not screen.enabled(start), timeout=10)
    xdotool("windowfocus", "--sync", xid)

    seen = []
    for correct in range(1, KEYS_TO_PRESS + 1):
        letter = eye.look()
        seen.append(letter)
        xdotool("key", "--clearmodifiers", letter)
        want = (f"正確 :  {correct}", "錯誤 :  0")
        wait_for(f"the drill to count {letter} correct", lambda: (
            (screen.name(label1), screen.name(label2)) == want,
            (screen.name(label1), screen.name(label2))), timeout=10)
        log(f"the drill shows the made picture of {letter}; pressed {letter}: {want[0]}")
    log(f"letters recognised on screen: {' '.join(seen)}")

    play.leave_program(screen, drill, controls.leave)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    drill_program, deck_program, sample_folder = map(os.path.abspath, sys.argv[1:])
    with tempfile.TemporaryDirectory(prefix="wq-e2e-deck-") as workdir:
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        drill = None
        try:
            program, picture_folder = make_deck(drill_program, deck_program, sample_folder,
                                                workdir)
            drill = play.Drill(program, picture_folder, workdir)
            drill.start_accessibility_bus()
            import pyatspi
            screen = play.Screen(pyatspi)
            drill.start_program()
            play_own_deck(drill, screen)
        except Failure as failure:
            if drill is not None and hasattr(drill, "program_log"):
                output = drill.program_output()
                if output.strip():
                    print("--- program output ---\n" + output + "--- end ---", flush=True)
            print(f"FAIL: {failure}", flush=True)
            return 1
        finally:
            if drill is not None:
                drill.stop()
    print(f"PASS in {time.monotonic() - play.START:.1f}s", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
