#!/usr/bin/python3
"""A learner's deck with two broken feedback pictures: the window opens, then one message names
them both, and the drill plays on with a word in place of each picture.

The program folder is a copy whose correct.bmp is missing and whose incorrect.bmp is a PNG with a
sound header and damaged pixels: the first is found by the start-up check of the files' headers,
the second only when it is decoded, once the window is on the screen. Checked from outside: one
warning box, 圖片檔有問題, with the program's icon, naming both files once and no other; Return
closes it; a short period then counts a correct and a wrong key and ends in its summary, and no
second box has come.

Usage (through run.sh): startup_message.py PROGRAM PICTURE_FOLDER
"""

import os
import sys

import wqe2e
from wqe2e import Failure, log, output, run, wait_for

TITLE = "圖片檔有問題"
PERIOD_SECONDS = 6


def broken_png():
    """A PNG whose header reads well but whose compressed pixels fail their checksum."""
    png = bytearray(run("convert", "-size", "120x90", "xc:#2080c0", "png:-").stdout)
    start = png.index(b"IDAT") + 4
    for i in range(start, start + 6):
        png[i] ^= 0x5A
    return bytes(png)


def broken_deck(desk):
    program, pic = desk.copy_program()
    os.remove(os.path.join(pic, "correct.bmp"))
    with open(os.path.join(pic, "incorrect.bmp"), "wb") as f:
        f.write(broken_png())
    return program, pic


def one_message(desk):
    program, pic = broken_deck(desk)
    window = desk.open_drill(program, pic)
    a11y = desk.a11y

    box = wait_for("the start-up message", lambda: a11y.windows("alert"), timeout=20)[0]
    text = "\n".join(a11y.labels(box)).replace("\r\n", "\n")
    log(f"the start-up message reads {text!r}")
    if a11y.name(box) != TITLE:
        raise Failure(f"the message's title is {a11y.name(box)!r}, not {TITLE!r}")
    for name in sorted(os.listdir(pic)):
        named = text.count(os.path.join(pic, name) + "：")
        if named != (1 if name in ("correct.bmp", "incorrect.bmp") else 0):
            raise Failure(f"the message names {name} {named} times")
    if text.count(os.path.join(pic, "correct.bmp") + "：") != 1:
        raise Failure("the message does not name the missing correct.bmp")

    message = wait_for("the message's window", lambda: desk.display.windows(f"^{TITLE}$"),
                       timeout=10)[0]
    if "Icon (48 x 48)" not in output("xprop", "-id", message, "_NET_WM_ICON"):
        raise Failure("the start-up message's window has no icon: it was set too late")
    desk.display.focus(message)
    desk.display.keys("Return")
    wait_for("the message to close", lambda: not a11y.windows("alert"), timeout=10)
    window.expect_no_box()
    log("one message, closed with Return")

    # The drill goes on: the feedback boxes show words instead of the pictures. A second warning
    # (one once came 1.4 s after the first) would be open at the summary or after it.
    window.start_custom_period(PERIOD_SECONDS)
    window.press_shown_letter()
    window.press_wrong_letter()
    window.finish_period(PERIOD_SECONDS)
    window.expect_no_box()
    log("no second message through the period")
    window.leave_program()


if __name__ == "__main__":
    sys.exit(wqe2e.scenario(one_message, __doc__))
