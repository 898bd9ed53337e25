#!/usr/bin/python3
"""Whether the drill's window (an X11 window id, at the designed size) shows the deck's letter
pictures: a short custom period is started from the screen alone and the picture box read by the
eye of the X11 tests, on a window Wine opened.

Usage: shows_deck.py WINDOW PICTURE_FOLDER"""

import sys

from wqe2e import PICTURE_BOX, Failure, wait_for
from wqe2e.display import X11
from wqe2e.eye import LetterEye
from wine_play import start_custom_period


class WineWindow(X11):
    """The X server is the test's own; only its eyes are used."""

    def __init__(self):  # pylint: disable=super-init-not-called
        self.framed = False


def look(eye):
    try:
        return eye.look()
    except Failure as failure:
        return False, str(failure)


def main(window, folder):
    display = WineWindow()
    eye = LetterEye(display, window, PICTURE_BOX, folder)
    try:
        start_custom_period(display, window, 30)
        letter = wait_for("a deck picture in the picture box", lambda: look(eye), timeout=30)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print(f"the picture box shows {letter}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]) if len(sys.argv) == 3 else __doc__)
