#include "platform/system/ImageMemory.h"

namespace wq::platform {

// Large pages on Windows need a privilege that ordinary users lack.
QImage imageInHugePages(const QSize &)
{
    return {};
}

} // namespace wq::platform
