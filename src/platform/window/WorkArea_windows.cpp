#include "platform/window/WorkArea.h"

namespace wq::platform {

// Windows leaves the taskbar out of a screen's free area itself, and Qt reports it.
std::optional<QSize> compositorWorkArea(const QString &, int)
{
    return std::nullopt;
}

QString compositorOpeningOutput(int)
{
    return {};
}

} // namespace wq::platform
