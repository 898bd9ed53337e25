/*
 * Turns a free area and a frame into one drawing factor, measured against the client size at scale
 * 1.
 */
#include "WindowScale.h"

#include "ControlTable.h"

#include <algorithm>

namespace wq::app {

qreal windowScale(const QSize &available, const QMargins &frame)
{
    if (available.isEmpty())
        return 1;
    const QSize client = clientPixels(1);
    // Without the cast, integer division would drop the fraction.
    const qreal across = qreal(available.width() - frame.left() - frame.right()) / client.width();
    const qreal down = qreal(available.height() - frame.top() - frame.bottom()) / client.height();
    // A frame larger than the area gives a negative ratio, which the clamp raises to the smallest
    // scale.
    return std::clamp(std::min(across, down), kSmallestWindowScale, qreal(1));
}

} // namespace wq::app
