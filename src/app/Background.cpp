#include "Background.h"

#include <QImageReader>
#include <QPainter>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace wq::app {

namespace {

#ifdef Q_OS_LINUX
// A 32-bit image in memory the kernel may back with huge pages: touching 3 MB of fresh 4 KB pages
// costs more than decoding the picture. Ordinary memory where huge pages are off; null on failure.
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
#endif

// Decodes the part of the picture the reader was set to clip. A 32-bit part of a megabyte or
// more (the whole background) is decoded into huge pages where Linux offers them.
QImage readPicture(QImageReader &reader)
{
    QImage image;
#ifdef Q_OS_LINUX
    const QSize size = reader.clipRect().size();
    if (qsizetype(size.width()) * size.height() * 4 >= (qsizetype(1) << 20) &&
        reader.imageFormat() == QImage::Format_RGB32)
        image = imageInHugePages(size);
#endif
    // An image of the size and format the reader produces is decoded into in place.
    if (!reader.read(&image))
        return {};
    return image;
}

// The background's pixels inside `part` of a window of size `window`, decoded anew. The window
// keeps its size, so only the part of the picture inside it is ever decoded; a window drawn smaller
// than designed shows the designed part scaled down. A picture smaller than the window gives
// pixels only where it reaches: the part's top left corner stays where it was asked for.
QImage decodePart(const QString &resource, const QSize &designed, const QSize &window,
                  const QRect &part)
{
    QImageReader reader(resource);
    const QRect picture(QPoint(0, 0), reader.size());
    if (designed == window) {
        const QRect inside = part & picture;
        if (inside.isEmpty())
            return {};
        reader.setClipRect(inside);
        return readPicture(reader);
    }
    const QRect shown = QRect(QPoint(0, 0), designed) & picture;
    if (shown.isEmpty())
        return {};
    reader.setClipRect(shown);
    const QSize scaledSize(qRound(qreal(shown.width()) * window.width() / designed.width()),
                           qRound(qreal(shown.height()) * window.height() / designed.height()));
    const QImage whole =
        readPicture(reader).scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect inside = part & whole.rect();
    if (inside.isEmpty())
        return {};
    return inside == whole.rect() ? whole : whole.copy(inside);
}

} // namespace

Background::Background(QString resource, const QSize &designed, const QSize &window)
    : m_resource(std::move(resource)), m_designed(designed), m_rect(QPoint(0, 0), window)
{
    m_decoding = std::async(std::launch::async, decodePart, m_resource, m_designed, window, m_rect);
}

Background::~Background()
{
    if (m_decoding.valid())
        m_decoding.wait();
}

void Background::takeDecoded()
{
    if (m_decoding.valid())
        m_whole = m_decoding.get();
}

QRegion Background::paint(QPainter &painter, const QRegion &region)
{
    takeDecoded();
    if (!m_whole.isNull()) {
        // The first paint (and any before keepOnlyRedrawnParts()): the whole window, less the
        // controls that cover their part themselves.
        painter.drawImage(0, 0, m_whole);
        return region - m_whole.rect();
    }
    QRegion missing = region.intersected(m_rect);
    for (const Part &part : m_parts) {
        for (const QRect &rect : region.intersected(part.rect))
            painter.drawImage(rect.topLeft(), part.pixels, rect.translated(-part.rect.topLeft()));
        missing -= part.rect;
    }
    if (missing.isEmpty())
        return region - m_rect;
    const QRect bounds = missing.boundingRect();
    const QImage piece = decodePart(m_resource, m_designed, m_rect.size(), bounds);
    if (piece.isNull())
        return region - m_rect + missing;
    painter.save();
    painter.setClipRegion(missing, Qt::IntersectClip);
    painter.drawImage(bounds.topLeft(), piece);
    painter.restore();
    return region - m_rect + (missing - QRect(bounds.topLeft(), piece.size()));
}

void Background::keepOnlyRedrawnParts()
{
    takeDecoded();
    if (m_whole.isNull())
        return;
    for (const QRect &rect : m_redrawn.intersected(m_whole.rect()))
        m_parts.push_back({rect, m_whole.copy(rect)});
    m_whole = QImage();
}

qsizetype Background::heldBytes()
{
    // Until the first paint is done the whole picture is held, once decoded.
    takeDecoded();
    qsizetype bytes = m_whole.sizeInBytes();
    for (const Part &part : m_parts)
        bytes += part.pixels.sizeInBytes();
    return bytes;
}

} // namespace wq::app
