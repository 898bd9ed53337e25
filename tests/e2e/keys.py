#!/usr/bin/python3
"""Keys as a learner at a real desktop presses them.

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

Usage (through run.sh): keys.py PROGRAM PICTURE_FOLDER SCENARIO
"""

import sys
import time

import wqe2e
from wqe2e import Failure, log, wait_for


def menus_showing(window):
    """Menus, and windows of the program other than its main window, on show."""
    a11y, found = window.a11y, []
    app = a11y.app()
    for i in range(app.childCount if app else 0):
        child = app.getChildAtIndex(i)
        if child is not None and child != window.frame and a11y.showing(child):
            found.append(f"{child.getRoleName()} {child.name!r}")
    for obj, _ in a11y.walk(window.frame):
        if a11y.is_role(obj, "menu", "popup menu", "menu item") and a11y.showing(obj):
            found.append(f"{obj.getRoleName()} {obj.name!r}")
    return found


def keyboard(desk):
    keys = desk.display.keys
    window = desk.open_drill()
    window.focus()
    window.expect_focus(window.start, "開始 at start-up")
    keys("Tab", "Tab")
    window.expect_focus(window.combo, "the list after two Tabs")
    keys("End")  # 自訂…, the last item
    keys("shift+Tab", "shift+Tab")
    window.expect_focus(window.start, "開始 after two Shift+Tabs")
    keys("space")
    window.type_seconds(window.input_box(), 8)
    window.expect_period_running(8)
    log("started a period with the keyboard alone")
    window.focus()  # no window manager gives the window back its focus when the box closes
    window.expect_focus(window.keys, "the key field")

    window.press_shown_letter()
    window.press("Tab", "Tab during the period", wrong=1)
    window.press("shift+Tab", "Shift+Tab during the period", wrong=1)
    window.press("Menu", "Menu during the period", wrong=1)
    if menus_showing(window):
        raise Failure(f"Menu opened {menus_showing(window)}")
    window.press_shown_letter("the letter on show after Menu")
    window.expect_focus(window.keys, "the key field, still")
    window.expect_time_left("every key was pressed")

    window.expect_summary(8)
    window.close_summary()
    window.focus()
    window.expect_focus(window.keys, "the key field after the summary")
    # Outside a period Menu opens nothing either: the Tab after it (which an open menu would
    # take) reaches 開始.
    keys("Menu")
    keys("Tab")
    window.expect_focus(window.start, "開始 after Menu and Tab")
    if menus_showing(window):
        raise Failure(f"Menu after the period opened {menus_showing(window)}")
    window.expect_counts("after the period")
    keys("space")
    window.type_seconds(window.input_box(), 30)  # 自訂… is still the chosen length
    window.expect_period_running(30)
    log("Tab reached 開始 and Space started the next period")
    window.press_shown_letter()
    window.leave_program()


def feedback(desk):
    window = desk.open_drill()
    eye = window.feedback_eye()
    if eye.look() is not None:
        raise Failure(f"the feedback box shows {eye.look()} before any key")
    window.start_custom_period(30)

    def pair(first_correct):
        """Two keys within a second (xdotool sends them about 12 ms apart), then screenshots of
        the feedback box until it shows the picture the second key calls for, or the picture
        goes. The drill may be slower than the screenshot: the first one can show the first
        key's picture. Returns the pictures seen, in order."""
        want = "incorrect" if first_correct else "correct"
        for _ in range(5):
            # z is never drawn, so it is wrong whatever letter the correct key brings up.
            letter = window.eye.look()
            pressed = [letter, "z"] if first_correct else ["z", letter]
            desk.display.keys(*pressed)
            seen = [eye.look()]
            deadline = time.monotonic() + 2
            while seen[-1] != want and time.monotonic() < deadline:
                if seen[-1] is None and any(seen):
                    break  # it came and went
                seen.append(eye.look())
            window.correct += 1
            window.wrong += 1
            window.expect_counts(f"after {' then '.join(pressed)}")
            log(f"{' then '.join(pressed)}: the feedback box showed {seen}")
            if any(seen):
                return seen
            # Every screenshot came too late (the picture had gone): a slow machine. Again.
            wait_for("the feedback picture to go", lambda: eye.look() is None, timeout=10)
        raise Failure("no screenshot caught a feedback picture within its second")

    seen = pair(first_correct=True)
    if seen[-1] != "incorrect":
        raise Failure(f"correct then wrong: the feedback box showed {seen}")
    shown_at = time.monotonic()
    wait_for("the incorrect picture to go", lambda: eye.look() is None, timeout=10)
    log(f"the picture went {time.monotonic() - shown_at:.2f} s after the screenshot")
    seen = pair(first_correct=False)
    if seen[-1] != "correct":
        raise Failure(f"wrong then correct: the feedback box showed {seen}")
    wait_for("the correct picture to go", lambda: eye.look() is None, timeout=10)
    window.expect_time_left("every key was pressed")
    window.leave_program()


