#pragma once
// Memory for a large image that is written once and read soon after (the window's background).

#include <QImage>
#include <QSize>

namespace wq::platform {

// A 32-bit RGB image whose pixels lie in memory the kernel may back with huge pages (2 MB each,
// Linux); a null image where that cannot be had or is not offered, and the caller allocates as
// usual.
QImage imageInHugePages(const QSize &size);

} // namespace wq::platform
