#include "Background.h"

#include "platform/system/ImageMemory.h"

#include <QImageReader>
#include <QPainter>

namespace wq::app {

namespace {

// Decodes the part of the picture the reader was set to clip. A 32-bit part of a megabyte or
// more (the whole background) is decoded into huge pages where the system offers them.
QImage readPicture(QImageReader &reader)
{
    QImage image;
    const QSize size = reader.clipRect().size();
    if (qsizetype(size.width()) * size.height() * 4 >= (qsizetype(1) << 20) &&
        reader.imageFormat() == QImage::Format_RGB32)
        image = platform::imageInHugePages(size);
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
