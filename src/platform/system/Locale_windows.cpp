/*
 * Reports the user's system locale and leaves the process's alone.
 */
#include "platform/system/Locale.h"

namespace wq::platform {

QLocale useUtf8Locale()
{
    return QLocale::system();
}

} // namespace wq::platform
