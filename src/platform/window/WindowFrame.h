#pragma once
// The frame a window manager puts round a top-level window (title bar and borders), asked of the
// window system before the window is shown, so that the window can be sized to fit the screen
// with its real frame.

#include <QMargins>

#include <functional>
#include <optional>

class QWindow;

namespace wq::platform {

// On X11, under a window manager that follows the desktop conventions and offers to tell a
// window's frame before the window is mapped (_NET_REQUEST_FRAME_EXTENTS): the frame it will put
// round `window`, waiting for its answer at most `waitMs`. Elsewhere (no such window manager, or
// no answer in time, or another window system), nothing: the caller falls back on an allowance.
std::optional<QMargins> requestedFrame(QWindow *window, int waitMs = 500);

// On X11: calls `changed` (from the event loop, once Qt has taken the news in) whenever the window
// manager sets the frame of `window` anew (_NET_FRAME_EXTENTS), for as long as the window lives.
// Elsewhere, never.
void watchFrame(QWindow *window, std::function<void()> changed);

} // namespace wq::platform
