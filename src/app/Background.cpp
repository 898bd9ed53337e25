#include "Background.h"

#include <QImageReader>
#include <QPainter>

namespace wq::app {

namespace {

// The background's pixels inside `part` of a window of size `window`, decoded anew. The window
// keeps its size, so only the part of the picture inside it is ever decoded; a window drawn smaller
// than designed shows the designed part scaled down.
QImage decodePart(const QString &resource, const QSize &designed, const QSize &window,
                  const QRect &part)
{
    QImageReader reader(resource);
    if (designed == window) {
        reader.setClipRect(part);
        return reader.read();
    }
    reader.setClipRect(QRect(QPoint(0, 0), designed));
    const QImage whole =
        reader.read().scaled(window, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return part == QRect(QPoint(0, 0), window) ? whole : whole.copy(part);
}

} // namespace

Background::Background(QString resource, const QSize &designed, const QSize &window)
    : m_resource(std::move(resource)), m_designed(designed), m_rect(QPoint(0, 0), window)
{
    // The header alone says whether the picture covers the window.
    m_coversWindow = QRect(QPoint(0, 0), QImageReader(m_resource).size())
                         .contains(QRect(QPoint(0, 0), designed));
    m_decoding = std::async(std::launch::async, decodePart, m_resource, m_designed, window, m_rect);
}

Background::~Background()
{
    if (m_decoding.valid())
        m_decoding.wait();
}

void Background::paint(QPainter &painter, const QRegion &region)
{
    if (m_decoding.valid()) {
        // The first paint: the whole window, less the controls that cover their part themselves.
        const QImage whole = m_decoding.get();
        painter.drawImage(0, 0, whole);
        keepRedrawnParts(whole);
        return;
    }
    QRegion missing = region.intersected(m_rect);
    for (const Part &part : m_parts) {
        for (const QRect &rect : region.intersected(part.rect))
            painter.drawImage(rect.topLeft(), part.pixels, rect.translated(-part.rect.topLeft()));
        missing -= part.rect;
    }
    if (missing.isEmpty())
        return;
    const QRect bounds = missing.boundingRect();
    const QImage piece = decodePart(m_resource, m_designed, m_rect.size(), bounds);
    if (piece.isNull())
        return;
    painter.save();
    painter.setClipRegion(missing, Qt::IntersectClip);
    painter.drawImage(bounds.topLeft(), piece);
    painter.restore();
}

void Background::keepRedrawnParts(const QImage &whole)
{
    for (const QRect &rect : m_redrawn.intersected(whole.rect()))
        m_parts.push_back({rect, whole.copy(rect)});
}

qsizetype Background::heldBytes()
{
    // Until the first paint the whole picture is held, once decoded.
    qsizetype bytes = 0;
    if (m_decoding.valid()) {
        m_decoding.wait();
        bytes += qsizetype(m_rect.width()) * m_rect.height() * 4;
    }
    for (const Part &part : m_parts)
        bytes += part.pixels.sizeInBytes();
    return bytes;
}

} // namespace wq::app
