#include "platform/system/ImageMemory.h"

#include <sys/mman.h>

#include <cstddef>

namespace wq::platform {

// A 32-bit image whose pixels lie in memory the kernel may back with huge pages (2 MB each).
// The whole background is about 3 MB that is written once and then freed after the first paint;
// in 4 KB pages its first touch alone costs more than decoding it (several milliseconds, each page
// faulted in and zeroed on its own). With transparent huge pages switched off, or not offered,
// the memory is ordinary and nothing is lost. A null image when the memory cannot be had.
QImage imageInHugePages(const QSize &size)
{
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    const std::size_t bytesPerLine = std::size_t(size.width()) * 4;
    const std::size_t bytes = bytesPerLine * std::size_t(size.height());
    if (bytes == 0)
        return {};
    // One huge page more than needed, so that the pixels can start on a huge-page boundary.
    const std::size_t length = (bytes + hugePage - 1) / hugePage * hugePage;
    const std::size_t reserved = length + hugePage;
    void *base =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return {};
    auto *pixels = reinterpret_cast<uchar *>((reinterpret_cast<quintptr>(base) + hugePage - 1) &
                                             ~quintptr(hugePage - 1));
    madvise(pixels, length, MADV_HUGEPAGE); // advice only: a refusal leaves ordinary pages
    struct Mapping
    {
        void *base;
        std::size_t length;
    };
    auto *mapping = new Mapping{base, reserved};
    const auto release = [](void *info) {
        auto *mapping = static_cast<Mapping *>(info);
        munmap(mapping->base, mapping->length);
        delete mapping;
    };
    QImage image(pixels, size.width(), size.height(), qsizetype(bytesPerLine), QImage::Format_RGB32,
                 release, mapping);
    if (image.isNull())
        release(mapping);
    return image;
}

} // namespace wq::platform
