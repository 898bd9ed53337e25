"""x11_panel.py SCREEN_WIDTH SCREEN_HEIGHT HEIGHT: a desktop panel as far as the window manager
can tell: a dock window along the bottom of the screen that reserves HEIGHT pixels with
_NET_WM_STRUT_PARTIAL. It stays until it is ended."""

import signal
import sys

from Xlib import X, Xatom, Xutil, display


def main():
    width, screen_height, height = map(int, sys.argv[1:4])
    shown = display.Display()
    screen = shown.screen()
    window = screen.root.create_window(0, screen_height - height, width, height, 0,
                                       screen.root_depth, X.InputOutput, X.CopyFromParent,
                                       background_pixel=screen.black_pixel)
    atom = shown.intern_atom
    window.set_wm_name("panel")
    # Its place as given, not one the window manager chooses.
    window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize | Xutil.PPosition
                               | Xutil.PSize, x=0, y=screen_height - height, width=width,
                               height=height)
    window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                           [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom, then the start and end of each: bottom spans the whole width.
    window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                           [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
    window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])
    window.map()
    shown.sync()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        shown.next_event()


if __name__ == "__main__":
    main()
