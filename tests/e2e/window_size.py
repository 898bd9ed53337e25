#!/usr/bin/python3
"""The window opens whole on the screen it is on, sized for that screen, and a short period
plays there to its results.

EXPECT says what the screen calls for: `full`, the designed 1018 x 732 client area (the
window with its real frame fits the screen's free area), or `smaller`, the whole window drawn
smaller by one factor with its frame inside the screen's free area. With `on=N` the window must
open on the Nth monitor (run.sh --start-on N points there first). With `maps=N` (native
Wayland) the program's protocol log (WAYLAND_DEBUG) must show the main window mapped N times
once it has settled; the buffer sizes it committed are logged. Checked from outside: the
window's place and size on the display, the frame the window manager gives it, every control
inside the window in the accessibility tree, the letter picture's box where its designed place
puts it at that scale; then the letter read from the screen at that size, counted keys, Esc,
the summary message and the results, all inside the screen.

Usage (through run.sh): window_size.py PROGRAM PICTURE_FOLDER full|smaller [on=N] [maps=N]
"""

import os
import re
import sys

import wqe2e
from wqe2e import DESIGNED_CLIENT, PICTURE_BOX, Failure, inside, log

PERIOD_SECONDS = 20


def monitor_of(display, box):
    """The 1-based number of the monitor that holds the whole box, or None."""
    for number, area in enumerate(display.outputs(), 1):
        if inside(box, area):
            return number
    return None


def check_size(desk, window, expect, on):
    display = desk.display
    outer = display.outer_place(window.handle)
    client = display.place(window.handle)
    # On X11 the monitor that holds the window with its frame; on Wayland the output the
    # compositor put it on.
    monitor = display.output_of(window.handle) if desk.wayland else monitor_of(display, outer)
    log(f"the window at {client}, with its frame at {outer}, on monitor {monitor} of "
        f"{display.outputs()}")
    if monitor is None:
        raise Failure(f"the window with its frame at {outer} lies on no single monitor "
                      f"{display.outputs()}")
    if on is not None and monitor != on:
        raise Failure(f"the window opened on monitor {monitor}, not {on}")

    ratio = float(os.environ.get("QT_SCALE_FACTOR", "1"))  # device pixels per pixel
    width, height = client[2:]
    designed = (DESIGNED_CLIENT[0] * ratio, DESIGNED_CLIENT[1] * ratio)
    if expect == "full":
        if (width, height) != designed:
            raise Failure(f"the window is {width} x {height}, not its designed {designed}")
        log("the window is at its designed size")
        scale = 1.0
    else:
        if width >= designed[0] or height >= designed[1]:
            raise Failure(f"the window is {width} x {height} at {ratio:g} device pixels per "
                          "pixel: not drawn smaller for this screen")
        scale = width / designed[0]
        if abs(height - designed[1] * scale) > 1.5 * ratio:
            raise Failure(f"the window is {width} x {height}: not the designed proportions")
        log(f"the window is drawn at {scale:.3f} of its designed size")

    area = display.work_area() if monitor == 1 else display.outputs()[monitor - 1]
    if not desk.wayland:
        if not inside(outer, area):
            raise Failure(f"the window with its frame at {outer} reaches past the free area "
                          f"{area}")
        return scale * ratio
    # On Wayland the compositor places the window; sway centres the client area, so that
    # with little room to spare the title bar may reach past the top. The window with its frame
    # must fit the output, and the client area lie on it.
    if outer[2] > area[2] or outer[3] > area[3]:
        raise Failure(f"the window with its frame, {outer[2]} x {outer[3]}, is larger than the "
                      f"output {area}")
    if not inside(client, area):
        raise Failure(f"the window at {client} reaches past its output {area}")
    return scale * ratio


def check_controls(window, scale):
    """Every control lies inside the window; only Label3 reaches past its right edge by design.
    The list's drop-down is a window of its own, closed now (its items still say they are
    showing). The picture box is where its designed place puts it at this scale."""
    a11y = window.a11y
    _, _, ww, wh = window.display.place(window.handle)
    for obj, depth in a11y.walk(window.frame):
        if depth == 0 or not a11y.showing(obj) or a11y.is_role(obj, "list", "list item"):
            continue
        x, y, w, h = window.box_of(obj)
        right_ok = x + w <= ww or a11y.is_role(obj, "label")
        if x < 0 or y < 0 or y + h > wh or not right_ok:
            raise Failure(f"{obj.getRoleName()} {a11y.name(obj)!r} at {(x, y, w, h)} lies "
                          f"outside the {ww} x {wh} window")
    bx, by, bw, bh = PICTURE_BOX
    expected = (round(bx * scale), round(by * scale), round((bx + bw) * scale) - round(bx * scale),
                round((by + bh) * scale) - round(by * scale))
    reported = window.box_of(window.picture)
    if any(abs(a - b) > max(1, scale) for a, b in zip(reported, expected)):
        raise Failure(f"Image3 is at {reported} in the window, expected about {expected}")
    log(f"Image3 at {reported} in the window")


