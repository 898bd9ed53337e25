#pragma once
// Which of Qt's platform plugins the window is drawn with, where the learner has not chosen one:
// Qt's X11 plugin on a Wayland session of GNOME or KDE Plasma that runs XWayland (DISPLAY set),
// whose window manager tells the free area and the frame before the window is shown; Qt's own
// choice everywhere else. A platform the learner names (QT_QPA_PLATFORM) always wins. The
// measurements behind the choice: docs/window-placement.md.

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
