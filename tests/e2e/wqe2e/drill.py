"""The drill's window as a learner meets it: its controls found through the accessibility tree,
keys pressed and counted, a custom period started, played and finished, the program left.

The window keeps its own tally of the keys pressed and checks the drill's counters, summary
message and results against it, text for text."""

import time

from .core import Failure, log, wait_for
from .eye import LETTERS, FeedbackEye, LetterEye

WINDOW_CAPTION = "WQ 中文輔助字形練習程式"
DESIGNED_CLIENT = (1018, 732)
PICTURE_BOX = (272, 24, 433, 481)  # Image3 at the designed size: x, y, width, height
FEEDBACK_BOX = (728, 192, 153, 121)  # Image1 and Image2 at the designed size
INFORMATION_TEXT = "Program Last Modified at 2006/4/4 14:10 by Quorvel"
NAMED_CONTROLS = [("panel", "成績"), ("combo box", "練習時間"), ("text", "按鍵輸入"),
                  ("image", "字形圖片"), ("image", "正確"), ("image", "錯誤"),
                  ("push button", "開始"), ("push button", "離開")]


def seconds_in(text):
    """The seconds of a 時間尚餘 text, or None."""
    return float(text.split(" : ")[1].split()[0]) if text.startswith("時間尚餘 : ") else None


