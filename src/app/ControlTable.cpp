/*
 * Holds the window's layout as data in twips and converts it to pixels for a scale the caller
 * passes in each time. The table is built once and then only read. Control rectangles and the
 * window's own size go through one rounding helper, so their edges follow the same rule; fonts are
 * rounded separately, to whole pixels of the screen.
 */
#include "ControlTable.h"

#include "fonts/FontFamilies.h"
#include "pictures/Deck.h"

#include <algorithm>
#include <cmath>

namespace wq::app {
namespace {

const QString &kMing = fonts::kMingFamily;
const QString &kKai = fonts::kKaiFamily;
const QString &kHeavyMing = fonts::kHeavyMingFamily;

const QColor kBlack(0, 0, 0);

// The letter picture box shows a letter picture at its own size (6495 x 7215 twips).
constexpr int kLetterBoxWidth = pictures::kLetterPictureSize.width() * kTwipsPerPixel;
// pixelRect() divides the 15 out again: 7215 twips are 481 pixels at scale 1, so the picture fits
// its box without scaling.
constexpr int kLetterBoxHeight = pictures::kLetterPictureSize.height() * kTwipsPerPixel;
constexpr int kFeedbackBoxWidth = pictures::kFeedbackPictureSize.width() * kTwipsPerPixel;
constexpr int kFeedbackBoxHeight = pictures::kFeedbackPictureSize.height() * kTwipsPerPixel;

// The rows are positional, so their columns must keep the order of ControlRow's fields. The window
// looks controls and timers up by name, and creates rows without a parent first, which lets Frame2
// stand anywhere among its labels.
std::vector<ControlRow> makeTable()
{
    using K = ControlKind;
    // At 96 dots per inch these sizes are whole pixels: 18 points are 24, 48 are 64 and 14.25 are
    // 19.
    const FontRow heading{kMing, QFont::Bold, 18};
    const FontRow title{kHeavyMing, QFont::Normal, 48};
    const FontRow hint{kKai, QFont::Bold, 14.25};
    const auto topLeft = Qt::AlignLeft | Qt::AlignTop;
    const auto topCentre = Qt::AlignHCenter | Qt::AlignTop;
    // Must equal the name in the frame's own row; a label whose parent is not found would be
    // created without one.
    const QString frame = QStringLiteral("Frame2");

    // clang-format off
    return {
        // name          kind        caption                          left   top    width  height tab parent font     align      background              text colour  interval accessible name
        {"Combo1",       K::List,    {},                              0,     7800,  2415,  300,  11, {},    {},      topLeft,   {},                     {},          0, QStringLiteral("練習時間")},
        {"Frame2",       K::Frame,   QStringLiteral("成績"),          720,   9000,  10335, 1695, 5,  {},    {},      topLeft,   QColor(240, 240, 240),  kBlack,      0, {}},
        {"Label7",       K::Label,   QStringLiteral("使用時間："),    5160,  960,   4335,  495,  9,  frame, heading, topLeft,   {},                     kBlack,      0, {}},
        {"Label6",       K::Label,   QStringLiteral("平均速度："),    5160,  360,   4335,  495,  8,  frame, heading, topLeft,   {},                     kBlack,      0, {}},
        {"Label5",       K::Label,   QStringLiteral("錯誤字數："),    240,   960,   4335,  495,  7,  frame, heading, topLeft,   {},                     kBlack,      0, {}},
        {"Label4",       K::Label,   QStringLiteral("正確字數："),    240,   360,   4335,  495,  6,  frame, heading, topLeft,   {},                     kBlack,      0, {}},
        {"Command2",     K::Button,  QStringLiteral("離開"),          3240,  8280,  2175,  615,  4,  {},    heading, topLeft,   {},                     {},          0, {}},
        {"Command1",     K::Button,  QStringLiteral("開始"),          840,   8280,  2295,  615,  3,  {},    heading, topLeft,   {},                     {},          0, {}},
        {"Text1",        K::EditBox, QStringLiteral("Text1"),         8760,  9840,  1575,  285,  12, {},    {},      topLeft,   {},                     {},          0, QStringLiteral("按鍵輸入")},
        {"Timer2",       K::Timer,   {},                              0,     0,     0,     0,    -1, {},    {},      topLeft,   {},                     {},          1000, {}},
        {"Timer1",       K::Timer,   {},                              0,     0,     0,     0,    -1, {},    {},      topLeft,   {},                     {},          100, {}},
        {"Label8(1)",    K::Label,   QStringLiteral("Bemrith2009"),   480,   360,   3135,  1935, 14, {},    title,   topCentre, QColor(0, 255, 255),    kBlack,      0, {}},
        {"Label9(1)",    K::Label,   QStringLiteral("按\"Esc\"會跳至下一個Tavrin,但每次會以錯兩個計算。"),
                                                                      120,   5880,  2775,  1095, 15, {},    hint,    topLeft,   QColor(255, 192, 255),  kBlack,      0, {}},
        {"Label8(0)",    K::Label,   QStringLiteral("Tavrin"),        10920, 480,   4335,  1215, 13, {},    title,   topCentre, {},                     kBlack,      0, {}},
        {"Image1",       K::PictureBox, {},                           10920, 2880,  kFeedbackBoxWidth, kFeedbackBoxHeight, -1, {},    {},      topLeft,   {},                     {},          0, QStringLiteral("正確")},
        {"Image2",       K::PictureBox, {},                           10920, 2880,  kFeedbackBoxWidth, kFeedbackBoxHeight, -1, {},    {},      topLeft,   {},                     {},          0, QStringLiteral("錯誤")},
        {"Image3",       K::PictureBox, {},                           4080,  360,   kLetterBoxWidth, kLetterBoxHeight, -1, {},    {},      topLeft,   {},                     {},          0, QStringLiteral("字形圖片")},
        {"Label9(0)",    K::Label,   QStringLiteral("請選擇練習時間 (預設為一分鐘)"),
                                                                      0,     7200,  2535,  735,  10, {},    hint,    topLeft,   {},                     kBlack,      0, {}},
        {"Label3",       K::Label,   QStringLiteral("---"),           11640, 9120,  4215,  735,  2,  {},    heading, topLeft,   {},                     kBlack,      0, {}},
        {"Label2",       K::Label,   QStringLiteral("---"),           11640, 8160,  2295,  615,  1,  {},    heading, topLeft,   {},                     kBlack,      0, {}},
        {"Label1",       K::Label,   QStringLiteral("---"),           11760, 7320,  2295,  615,  0,  {},    heading, topLeft,   {},                     kBlack,      0, {}},
    };
    // clang-format on
}

} // namespace

const std::vector<ControlRow> &controlTable()
{
    // Made on the first call and kept until the program ends, so callers may hold pointers to
    // rows, as the window does when it sorts its tab order.
    static const std::vector<ControlRow> table = makeTable();
    return table;
}

QString windowCaption()
{
    return QStringLiteral("WQ 中文輔助字形練習程式");
}

// Controls whose row names no family get this font, through controlFont().
FontRow windowDefaultFont()
{
    return {kMing, QFont::Normal, 9};
}

namespace {

int scaledEdge(int twips, qreal scale)
{
    // The product is already floating point, so the division drops no fraction before rounding;
    // halves round away from zero.
    return int(std::lround(twips * scale / kTwipsPerPixel));
}

} // namespace

QRect pixelRect(const ControlRow &row, qreal scale)
{
    const int left = scaledEdge(row.left, scale);
    const int top = scaledEdge(row.top, scale);
    // The size is the distance between rounded edges, not a rounded size. Frame2 at scale 0.8 runs
    // from 38.4 to 589.6, so from 38 to 590, and is 552 wide; its width rounded alone would give
    // 551 and end a pixel short.
    return {left, top, scaledEdge(row.left + row.width, scale) - left,
            scaledEdge(row.top + row.height, scale) - top};
}

QSize clientPixels(qreal scale)
{
    // Scale 1 gives 1018 x 732 pixels.
    return {scaledEdge(kClientWidthTwips, scale), scaledEdge(kClientHeightTwips, scale)};
}

FontRow scaledFont(const FontRow &font, qreal scale, qreal dotsPerInch)
{
    FontRow scaled = font;
    // At the designed size the exact point size is kept, even if it is no whole number of pixels.
    // Without a positive resolution the conversion below would divide by zero.
    if (scale == 1 || dotsPerInch <= 0)
        return scaled;
    constexpr qreal kPointsPerInch = 72;
    // The small addition keeps a product that should be whole, but comes out a hair under it, from
    // losing a pixel. For example, 18 points at scale 0.8 and 96 dots per inch are 19.2 pixels,
    // cut to 19.
    const qreal pixels = std::floor(font.pointSize * scale * dotsPerInch / kPointsPerInch + 1e-6);
    // Back to points, since FontRow holds points: 19 pixels become 14.25. The floor of one pixel
    // keeps the size above zero, also for rows that leave it at 0.
    scaled.pointSize = std::max(pixels, qreal(1)) * kPointsPerInch / dotsPerInch;
    return scaled;
}

} // namespace wq::app