def input_method(desk, name):
    im = desk.start_input_method(name)
    window = desk.open_drill()
    a11y, display = desk.a11y, desk.display
    period = 15

    # The input box keeps the input method: switched on there, pinyin composes in it.
    window.choose_custom()
    window.click_start()
    field = window.input_box()
    if display.has_pointer:
        window.click(field)
    im.switch_on(in_text_box=True)
    log(f"switched pinyin on in the input box; {im.state()}")
    display.type("ni", delay_ms=80)
    shown = wait_for(f"{im.name}'s candidate window over the input box",
                     im.candidates_showing, timeout=10)
    log(f"{im.name} shows candidates: {' '.join(shown)[:80]}")
    display.keys("space")
    composed = wait_for("a Chinese character composed in the input box", lambda: (
        len(a11y.text_of(field)) == 1 and "\u4e00" <= a11y.text_of(field) <= "\u9fff",
        a11y.text_of(field)), timeout=10)
    log(f"pinyin composed {composed!r} in the input box")
    display.keys("BackSpace")
    wait_for("the input box to be empty", lambda: a11y.text_of(field) == "", timeout=10)
    # The seconds in full-width digits, typed while pinyin is on, are read as the number.
    wide = "".join(chr(ord(digit) - ord("0") + ord("０")) for digit in str(period))
    # A typing tool types a character missing from the keyboard by mapping it to a spare key
    # just before pressing that key; on a busy machine the program can take the press before the
    # new mapping, and the character is lost. That is the typing tool, not the box: type again.
    for attempt in range(1, 4):
        display.type(wide, delay_ms=80)
        try:
            wait_for(f"the full-width seconds {wide!r} in the input box",
                     lambda: (a11y.text_of(field) == wide, a11y.text_of(field)), timeout=10)
            break
        except Failure:
            if attempt == 3:
                raise
            log(f"typed {wide!r}, the box shows {a11y.text_of(field)!r}; typing it again")
            display.keys("ctrl+a", "BackSpace")
            wait_for("the input box to be empty", lambda: a11y.text_of(field) == "",
                     timeout=10)
    display.keys("Return")
    window.expect_period_running(period)
    window.focus()
    window.expect_focus(window.keys, "the key field")
    log(f"period runs with the input method on; {im.state()}")

    def judged(keys, what, correct=0, wrong=0):
        window.press(keys, what, correct=correct, wrong=wrong)
        if im.candidates_showing():
            raise Failure(f"{im.name}'s candidate window is showing after {what}")

    def shown_letter(what="the letter on show"):
        letter = window.eye.look()
        judged(letter, f"{what} ({letter})", correct=1)

    shown_letter()
    window.press_wrong_letter()
    judged("Escape", "Esc", wrong=2)
    judged("space", "Space", wrong=1)
    shown_letter()

    display.focus_elsewhere()
    window.focus()
    window.expect_focus(window.keys, "the key field after the focus came back")
    shown_letter("after the focus came back")

    im.switch_off()
    im.switch_on()
    log(f"switched pinyin on again during the period; {im.state()}")
    shown_letter("after switching on again")
    window.press_wrong_letter()
    judged("Escape", "Esc", wrong=2)
    window.expect_time_left("every key was pressed")

    window.expect_summary(period)
    window.close_summary()
    window.expect_results(period)
    window.leave_program()


SCENARIOS = {"keyboard": keyboard, "feedback": feedback,
             "fcitx5": lambda desk: input_method(desk, "fcitx5"),
             "ibus": lambda desk: input_method(desk, "ibus")}


def main(desk):
    if len(desk.args) != 1 or desk.args[0] not in SCENARIOS:
        raise Failure(f"SCENARIO is one of {' '.join(SCENARIOS)}, not {desk.args}")
    SCENARIOS[desk.args[0]](desk)


if __name__ == "__main__":
    sys.exit(wqe2e.scenario(main, __doc__))
