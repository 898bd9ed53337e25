#include "platform/widgets/CaptionLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace wq::platform {
namespace {

// How much room a caption takes laid out in `width`, wrapped at word boundaries.
struct Extent
{
    qreal widestLine = 0; // a word wider than the width makes its line wider
    qreal height = 0;
    int lines = 0;
};

// Lays the text out in `width`, wrapped at word boundaries, and hands each line to `take`.
template <typename Take>
void forEachLine(const QString &text, const QFont &font, qreal width, Take take)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        take(line);
    }
    layout.endLayout();
}

Extent extentOf(const QString &text, const QFont &font, qreal width)
{
    Extent extent;
    forEachLine(text, font, width, [&](const QTextLine &line) {
        extent.height += line.height();
        ++extent.lines;
        extent.widestLine = std::max(extent.widestLine, line.naturalTextWidth());
    });
    return extent;
}

// Whether the caption fits the box, in no more lines than `lines` where that is given.
bool fitsIn(const Extent &extent, const QSizeF &box, int lines = 0)
{
    return extent.widestLine <= box.width() && extent.height <= box.height() &&
           (lines == 0 || extent.lines <= lines);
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
    const QString text = laidOutText();
    const int lines = m_designedWidth > 0 ? int(text.count(QChar::LineSeparator)) + 1 : 0;

    QFont drawn = font;
    const qreal full = font.pointSizeF();
    const Extent atFull = full > 0 ? extentOf(text, font, box.width()) : Extent();
    if (full > 0 && !fitsIn(atFull, box, lines)) {
        // The sizes on offer, largest first: 95 % of the one before, down to 40 %. A smaller size
        // never needs more room, so the sizes that fit are the tail of this list.
        std::vector<qreal> sizes;
        for (qreal size = full * 0.95; size >= full * 0.4; size *= 0.95)
            sizes.push_back(size);
        const auto fitsAt = [&](std::size_t index) {
            QFont smaller = font;
            smaller.setPointSizeF(sizes[index]);
            return fitsIn(extentOf(text, smaller, box.width()), box, lines);
        };
        // Every size tried loads the font, so the search starts from a guess in proportion to the
        // room taken at full size and moves one size at a time: the whole list's answer, sooner.
        qreal guess = full;
        if (atFull.widestLine > 0 && atFull.height > 0)
            guess = full * std::min(box.width() / atFull.widestLine, box.height() / atFull.height);
        const auto guessed = std::partition_point(sizes.begin(), sizes.end(),
                                                  [&](qreal size) { return size > guess; });
        std::size_t index = std::min(std::size_t(guessed - sizes.begin()), sizes.size() - 1);
        if (fitsAt(index)) {
            while (index > 0 && fitsAt(index - 1))
                --index;
        } else {
            while (index < sizes.size() && !fitsAt(index))
                ++index;
        }
        if (index < sizes.size())
            drawn.setPointSizeF(sizes[index]);
    }
    m_fitted = Fitted{this->text(), font, box, drawn, text};
    return drawn;
}

void CaptionLabel::setDesignedLayout(const QFont &font, qreal width)
{
    m_designedFont = font;
    m_designedWidth = width;
    m_fitted.reset();
    update();
}

QString CaptionLabel::laidOutText() const
{
    const QString caption = text();
    if (m_designedWidth <= 0)
        return caption;
    QString laidOut;
    forEachLine(caption, m_designedFont, m_designedWidth, [&](const QTextLine &line) {
        if (line.textStart() > 0)
            laidOut += QChar::LineSeparator;
        laidOut += caption.mid(line.textStart(), line.textLength());
    });
    return laidOut;
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(drawnFont()); // and lays the caption out

    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(contentsRect()), m_fitted->laidOut, option);
}

} // namespace wq::platform
