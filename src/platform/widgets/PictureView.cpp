/*
 * Draws one picture stretched to the widget, or a framed text in its place. A new picture or size
 * goes through rescale(), which prepares m_scaled and then has setOpaque() tell Qt whether
 * painting covers the box. paintEvent() copies m_scaled or, when there is none, m_picture.
 */
#include "platform/widgets/PictureView.h"

#include <QPainter>

#include <utility>

namespace wq::platform {

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_placeholder.clear();
    rescale();
    update();
}

QImage PictureView::takePicture()
{
    m_scaled = QPixmap();
    // Leaves no share of the pixels here that would force a copy when the caller writes into the
    // image.
    return std::exchange(m_picture, QImage());
}

void PictureView::showPlaceholder(const QString &text)
{
    m_picture = QImage();
    m_scaled = QPixmap();
    m_placeholder = text;
    setOpaque();
    update();
}

void PictureView::setOpaque()
{
    // A picture without see-through parts, or the placeholder, covers the whole box: the window
    // need not draw its background under the box first.
    const bool covered =
        !m_placeholder.isEmpty() || (!m_picture.isNull() && !m_picture.hasAlphaChannel() &&
                                     (!m_scaled.isNull() || m_picture.size() == size()));
    setAttribute(Qt::WA_OpaquePaintEvent, covered);
}

void PictureView::resizeEvent(QResizeEvent *)
{
    rescale();
}

void PictureView::rescale()
{
    // Cleared first, so that the early return leaves no pixmap of an earlier size.
    m_scaled = QPixmap();
    if (m_picture.isNull() || width() <= 0 || height() <= 0) {
        setOpaque();
        return;
    }
    // Scale once when the picture arrives, so that a repaint is a plain copy.
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * ratio).toSize();
    // At a ratio of 1.5 a box of 200 × 100 gets a pixmap of 300 × 150.
    if (target != m_picture.size() || ratio != 1.0) {
        m_scaled = QPixmap::fromImage(
            m_picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    setOpaque();
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_scaled.isNull()) {
        painter.drawPixmap(0, 0, m_scaled);
        return;
    }
    if (!m_picture.isNull()) {
        painter.drawImage(0, 0, m_picture);
        return;
    }
    if (m_placeholder.isEmpty())
        return;
    painter.fillRect(rect(), QColor(248, 248, 248));
    painter.setPen(QPen(QColor(160, 0, 0), 2));
    // Inset by 1 so that the pen, 2 wide, stays inside the widget.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWrapAnywhere,
                     m_placeholder);
}

} // namespace wq::platform
