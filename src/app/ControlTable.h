#pragma once
// Every control of the window as one table: name, kind, caption, place and size in twips, tab
// index, font and colours. The window is built from it row by row; rows run from the front of
// the stacking order to the back.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace wq::app {

enum class ControlKind
{
    List,
    Frame,
    Label,
    Button,
    EditBox,
    Timer,
    PictureBox
};

inline constexpr int kTwipsPerPixel = 15;

struct FontRow
{
    QString family; // empty: the window's default font
    QFont::Weight weight = QFont::Normal;
    qreal pointSize = 0;
};

struct ControlRow
{
    QString name;
    ControlKind kind;
    QString caption;
    int left = 0, top = 0, width = 0, height = 0; // twips; inside Frame2 relative to the frame
    int tabIndex = -1;                            // -1: takes no part in the tab order
    QString parent;                               // empty: the window itself
    FontRow font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    std::optional<QColor> background; // opaque background; none: transparent
    std::optional<QColor> textColor;
    int intervalMs = 0;     // timers only
    QString accessibleName; // for controls whose caption does not say what they are
};

const std::vector<ControlRow> &controlTable();

// The window's caption, client size (twips) and default font.
QString windowCaption();
inline constexpr int kClientWidthTwips = 15270;
inline constexpr int kClientHeightTwips = 10980;
FontRow windowDefaultFont();

// Places, sizes and fonts for the window drawn `scale` times its designed size (the factor comes
// from WindowScale.h; 1 is the designed size, where nothing is changed).
// A rectangle's edges are scaled and rounded each on its own, so controls that meet at the
// designed size still meet; at scale 1 every rectangle is its twips divided by kTwipsPerPixel.
QRect pixelRect(const ControlRow &row, qreal scale);
QSize clientPixels(qreal scale);
// A font is scaled down to the whole number of pixels (at `dotsPerInch`) at or below the exact
// size. Glyph advances are whole pixels, so a fractional size would round every character of a
// line up and make the text wider than its box scaled by the same factor; rounding the size down
// keeps every caption that fits at the designed size fitting.
FontRow scaledFont(const FontRow &font, qreal scale, qreal dotsPerInch);

} // namespace wq::app
