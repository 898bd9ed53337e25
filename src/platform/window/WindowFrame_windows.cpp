#include "platform/window/WindowFrame.h"

namespace wq::platform {

// Windows has no window manager to ask: the system draws the frame itself, and the window knows
// its frame once it is shown (QWindow::frameMargins). Until then the caller's allowance stands.
std::optional<QMargins> requestedFrame(QWindow *, int)
{
    return std::nullopt;
}

void watchFrame(QWindow *, std::function<void()>) {}

} // namespace wq::platform
