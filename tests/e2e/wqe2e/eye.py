"""Looking at the window: which letter's picture the picture box shows, and which feedback
picture the feedback box shows, from screenshots compared with the deck's own files."""

import os
import subprocess
import time

from .core import Failure, run

LETTERS = "abcdefghijklmnopqrstuvwy"  # the 24 letters the drill draws; x and z never come up
GRID = (48, 53)  # a stretched picture and the deck are compared as this many averaged blocks


def raw_rgb(args):
    return run("convert", *args, "-depth", "8", "rgb:-", what=f"convert {' '.join(args)}").stdout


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


def coarse(rgb, size):
    w, h = size
    result = subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-",
                             "-scale", f"{GRID[0]}x{GRID[1]}!", "-depth", "8", "rgb:-"],
                            input=rgb, capture_output=True, timeout=30)
    if result.returncode != 0:
        raise Failure(f"convert of a screenshot failed: {result.stderr.decode().strip()}")
    return result.stdout


class LetterEye:
    """Tells which letter's picture the box shows. Drawn at its own size the picture matches
    its file all but exactly, bit for bit. Stretched to a box of another size, the screenshot
    and every deck picture stretched to the box are both averaged down to one coarse grid and
    compared there, so that the two stretchings' small differences along edges do not count
    and the highlighted key does."""

    def __init__(self, display, window, box, picture_folder):
        self.display, self.window, self.box = display, window, box
        _, _, w, h = box
        files = {letter: os.path.join(picture_folder, f"{letter}.bmp") for letter in LETTERS}
        size = run("identify", "-format", "%w %h", files["a"], text=True).stdout.split()
        self.exact = tuple(map(int, size)) == (w, h)
        self.deck = {}
        for letter, path in files.items():
            if self.exact:
                data = raw_rgb([path])
                if len(data) != w * h * 3:
                    raise Failure(f"{letter}.bmp is not {w} x {h}: cannot be compared")
                self.deck[letter] = int.from_bytes(data, "big")
            else:
                self.deck[letter] = raw_rgb([path, "-resize", f"{w}x{h}!", "-scale",
                                             f"{GRID[0]}x{GRID[1]}!"])

    def screenshot(self):
        shot = self.display.grab(self.window, self.box)
        return shot if self.exact else coarse(shot, self.box[2:])

    def look(self, timeout=10.0):
        """The letter on show, once the box clearly shows one: a window uncovered a moment ago
        (the input box just closed) may not be drawn again yet on a busy machine."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                return self.look_once()
            except Failure:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)

    def look_once(self):
        seen = still(self.screenshot)
        if self.exact:
            number = int.from_bytes(seen, "big")
            distances = sorted((bin(number ^ picture).count("1"), letter)
                               for letter, picture in self.deck.items())
            (best, letter), (second, _) = distances[0], distances[1]
            clear = best * 20 <= second and best <= len(seen) * 8 // 100
        else:
            distances = sorted((sum(abs(a - b) for a, b in zip(seen, picture)), letter)
                               for letter, picture in self.deck.items())
            (best, letter), (second, _) = distances[0], distances[1]
            clear = best * 3 <= second
        if not clear:
            raise Failure(f"the picture box matches no deck picture clearly: {distances[:3]}")
        return letter


class FeedbackEye:
    """Which feedback picture the feedback box shows: 'correct', 'incorrect' or None."""

    def __init__(self, display, window, box, picture_folder):
        self.display, self.window, self.box = display, window, box
        _, _, w, h = box
        self.size = w * h * 3
        self.pictures = {}
        for name in ("correct", "incorrect"):
            data = raw_rgb([os.path.join(picture_folder, f"{name}.bmp")])
            if len(data) != self.size:
                raise Failure(f"{name}.bmp is not {w} x {h}: cannot be compared with the box")
            self.pictures[name] = int.from_bytes(data, "big")

    def look(self):
        seen = int.from_bytes(self.display.grab(self.window, self.box), "big")
        distance, name = min((bin(seen ^ picture).count("1"), name)
                             for name, picture in self.pictures.items())
        return name if distance <= self.size * 8 // 100 else None
