#!/usr/bin/python3
"""A learner plays one short practice period, from 自訂… to the results, and leaves.

The shown letter is read from the screen; correct and wrong keys, Shift alone and with a
letter, Esc, F12 and its box, the time counting down, the summary message and the results are
checked against the keys pressed. With the mouse on X11; with the keyboard alone on Wayland.

Usage (through run.sh): play.py PROGRAM PICTURE_FOLDER
"""

import sys

import wqe2e
from wqe2e import PICTURE_BOX, Failure, log, seconds_in, wait_for

PERIOD_SECONDS = 15
INFORMATION_TEXT = "Program Last Modified at 2006/4/4 14:10 by Quorvel"


def play(desk):
    window = desk.open_drill()
    window.expect_no_box()
    window.check_names()
    if window.box_of(window.picture) != PICTURE_BOX:
        raise Failure(f"Image3 is at {window.box_of(window.picture)}, expected {PICTURE_BOX}")

    window.start_custom_period(PERIOD_SECONDS)
    time_left = window.time_left()
    for _ in range(3):
        window.press_shown_letter()
    window.press_wrong_letter()
    window.press("z", "z, which is never drawn", wrong=1)
    window.press("7", "a digit", wrong=1)
    window.press("Shift_L", "Shift on its own", wrong=1)
    # Shift held for an upper-case letter is part of that key, not a key of its own.
    letter = window.eye.look()
    window.press(f"shift+{letter}", f"upper-case {letter.upper()} with Shift", correct=1)
    window.press("Escape", "Esc", wrong=2)
    window.press("Tab", "Tab", wrong=1)

    later = window.time_left()
    if not later.endswith(" 秒") or not seconds_in(later) < seconds_in(time_left):
        raise Failure(f"the time left reads {time_left!r} then {later!r}")
    log(f"time left: {time_left!r} then {later!r}")

    # F12 shows the information box; the key counts one wrong once the box is closed.
    a11y = desk.a11y
    desk.display.keys("F12")
    box = wait_for("the information box", lambda: a11y.windows("alert"), timeout=10)[0]
    if INFORMATION_TEXT not in a11y.labels(box) or a11y.name(box) != "Information":
        raise Failure(f"the information box {a11y.name(box)!r} says {a11y.labels(box)}")
    window.expect_counts("while the information box is open")
    if desk.display.has_pointer:
        window.click(a11y.find(box, "push button", "確定"))
    else:
        desk.display.keys("Return")
    wait_for("the information box to close", lambda: not a11y.windows("alert"), timeout=10)
    window.wrong += 1
    window.expect_counts("after the information box closed (F12)")
    log(f"F12 -> 正確 {window.correct}, 錯誤 {window.wrong}")

    window.focus()
    for _ in range(3):
        window.press_shown_letter()
    window.expect_time_left("every key was pressed")

    # 7 correct and 8 wrong in 150 tenths: 70 / 150 = 0.4666... shows as 0.467.
    if (window.correct, window.wrong) != (7, 8):
        raise Failure(f"this script's tally is {window.correct} and {window.wrong}, not 7 and 8")
    window.expect_summary(PERIOD_SECONDS, "0.467")
    if sorted(window.results()) != sorted(["正確字數：", "錯誤字數：", "平均速度：", "使用時間："]):
        raise Failure(f"the results changed before the summary was closed: {window.results()}")
    window.close_summary()
    window.expect_results(PERIOD_SECONDS, "0.467")
    window.leave_program()


if __name__ == "__main__":
    sys.exit(wqe2e.scenario(play, __doc__))
