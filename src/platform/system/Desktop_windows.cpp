#include "platform/system/Desktop.h"

#include <QByteArray>
#include <QtGlobal>

namespace wq::platform {

bool displayNamed()
{
    return true;
}

void noSessionBusLaunch() {}

void preferFreeTypeGlyphs()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("windows:fontengine=freetype"));
}

// Qt's offscreen platform has no font database on Windows; the native one opens no window unless
// asked to and reads the system's fonts, drawn as on Linux.
void preferNoDisplay()
{
    preferFreeTypeGlyphs();
}

} // namespace wq::platform
