#pragma once
// Which of Qt's platform plugins the window is drawn with, where the learner has not chosen one.
//
// On a Wayland session of GNOME or KDE Plasma, Qt 6.4 would draw the window natively on Wayland.
// There it cannot tell how much room the desktop leaves the window: it reports the whole output
// as free (the top bar and the panel are not left out), it does not take the compositor's bounds
// for the window (xdg_toplevel.configure_bounds), and on GNOME it draws a title bar of its own
// whose size is known only once the window is shown. A window sized for the whole output then
// reaches past the screen's bottom edge. Through the desktop's XWayland the same desktops tell
// the free area (_NET_WORKAREA) and the frame before the window is shown
// (_NET_REQUEST_FRAME_EXTENTS), draw their own title bar (without a maximize button for a window
// that cannot grow) and place the window whole on the screen. So there, and only when the
// desktop runs XWayland (DISPLAY is set), the drill asks Qt for its X11 plugin.
//
// A platform the learner names (QT_QPA_PLATFORM, as tests do with offscreen) always wins, and
// other desktops (sway, say, whose XWayland tells neither) keep Qt's own choice.

#include <QByteArray>

#include <functional>

namespace wq::platform {

// The platform plugin to ask Qt for, or empty for Qt's own choice, given the environment
// (`variable` returns a variable's value, empty when it is not set).
QByteArray preferredPlatform(const std::function<QByteArray(const char *)> &variable);

// Asks Qt for preferredPlatform() of this process's environment, if any. Call before the
// application object is made.
void preferDesktopPlatform();

} // namespace wq::platform
