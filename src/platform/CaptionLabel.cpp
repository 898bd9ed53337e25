#include "CaptionLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace wq::platform {
namespace {

bool fits(const QString &text, const QFont &font, const QSizeF &box)
{
    QTextLayout layout(text, font);
    QTextOption option;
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
    QFont font = this->font();
    const qreal full = font.pointSizeF();
    if (full <= 0 || fits(text(), font, box))
        return font;
    for (qreal size = full * 0.95; size >= full * 0.4; size *= 0.95) {
        font.setPointSizeF(size);
        if (fits(text(), font, box))
            return font;
    }
    return this->font();
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = drawnFont();
    painter.setFont(font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText));
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(contentsRect()), text(), option);
}

} // namespace wq::platform
