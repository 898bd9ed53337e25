#include "Desktop.h"

namespace wq::platform {

bool displayNamed()
{
    return true;
}

void noSessionBusLaunch() {}

// Qt's offscreen platform has no font database on Windows; the native one opens no window unless
// asked to and reads the system's fonts.
void preferNoDisplay() {}

} // namespace wq::platform