class Window:
    """The drill's main window once it is up. `handle` is the display's name for it."""

    def __init__(self, session, display, a11y, picture_folder):
        self.session, self.display, self.a11y = session, display, a11y
        self.picture_folder = picture_folder
        self.correct = self.wrong = 0

        def window_or_exit():
            if session.program.poll() is not None:
                raise Failure(f"the program ended at start-up with status "
                              f"{session.program.returncode}")
            return a11y.window("frame", WINDOW_CAPTION)
        self.frame = wait_for("the drill's window in the accessibility tree", window_or_exit,
                              timeout=30)
        self.handle = wait_for(f"the drill's window on {display.name}",
                               lambda: display.windows("^WQ "), timeout=30)[0]
        self.settle()
        # The bridge's units against the display's pixels (they differ at a scale such as 150 %).
        a11y.units = display.place(self.handle)[2] / a11y.extents(self.frame)[2]
        log(f"window is up ({display.name} window {self.handle})")
        status = sorted(a11y.find_all(self.frame, "label", name="---"),
                        key=lambda o: a11y.extents(o)[1])
        if len(status) != 3:
            raise Failure(f"expected three status labels showing ---, found {len(status)}")
        # The counters (correct, wrong, time left) show "---" until a period starts and are
        # told apart by their order from top to bottom.
        self.label1, self.label2, self.label3 = status
        self.results_frame = a11y.find(self.frame, "panel", "成績")
        self.start = a11y.find(self.frame, "push button", "開始")
        self.leave = a11y.find(self.frame, "push button", "離開")
        self.combo = a11y.find(self.frame, "combo box", "練習時間")
        self.keys = a11y.find(self.frame, "text", "按鍵輸入")
        self.picture = a11y.find(self.frame, "image", "字形圖片")
        # The deck is read now, before any period runs and its seconds count.
        self.eye = LetterEye(display, self.handle, self.box_of(self.picture), picture_folder)

    # Places.

    def settle(self, until=None, what="the window to stay in place"):
        """Waits until the window's place and size, on the display and in the accessibility tree,
        have stayed the same for half a second: a window manager may still be placing it, and
        the window may take another size once it knows its screen. With `until`, also until
        until(handle) holds: what the learner waits for, such as the window sized for the output
        it is on (a window mapped once more after that is seen only then)."""
        self.a11y.units = 1.0
        seen = []

        def still():
            # On Wayland a window sized for another output than the one it opened on is mapped
            # once more, and the compositor knows it by a new handle.
            handles = self.display.windows("^WQ ")
            if not handles:
                return False, None
            self.handle = handles[0]
            try:
                place = self.display.place(self.handle)
            except Failure:  # gone between the two questions: mapped once more
                return False, None
            seen.append((self.handle, place, self.a11y.extents(self.frame)))
            if until is not None and not until(self.handle):
                return False, seen[-1]
            return len(seen) >= 6 and len(set(seen[-6:])) == 1, seen[-1]
        wait_for(what, still, timeout=30, interval=0.1)
        eye = getattr(self, "eye", None)
        if eye and (eye.window, eye.box) != (self.handle, self.box_of(self.picture)):
            self.eye = LetterEye(self.display, self.handle, self.box_of(self.picture),
                                 self.picture_folder)

    def box_of(self, obj):
        """An object's place in the window, in the display's pixels. (Qt 6.4 gives a
        window-relative box the window's offset on its width and height too, so the places on
        the desktop are taken and the window's own place taken off.)"""
        x, y, w, h = self.a11y.extents(obj)
        wx, wy, _, _ = self.a11y.extents(self.frame)
        return x - wx, y - wy, w, h

    def scale(self):
        """The factor the window is drawn at, from its client width."""
        return self.display.place(self.handle)[2] / DESIGNED_CLIENT[0]

    def feedback_eye(self):
        return FeedbackEye(self.display, self.handle, FEEDBACK_BOX, self.picture_folder)

    # What the window says.

    def check_names(self):
        """Every control has a name a screen reader can speak; the ones whose caption does not
        say what they are carry the names given to them."""
        a11y = self.a11y
        unnamed = [f"{obj.getRoleName()} at {self.box_of(obj)}"
                   for obj, depth in a11y.walk(self.frame) if depth > 0 and not a11y.name(obj)]
        if unnamed:
            raise Failure(f"controls without an accessible name: {unnamed}")
        for role, name in NAMED_CONTROLS:
            a11y.find(self.frame, role, name)
        log("every control has an accessible name")

    def expect_no_box(self):
        if self.a11y.windows("alert"):
            texts = [self.a11y.name(o) for w in self.a11y.windows("alert")
                     for o, _ in self.a11y.walk(w)]
            raise Failure(f"a message box is open: {texts}")

    def counters(self):
        return self.a11y.name(self.label1), self.a11y.name(self.label2)

    def expect_counts(self, what):
        want = (f"正確 :  {self.correct}", f"錯誤 :  {self.wrong}")
        wait_for(f"{what}: the counters to read {want}",
                 lambda: (self.counters() == want, self.counters()), timeout=10)

    def time_left(self):
        return self.a11y.name(self.label3)

    def expect_time_left(self, what):
        left = seconds_in(self.time_left())
        if left is None or left <= 0:
            raise Failure(f"the period ran out before {what} ({self.time_left()!r}); the "
                          "machine is too slow for this period")

    def expect_focus(self, obj, what):
        wait_for(f"the focus on {what}", lambda: self.a11y.focused(obj), timeout=10)

    # What a learner does.

    def focus(self):
        self.display.focus(self.handle)

    def click(self, obj):
        """A mouse click in the middle of the object, at its place on the screen."""
        x, y, w, h = self.a11y.extents(obj)
        self.display.click(x + w // 2, y + h // 2)

    def press(self, keys, what, correct=0, wrong=0):
        """Presses keys and checks that the drill counts them as given."""
        self.display.keys(keys)
        self.correct += correct
        self.wrong += wrong
        self.expect_counts(what)
        log(f"{what}: {keys} -> 正確 {self.correct}, 錯誤 {self.wrong}")

    def press_shown_letter(self, what="the letter on show"):
        letter = self.eye.look()
        self.press(letter, f"{what} ({letter})", correct=1)
        return letter

    def press_wrong_letter(self):
        """Another letter than the one on show: one wrong, and the letter stays."""
        letter = self.eye.look()
        other = LETTERS[(LETTERS.index(letter) + 1) % len(LETTERS)]
        self.press(other, f"another letter while {letter} is on show", wrong=1)
        if self.eye.look() != letter:
            raise Failure(f"a wrong key changed the letter on show from {letter}")

    def choose_custom(self):
        """自訂… from the list: with the mouse where there is one, else Tab to the list and
        End (it is the last item)."""
        a11y = self.a11y
        if self.display.has_pointer:
            self.click(self.combo)
            custom = wait_for("自訂… showing in the open list", lambda: [
                o for o in a11y.find_all(self.combo, "list item", name="自訂…")
                if a11y.showing(o) and a11y.extents(o)[2] > 0], timeout=10)[0]
            items = a11y.find_all(self.combo, "list item")
            if a11y.name(items[-1]) != "自訂…":
                raise Failure(f"自訂… is not the last item: {[a11y.name(o) for o in items]}")
            self.click(custom)
        else:
            self.focus()
            self.expect_focus(self.start, "開始 at start-up")
            self.display.keys("Tab", "Tab")
            self.expect_focus(self.combo, "the list after two Tabs")
            self.display.keys("End")
            wait_for("自訂… chosen", lambda: (a11y.name(self.combo) == "自訂…",
                                               a11y.name(self.combo)), timeout=10)
            self.display.keys("shift+Tab", "shift+Tab")
            self.expect_focus(self.start, "開始 after two Shift+Tabs")
        log("chose 自訂… from the list")

    def click_start(self):
        if self.display.has_pointer:
            self.click(self.start)
        else:
            self.display.keys("space")

    def input_box(self):
        dialog = wait_for("the input box", lambda: self.a11y.windows("dialog"), timeout=10)[0]
        return self.a11y.find_all(dialog, "text")[0]

    def type_seconds(self, field, seconds):
        text = str(seconds)
        # As a learner waits for the cursor in the box: keys typed before the compositor has
        # given the new box the focus would go to the window behind it.
        wait_for("the focus in the input box", lambda: self.a11y.focused(field), timeout=10)
        self.display.type(text)
        wait_for("the typed seconds in the input box", lambda: (
            self.a11y.text_of(field) == text, self.a11y.text_of(field)), timeout=10)
        self.display.keys("Return")

    def expect_period_running(self, seconds):
        a11y = self.a11y
        wait_for("開始 to be disabled", lambda: not a11y.enabled(self.start), timeout=10)
        wait_for("the countdown to start", lambda: (
            (seconds_in(self.time_left()) or seconds) < seconds, self.time_left()), timeout=10)
        if a11y.windows("dialog"):
            raise Failure("the input box is still open after the period started")
        self.correct = self.wrong = 0
        self.expect_counts("at the start")
        log(f"a period of {seconds} s runs")

    def start_custom_period(self, seconds):
        """自訂…, 開始, the seconds typed into the input box and confirmed with Enter; then the
        keys go to the drill's window."""
        self.choose_custom()
        self.click_start()
        field = self.input_box()
        if self.display.has_pointer:
            self.click(field)
        self.type_seconds(field, seconds)
        self.expect_period_running(seconds)
        self.focus()

    def summary_box(self, seconds):
        """Waits for the period to run out; returns the summary message's lines."""
        summary = wait_for("the summary message", lambda: self.a11y.windows("alert"),
                           timeout=seconds + 30)[0]
        if self.time_left() != "時間尚餘 : 0 秒":
            raise Failure(f"Label3 reads {self.time_left()!r} at the end")
        if self.a11y.enabled(self.start):
            raise Failure("開始 is enabled while the summary message is open")
        return self.a11y.labels(summary)

    def expect_summary(self, seconds, speed=None):
        """The summary message with this window's tally (and the speed text, if given)."""
        texts = self.summary_box(seconds)
        message = (f"---------- TIME OVER ----------\n\n正確 :  {self.correct}\n\n"
                   f"錯誤 :  {self.wrong}\n\n")
        if speed is not None:
            message += f"速度 : {speed} 字每秒"
        if not any(text.startswith(message) for text in texts):
            raise Failure(f"the summary message reads {texts!r}, expected {message!r}")
        log(f"summary message: {next(t for t in texts if t.startswith(message))!r}")
        return wait_for("the summary message's window", lambda: self.display.windows(
            "^wq-drill$"), timeout=10)[0]

    def close_summary(self):
        """Like a learner, dismisses the summary with Enter (its title is the program's name)."""
        box = wait_for("the summary message's window", lambda: self.display.windows("^wq-drill$"),
                       timeout=10)[0]
        self.display.focus(box)
        self.display.keys("Return")
        wait_for("the summary message to close", lambda: not self.a11y.windows("alert"),
                 timeout=10)

    def results(self):
        return self.a11y.labels(self.results_frame)

    def expect_results(self, seconds, speed=None):
        """The results frame with this window's tally (and the speed text, if given)."""
        want = [f"正確字數： {self.correct}", f"錯誤字數： {self.wrong}", "平均速度：",
                f"使用時間：{seconds} 秒"]
        if speed is not None:
            want[2] = f"平均速度：{speed} 字每秒"

        def shown():
            texts = sorted(self.results())
            speed_text = [t for t in texts if t.startswith("平均速度：")]
            matches = speed is not None or len(speed_text) == 1
            compared = [want[2] if t in speed_text and speed is None else t for t in texts]
            return matches and compared == sorted(want), texts
        texts = wait_for(f"the results {want}", shown, timeout=10)
        wait_for("開始 to be enabled again", lambda: self.a11y.enabled(self.start), timeout=10)
        log(f"results: {texts}")

    def finish_period(self, seconds, speed=None):
        """The period runs out: the summary message, closed with Enter, and the results."""
        self.expect_summary(seconds, speed)
        self.close_summary()
        self.expect_results(seconds, speed)

    def leave_program(self):
        """離開 (clicked, or on the keyboard Shift+Tab to it and Space) ends the program at
        once with status 0."""
        if self.display.has_pointer:
            self.click(self.leave)
        else:
            self.focus()
            for _ in range(4):  # the key field, 開始, 離開 and the list take turns
                if self.a11y.focused(self.leave):
                    break
                self.display.keys("Tab")
                time.sleep(0.2)
            self.expect_focus(self.leave, "離開")
            self.display.keys("space")
        self.session.expect_program_end("離開")
        log("離開 ended the program with status 0")
