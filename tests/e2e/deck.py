#!/usr/bin/python3
"""A learner's own deck, from shape file to screen.

It does what the README tells a learner to do: writes a shape file (made-up shapes), copies the
program folder, runs wq-drill-deck (with no display) into the copy's pic/ folder, and starts the
copied drill from there. Then it plays: for each picture the drill shows, it finds the letter
whose made picture matches a screenshot of the picture box, presses that letter, and checks that
the drill counts it correct. A picture from the sample deck, or none, matches nothing.

Usage (through run.sh): deck.py PROGRAM PICTURE_FOLDER DECK_PROGRAM
"""

import os
import subprocess
import sys

import wqe2e
from wqe2e import LETTERS, Failure, log, wait_for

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


def make_deck(desk):
    """The learner's path: a copy of the program folder, a shape file, the command into pic/."""
    workdir = desk.session.workdir
    program, pic = desk.copy_program()
    shapes = os.path.join(workdir, "shapes.txt")
    with open(shapes, "w", encoding="utf-8") as f:
        f.write(SHAPE_FILE)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    result = subprocess.run([os.path.abspath(desk.args[0]), shapes, pic],
                            env=env, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise Failure(f"wq-drill-deck ended with status {result.returncode}: "
                      f"{result.stderr.strip()}")
    log(result.stdout.strip())
    for letter in LETTERS:
        with open(os.path.join(pic, f"{letter}.bmp"), "rb") as made, \
                open(os.path.join(desk.picture_folder, f"{letter}.bmp"), "rb") as sample:
            if made.read() == sample.read():
                raise Failure(f"{letter}.bmp is still the sample deck's picture")
    return program, pic


def own_deck(desk):
    if len(desk.args) != 1:
        raise Failure("usage: deck.py PROGRAM PICTURE_FOLDER DECK_PROGRAM")
    program, pictures = make_deck(desk)
    window = desk.open_drill(program, pictures)
    window.expect_no_box()  # a picture missing would be named in a box

    # With no length chosen, a period lasts one minute.
    window.click_start()
    wait_for("開始 to be disabled", lambda: not desk.a11y.enabled(window.start), timeout=10)
    window.focus()
    seen = [window.press_shown_letter("the made picture") for _ in range(KEYS_TO_PRESS)]
    if window.wrong:
        raise Failure(f"{window.wrong} keys counted wrong")
    log(f"letters recognised on screen: {' '.join(seen)}")
    window.leave_program()


if __name__ == "__main__":
    sys.exit(wqe2e.scenario(own_deck, __doc__))
