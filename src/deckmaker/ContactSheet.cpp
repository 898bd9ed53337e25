/*
 * Lays the letter pictures out as a grid on one white image, each scaled down, framed and set
 * under its letter. sheetCell() alone decides where a picture goes, and contactSheet() sizes the
 * sheet from the same gaps and label height, so the two must change together.
 */
#include "ContactSheet.h"

#include "ShapePicture.h"

#include <QPainter>

#include <cmath>

namespace wq::deckmaker {

namespace {

constexpr int kGap = 12;
constexpr int kLabelHeight = 32;

QSize cellSize()
{
    return {int(std::lround(kPictureSize.width() * kSheetScale)),
            int(std::lround(kPictureSize.height() * kSheetScale))};
}

} // namespace

QRect sheetCell(int index)
{
    // Index 7 is column 1 of row 1: its left edge is 12 + (width + 12), its top 44 + (height +
    // 44).
    const QSize size = cellSize();
    const int column = index % kSheetColumns;
    const int row = index / kSheetColumns;
    return {kGap + column * (size.width() + kGap),
            kGap + kLabelHeight + row * (size.height() + kLabelHeight + kGap), size.width(),
            size.height()};
}

QImage contactSheet(const QList<LetterPicture> &pictures)
{
    // Rounds up: 24 pictures give 29 / 6 = 4 rows, 25 would give 5.
    const int rows = int((pictures.size() + kSheetColumns - 1) / kSheetColumns);
    const QSize size = cellSize();
    QImage sheet(kGap + kSheetColumns * (size.width() + kGap),
                 kGap + rows * (size.height() + kLabelHeight + kGap), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font;
    font.setPixelSize(kLabelHeight - 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QRect cell = sheetCell(int(i));
        painter.drawImage(cell, pictures[i].image);
        // The outline reaches one pixel past the given width and height, hence the -1.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.drawText(QRect(cell.left(), cell.top() - kLabelHeight, cell.width(), kLabelHeight),
                         Qt::AlignCenter, QString(QLatin1Char(pictures[i].letter)));
    }
    return sheet;
}

} // namespace wq::deckmaker
