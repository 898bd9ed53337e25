#include "platform/system/Desktop.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace wq::platform {

bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// With no session bus named in the environment, the D-Bus library would start one itself
// (dbus-launch, for Qt's accessibility bridge): a daemon that outlives the program and files
// written under ~/.dbus. The program writes nothing, so it uses the user's bus when there is one
// and otherwise does without.
void noSessionBusLaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray userBus = runtime + "/bus";
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(userBus)).exists())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + userBus.toPercentEncoding("/*", "~"));
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void preferFreeTypeGlyphs() {}

void preferNoDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace wq::platform
