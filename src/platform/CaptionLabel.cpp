/*
 * Finds a font size at which a caption wraps into its label without splitting a word, and paints
 * it at that size. paintEvent() asks drawnFont(), which tries sizes with fits() and keeps the
 * answer in m_fitted. Repaints therefore measure nothing again until the text, font or box
 * changes.
 */
#include "CaptionLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace wq::platform {
namespace {

bool fits(const QString &text, const QFont &font, const QSizeF &box)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words only, so a word too long for the box gives a line whose natural width
    // exceeds it; wrapping anywhere would hide that.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal height = 0;
    bool wide = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        height += line.height();
        wide = wide || line.naturalTextWidth() > box.width();
    }
    layout.endLayout();
    return !wide && height <= box.height();
}

} // namespace

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QFont CaptionLabel::drawnFont() const
{
    const QSizeF box = contentsRect().size();
    const QFont font = this->font();
    if (m_fitted && m_fitted->text == text() && m_fitted->font == font && m_fitted->box == box)
        return m_fitted->drawn;

    QFont drawn = font;
    // A font set in pixels reports -1 here and is never shrunk.
    const qreal full = font.pointSizeF();
    if (full > 0 && !fits(text(), font, box)) {
        // The sizes on offer, largest first: 95 % of the one before, down to 40 %. A smaller
        // size never needs more room, so the largest that fits is found by halving the range
        // rather than by trying every size in turn.
        std::vector<qreal> sizes;
        // From 20 points this gives 19, 18.05 and so on to about 8.36; the next, 7.94, is under
        // the floor of 8.
        for (qreal size = full * 0.95; size >= full * 0.4; size *= 0.95)
            sizes.push_back(size);
        const auto fitsAt = [&](qreal size) {
            QFont smaller = font;
            smaller.setPointSizeF(size);
            return fits(text(), smaller, box);
        };
        // Sizes that are too large come first, so this is the largest that fits; at end() none
        // does and the label's own size stays.
        const auto first = std::partition_point(sizes.begin(), sizes.end(),
                                                [&](qreal size) { return !fitsAt(size); });
        if (first != sizes.end())
            drawn.setPointSizeF(*first);
    }
    m_fitted = Fitted{text(), font, box, drawn};
    return drawn;
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = drawnFont();
    painter.setFont(font);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(contentsRect()), text(), option);
}

} // namespace wq::platform
