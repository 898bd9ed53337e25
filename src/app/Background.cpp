#include "Background.h"

#include <QImageReader>
#include <QPainter>

namespace wq::app {

Background::Background(QString resource, const QSize &designed, const QSize &window)
    : m_resource(std::move(resource)), m_designed(designed), m_rect(QPoint(0, 0), window)
{
    m_whole = decode(m_rect);
    m_coversWindow = m_whole.size() == window;
}

QImage Background::decode(const QRect &part) const
{
    // The window keeps its size, so only the part of the picture inside it is ever decoded.
    QImageReader reader(m_resource);
    if (m_designed == m_rect.size()) {
        reader.setClipRect(part);
        return reader.read();
    }
    reader.setClipRect(QRect(QPoint(0, 0), m_designed));
    const QImage whole =
        reader.read().scaled(m_rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return part == m_rect ? whole : whole.copy(part);
}

void Background::paint(QPainter &painter, const QRegion &region)
{
    if (!m_whole.isNull()) {
        // The first paint: the whole window, less the controls that cover their part themselves.
        painter.drawImage(0, 0, m_whole);
        keepRedrawnParts();
        return;
    }
    QRegion missing = region & m_rect;
    for (const Part &part : m_parts) {
        for (const QRect &rect : region &part.rect)
            painter.drawImage(rect.topLeft(), part.pixels, rect.translated(-part.rect.topLeft()));
        missing -= part.rect;
    }
    if (missing.isEmpty())
        return;
    const QRect bounds = missing.boundingRect();
    const QImage piece = decode(bounds);
    if (piece.isNull())
        return;
    painter.save();
    painter.setClipRegion(missing, Qt::IntersectClip);
    painter.drawImage(bounds.topLeft(), piece);
    painter.restore();
}

void Background::keepRedrawnParts()
{
    for (const QRect &rect : m_redrawn &QRegion(m_whole.rect()))
        m_parts.push_back({rect, m_whole.copy(rect)});
    m_whole = QImage();
}

qsizetype Background::heldBytes() const
{
    qsizetype bytes = m_whole.sizeInBytes();
    for (const Part &part : m_parts)
        bytes += part.pixels.sizeInBytes();
    return bytes;
}

} // namespace wq::app
