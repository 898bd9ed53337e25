#pragma once
// How large the window is drawn. The control table gives every place, size and font for the
// window's designed size; on a screen whose free area cannot hold that (a small laptop, a panel,
// a title bar, 150 % on a 1920 x 1080 screen), the whole window is drawn smaller by one factor,
// that of the screen it is on. All sizes here are device-independent pixels.

#include "pictures/Deck.h"

#include <QMargins>
#include <QSize>

namespace wq::app {

// Room for the window system's frame around the client area: a title bar above, thin borders
// elsewhere. It stands in for the real frame where the window system does not tell that frame
// before the window is shown (WindowPlacement::frame). It is about the tallest title bar of the common
// desktops; on a desktop without a window manager it leaves a margin instead.
inline constexpr QMargins kFrameAllowance(8, 40, 8, 8);

// The smallest factor the window is drawn at. Its smallest text, the list's items and the frame's
// caption in the 9 pt default font, is then 6.3 pt (8.4 pixels at 96 dpi), about the least at
// which a Han character keeps its strokes apart. On a screen too small even for that, the window
// keeps this factor and reaches past the screen's edge (the window manager lets the learner move
// it) rather than becoming unreadable.
inline constexpr qreal kSmallestWindowScale = pictures::kSmallestPictureScale;

// The factor for a screen whose available area (panels left out) is `available`: 1 where the
// client area with `frame` around it fits, otherwise the largest factor at which it fits, and
// never below kSmallestWindowScale. An empty area (no screen known) gives 1.
qreal windowScale(const QSize &available, const QMargins &frame = kFrameAllowance);

} // namespace wq::app
