/*
 * Chooses Qt's xcb platform for a GNOME or KDE session on Wayland that also names an X11 display.
 * preferDesktopPlatform() has to run before the application object is built, which reads
 * QT_QPA_PLATFORM.
 */
#include "platform/window/DesktopPlatform.h"

#include <QByteArrayList>
#include <QtGlobal>

namespace wq::platform {

QByteArray preferredPlatform(const std::function<QByteArray(const char *)> &variable)
{
    // A platform already chosen in the environment wins.
    if (!variable("QT_QPA_PLATFORM").isEmpty())
        return {};
    if (variable("XDG_SESSION_TYPE") != "wayland" || variable("DISPLAY").isEmpty())
        return {};
    // XDG_CURRENT_DESKTOP is a colon-separated list, such as "ubuntu:GNOME".
    for (const QByteArray &desktop : variable("XDG_CURRENT_DESKTOP").split(':')) {
        if (desktop == "GNOME" || desktop == "KDE")
            return "xcb";
    }
    return {};
}

void preferDesktopPlatform()
{
    const QByteArray chosen = preferredPlatform([](const char *name) { return qgetenv(name); });
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
}

} // namespace wq::platform