def protocol_messages(text):
    """The requests the program sent, as (interface, message, arguments), in order, from its
    WAYLAND_DEBUG log. libwayland 1.21 writes `[12.345]  -> xdg_surface@29.get_toplevel(new id
    xdg_toplevel@30)`; 1.23 puts the queue's name before the arrow and `#` for `@`."""
    for line in text.splitlines():
        line = re.sub(r"^\[[^]]*\]\s*(\{[^}]*\}\s*)?", "", line.strip())
        if line.startswith("->"):
            match = re.fullmatch(r"->\s*(\w+)[@#]\d+\.(\w+)\((.*)\)", line)
            if match:
                yield match[1], match[2], [a.strip() for a in match[3].split(",")]


def check_maps(desk, maps):
    """The main window's maps (xdg_surface.get_toplevel) and the sizes of the buffers committed
    so far, from the program's protocol log: no other window is open yet."""
    text = desk.session.log_tail("program", size=1 << 30)
    requests = list(protocol_messages(text))
    if not requests:
        raise Failure("the program's log holds no Wayland request: has libwayland's "
                      "WAYLAND_DEBUG format changed?")
    toplevels = [r for r in requests if r[:2] == ("xdg_surface", "get_toplevel")]
    sizes = []
    # create_buffer(new id, offset, width, height, stride, format)
    for _, _, args in (r for r in requests if r[:2] == ("wl_shm_pool", "create_buffer")):
        size = (int(args[2]), int(args[3]))
        if not sizes or sizes[-1] != size:
            sizes.append(size)
    log(f"the protocol log: mapped {len(toplevels)} time(s), buffers of {sizes}")
    if len(toplevels) != maps:
        raise Failure(f"the window was mapped {len(toplevels)} times, not {maps}; buffers of "
                      f"{sizes}")
    if len(sizes) > 2:
        raise Failure(f"the window committed {len(sizes)} sizes {sizes}: more than the first "
                      "and the final")


def window_size(desk):
    if not desk.args or desk.args[0] not in ("full", "smaller"):
        raise Failure(f"EXPECT is full or smaller, not {desk.args}")
    expect = desk.args[0]
    options = dict(arg.split("=", 1) for arg in desk.args[1:])
    on = int(options["on"]) if "on" in options else None
    maps = int(options["maps"]) if "maps" in options else None
    window = desk.open_drill(env={"WAYLAND_DEBUG": "1"} if maps is not None else None)
    if desk.wayland and on is not None:
        # The compositor tells the window its output only once it is on the screen; a window
        # sized for another takes that output's size (mapped once more where it must be).
        designed = DESIGNED_CLIENT[0]
        window.settle(lambda handle: desk.display.output_of(handle) == on and (
            (desk.display.place(handle)[2] == designed) == (expect == "full")),
            f"the window sized for output {on}")
    scale = check_size(desk, window, expect, on)
    check_controls(window, scale)
    if maps is not None:
        check_maps(desk, maps)
    if hasattr(desk.display, "allowed_actions"):
        # The desktop's own title bar offers no maximize on the window that cannot grow.
        actions = desk.display.allowed_actions(window.handle)
        log(f"the title bar offers {sorted(actions)}")
        if actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}:
            raise Failure(f"the desktop lets the learner maximize or resize the window: {actions}")

    window.start_custom_period(PERIOD_SECONDS)
    for _ in range(2):
        window.press_shown_letter()
    window.press_wrong_letter()
    desk.screenshot("window-size-period.png")
    window.press("Escape", "Esc", wrong=2)
    window.press_shown_letter()
    window.expect_time_left("every key was pressed")

    # 3 correct keys in 20 seconds: 0.15 a second.
    box = window.expect_summary(PERIOD_SECONDS, "0.15")
    placed = (desk.display.place if desk.wayland else desk.display.outer_place)(box)
    if monitor_of(desk.display, placed) is None:
        raise Failure(f"the summary message at {placed} reaches past the screen")
    window.close_summary()
    window.expect_results(PERIOD_SECONDS, "0.15")
    for obj in desk.a11y.find_all(window.results_frame, "label"):
        x, y, w, h = window.box_of(obj)
        if x + w > desk.display.place(window.handle)[2] * 1.01:
            raise Failure(f"the result {desk.a11y.name(obj)!r} lies past the window")
    desk.screenshot("window-size-results.png")
    window.leave_program()


if __name__ == "__main__":
    sys.exit(wqe2e.scenario(window_size, __doc__))
