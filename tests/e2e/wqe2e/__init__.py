"""The end-to-end harness: the built drill played from outside, the way a learner meets it.

A scenario (tests/e2e/*.py, run by tests/e2e/run.sh) gets a Desk: a private display (X11 or
Wayland, as run.sh chose), a private accessibility bus, and the drill started on them. From then
on it only does what a person at the screen could: press keys (and on X11 click the mouse),
look at the letter picture (screenshots compared with the deck's pictures) and read what the
window says through the accessibility tree, the way a screen reader does.

  core            failures, the log, waiting, running a tool
  display         the screen: Xvfb (monitors, openbox, a panel) or headless sway; keys,
                  clicks, screenshots, windows' places
  accessibility   the accessibility bus and reading the window's controls
  eye             which letter or feedback picture is on show
  session         the work folder, every process started, its log, stopping them
  drill           the window, its controls, a key and its count, a period from 自訂… to results
  inputmethods    fcitx5 and IBus with pinyin
"""

import os
import shutil
import sys

from .accessibility import start_bus
from .core import Failure, log, output, run, wait_for
from .desktops import DESKTOPS
from .display import X11, Sway, inside, parse_size
from .drill import DESIGNED_CLIENT, PICTURE_BOX, Window, seconds_in
from .eye import LETTERS
from .inputmethods import INPUT_METHODS
from .session import run_session

__all__ = ["DESIGNED_CLIENT", "Desk", "Failure", "LETTERS", "PICTURE_BOX", "Window", "inside",
           "log", "output", "run", "scenario", "seconds_in", "wait_for"]


class Desk:
    """A learner's desk: the display and accessibility bus of one session, and the program and
    picture folder to play. `args` are the scenario's own arguments."""

    def __init__(self, session, program, picture_folder, args):
        self.session = session
        self.program = program
        self.picture_folder = picture_folder
        self.args = args
        self.input_method = None
        screens = [parse_size(s) for s in os.environ.get("WQ_E2E_SCREENS", "1280x1024").split(",")]
        kind = os.environ.get("WQ_E2E_DISPLAY", "x11")
        if kind == "wayland":
            self.display = Sway(session, screens, int(os.environ.get("WQ_E2E_PANEL") or 0))
        elif kind in DESKTOPS:
            self.display = DESKTOPS[kind](session, screens)
        else:
            self.display = X11(session, screens, os.environ.get("WQ_E2E_WINDOW_MANAGER") or None,
                               int(os.environ.get("WQ_E2E_PANEL") or 0))
        self.a11y = start_bus(session)

    @property
    def wayland(self):
        return self.display.qt_platform == "wayland"

    def start_input_method(self, name):
        im = INPUT_METHODS[name](self.session, self.display)
        if im.missing():
            raise Failure(f"missing {' '.join(im.missing())} (tools/setup.sh installs them)")
        im.start()
        self.input_method = im
        return im

    def open_drill(self, program=None, picture_folder=None, env=None):
        """Starts the drill (with `env` added to its environment) and waits for its window;
        returns the Window."""
        start_on = os.environ.get("WQ_E2E_START_ON")
        if start_on:
            self.display.aim_at(int(start_on))
        env = dict(self.input_method.program_env if self.input_method else {}, **(env or {}))
        self.session.start_program(program or self.program, self.display.qt_platform, env)
        return Window(self.session, self.display, self.a11y,
                      picture_folder or self.picture_folder)

    def copy_program(self):
        """A copy of the program folder in the work folder, as a learner makes one (cp -r): the
        program, pic/ and, where the build made them, the font subsets in fonts/. Returns the
        copy's program and picture folder."""
        app = os.path.join(self.session.workdir, "app")
        os.mkdir(app)
        program = os.path.join(app, os.path.basename(self.program))
        shutil.copy2(self.program, program)
        fonts = os.path.join(os.path.dirname(self.program), "fonts")
        if os.path.isdir(fonts):
            shutil.copytree(fonts, os.path.join(app, "fonts"))
        shutil.copytree(self.picture_folder, os.path.join(app, "pic"))
        return program, os.path.join(app, "pic")

    def screenshot(self, name):
        """With WQ_E2E_SHOTS set to a folder, leaves a screenshot of the whole screen there."""
        folder = os.environ.get("WQ_E2E_SHOTS")
        if folder:
            path = os.path.join(folder, name)
            self.display.save_screenshot(path)
            log(f"screenshot: {path}")


def scenario(body, usage):
    """Runs body(desk) as the scenario's main: reads PROGRAM PICTURE_FOLDER [ARGS...] from the
    command line, and returns the exit status (0 PASS, 1 FAIL, 2 usage)."""
    if len(sys.argv) < 3:
        print(usage, file=sys.stderr)
        return 2
    program, picture_folder = map(os.path.abspath, sys.argv[1:3])
    for name in ("QT_IM_MODULE", "XMODIFIERS", "GTK_IM_MODULE"):
        os.environ.pop(name, None)  # only the scenario's own input method, if any

    def play(session):
        desk = Desk(session, program, picture_folder, sys.argv[3:])
        try:
            body(desk)
        finally:
            if desk.input_method and hasattr(desk.input_method, "stop"):
                desk.input_method.stop()
    return run_session(play)
