// make_deck: draws the drill's picture deck into a folder.
//
// For each of the deck's letter keys (a..w and y, src/pictures/Deck.h) it writes <letter>.bmp, a
// drawing of the letter picture's size of the keyboard's letter area with that one key lit up and,
// below it, two resting hands with the finger that presses the key lit up in the same colour. No
// letters are printed anywhere: the learner has to know where the key is. It also writes
// correct.bmp and incorrect.bmp at the feedback pictures' size, the green and red verdict pictures.
// Everything is drawn here, by code, so the build needs no picture files. The output is the same
// byte for byte on every run.

#include "fonts/FontFamilies.h"
#include "pictures/Deck.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr int letterWidth = wq::pictures::kLetterPictureSize.width();
constexpr int letterHeight = wq::pictures::kLetterPictureSize.height();
constexpr int verdictWidth = wq::pictures::kFeedbackPictureSize.width();
constexpr int verdictHeight = wq::pictures::kFeedbackPictureSize.height();

// One key unit (key pitch) in pixels, the gap between neighbouring keys and the padding of the
// keyboard case around the keys.
constexpr double unit = 39.0;
constexpr double keyGap = 5.0;
constexpr double casePad = 14.0;

// The letter rows as on a real keyboard: each row starts a little further right than the one
// above it (offsets in key units, measured from the left edge of the Q key).
struct KeyRow
{
    std::string_view keys;
    double offset;
};
constexpr std::array<KeyRow, 3> keyRows{{
    {"qwertyuiop", 0.00},
    {"asdfghjkl", 0.25},
    {"zxcvbnm", 0.75},
}};
// The space bar sits in a fourth row, from the middle of X to past M.
constexpr double spaceLeft = 2.25;
constexpr double spaceRight = 8.50;
constexpr int keyboardColumns = 10;
constexpr int keyboardRows = 4;

// Touch-typing finger of each key, pinky first. The home-row column (in the middle row, counted
// in key units like the keys themselves) says where that finger rests.
struct Finger
{
    std::string_view keys;
    double homeColumn;
};
using Hand = std::array<Finger, 4>;
constexpr Hand leftHand{{{"qaz", 0}, {"wsx", 1}, {"edc", 2}, {"rfvtgb", 3}}};
constexpr Hand rightHand{{{"p", 9}, {"ol", 8}, {"ik", 7}, {"yhnujm", 6}}};
constexpr std::array<double, 4> fingerLength{62, 80, 88, 80}; // pinky, ring, middle, index

// Colours: a warm paper background, a slate keyboard case with pale keys, and one strong orange
// for whatever the learner should look at.
constexpr QColor paperColour = wq::pictures::kPaperColour;
const QColor caseColour(91, 102, 117);
const QColor caseEdgeColour(67, 76, 89);
const QColor keyColour(243, 244, 246);
const QColor keyEdgeColour(160, 168, 178);
const QColor keyLipColour(196, 202, 210);
const QColor litColour(245, 160, 30);
const QColor litEdgeColour(150, 72, 0);
const QColor handColour(232, 226, 216);
const QColor handEdgeColour(150, 140, 126);

// Layout: keyboard at the top, hands below, the whole block centred in the picture.
constexpr double keyboardWidth = keyboardColumns * unit;
constexpr double keyboardHeight = keyboardRows * unit;
constexpr double caseHeight = keyboardHeight + 2 * casePad;
constexpr double handGap = 34.0; // case bottom to the tip of the longest finger
constexpr double palmHeight = 100.0;
constexpr double blockHeight = caseHeight + handGap + 88.0 + palmHeight;
constexpr double originX = (letterWidth - keyboardWidth) / 2;
constexpr double caseTop = (letterHeight - blockHeight) / 2;
constexpr double originY = caseTop + casePad;
constexpr double palmTop = caseTop + caseHeight + handGap + 88.0;

QRectF keyRect(double column, int row, double width = 1.0)
{
    return QRectF(originX + column * unit + keyGap / 2, originY + row * unit + keyGap / 2,
                  width * unit - keyGap, unit - keyGap);
}

void drawKey(QPainter &p, const QRectF &r, bool lit)
{
    p.setPen(Qt::NoPen);
    if (lit) {
        QColor glow = litColour;
        glow.setAlpha(110);
        p.setBrush(glow);
        p.drawRoundedRect(r.adjusted(-5, -5, 5, 5), 9, 9);
        p.setPen(QPen(litEdgeColour, 3.0));
        p.setBrush(litColour);
        p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), 6, 6);
        return;
    }
    p.setBrush(keyLipColour);
    p.drawRoundedRect(r.translated(0, 2), 5, 5);
    p.setPen(QPen(keyEdgeColour, 1.0));
    p.setBrush(keyColour);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

void drawKeyboard(QPainter &p, char litKey)
{
    const QRectF caseRect(originX - casePad, caseTop, keyboardWidth + 2 * casePad, caseHeight);
    p.setPen(QPen(caseEdgeColour, 2.0));
    p.setBrush(caseColour);
    p.drawRoundedRect(caseRect, 14, 14);

    // Plain keys first, the lit one last so its glow lies over its neighbours.
    std::optional<QRectF> lit;
    for (int row = 0; row < static_cast<int>(keyRows.size()); ++row) {
        const KeyRow &keys = keyRows[row];
        for (std::size_t i = 0; i < keys.keys.size(); ++i) {
            const QRectF r = keyRect(keys.offset + static_cast<double>(i), row);
            if (keys.keys[i] == litKey)
                lit = r;
            else
                drawKey(p, r, false);
        }
    }
    drawKey(p, keyRect(spaceLeft, 3, spaceRight - spaceLeft), false);
    if (lit)
        drawKey(p, *lit, true);
}

QPainterPath capsule(const QRectF &r)
{
    QPainterPath path;
    const double radius = r.width() / 2;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// One resting hand, fingers up, seen from above. `mirrored` is the right hand: its thumb is on
// the left side of the palm.
void drawHand(QPainter &p, const Hand &hand, bool mirrored, char litKey)
{
    constexpr double fingerWidth = 28.0;
    constexpr double thumbWidth = 30.0;
    constexpr double thumbLength = 80.0;
    constexpr double thumbTilt = 25.0; // degrees away from straight up, towards the other hand

    std::array<QPainterPath, 4> fingers;
    double palmLeft = letterWidth;
    double palmRight = 0;
    for (std::size_t f = 0; f < hand.size(); ++f) {
        const double x = originX + (keyRows[1].offset + hand[f].homeColumn + 0.5) * unit;
        const QRectF r(x - fingerWidth / 2, palmTop - fingerLength[f], fingerWidth,
                       fingerLength[f] + 20.0);
        fingers[f] = capsule(r);
        palmLeft = std::min(palmLeft, r.left() - 2);
        palmRight = std::max(palmRight, r.right() + 2);
    }

    QPainterPath whole;
    whole.addRoundedRect(QRectF(palmLeft, palmTop, palmRight - palmLeft, palmHeight), 28, 28);
    for (const QPainterPath &finger : fingers)
        whole = whole.united(finger);

    const double thumbBaseX = mirrored ? palmLeft + 12 : palmRight - 12;
    QTransform toThumb;
    toThumb.translate(thumbBaseX, palmTop + 62);
    toThumb.rotate(mirrored ? -thumbTilt : thumbTilt);
    const QPainterPath thumb =
        toThumb.map(capsule(QRectF(-thumbWidth / 2, -thumbLength, thumbWidth, thumbLength + 15)));
    whole = whole.united(thumb).simplified();

    p.setPen(QPen(handEdgeColour, 1.5));
    p.setBrush(handColour);
    p.drawPath(whole);

    // The finger for the lit key, drawn over the hand up to the knuckle line.
    for (std::size_t f = 0; f < hand.size(); ++f) {
        if (hand[f].keys.find(litKey) == std::string_view::npos)
            continue;
        QPainterPath knuckles;
        knuckles.addRect(QRectF(0, 0, letterWidth, palmTop + 8));
        p.setPen(QPen(litEdgeColour, 2.5));
        p.setBrush(litColour);
        p.drawPath(fingers[f].intersected(knuckles));
    }
}

QImage letterPicture(char letter)
{
    QImage image(letterWidth, letterHeight, QImage::Format_RGB32);
    image.fill(paperColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawKeyboard(p, letter);
    drawHand(p, leftHand, false, letter);
    drawHand(p, rightHand, true, letter);
    return image;
}

// A family that can draw traditional Chinese: the window's Ming faces first.
std::optional<QString> chineseFamily()
{
    const QStringList installed = QFontDatabase::families(QFontDatabase::TraditionalChinese);
    for (const QString &wanted : wq::fonts::fullFaces(wq::fonts::kMingFamily)) {
        if (installed.contains(wanted))
            return wanted;
    }
    if (!installed.isEmpty())
        return installed.first();
    return std::nullopt;
}

enum class Verdict
{
    Correct,
    Incorrect
};

QImage verdictPicture(Verdict verdict, const QFont &font)
{
    const bool good = verdict == Verdict::Correct;
    const QColor fill = good ? QColor(47, 158, 68) : QColor(214, 51, 51);
    const QColor edge = good ? QColor(30, 110, 45) : QColor(150, 30, 30);

    QImage image(verdictWidth, verdictHeight, QImage::Format_RGB32);
    image.fill(fill);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(edge, 4.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, verdictWidth - 4, verdictHeight - 4));

    // The mark across the upper part, the word below it.
    QPen markPen(Qt::white, 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(markPen);
    if (good) {
        const QPointF tick[] = {{56, 31}, {71, 46}, {99, 14}};
        p.drawPolyline(tick, 3);
    } else {
        p.drawLine(QPointF(60, 13), QPointF(93, 46));
        p.drawLine(QPointF(93, 13), QPointF(60, 46));
    }

    // The word goes through a path with an outline of its own colour: the Ming face has no real
    // bold, and the extra stroke makes it read heavy enough at a glance.
    const QString word = good ? QStringLiteral("正確") : QStringLiteral("錯誤");
    QPainterPath text;
    text.addText(0, 0, font, word);
    const QRectF wordBox(0, 58, verdictWidth, verdictHeight - 64);
    text.translate(wordBox.center() - text.boundingRect().center());
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(text);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "BMP"))
        return true;
    std::fprintf(stderr, "make_deck: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text needs a GUI application; no window is ever shown, so run headless by default.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: make_deck <outdir>\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "make_deck: cannot create folder %s\n", qPrintable(outDir));
        return 1;
    }
    const QDir dir(outDir);

    const std::optional<QString> family = chineseFamily();
    if (!family) {
        std::fprintf(stderr, "make_deck: no installed font can draw traditional Chinese\n");
        return 1;
    }
    QFont font(*family);
    font.setPixelSize(44);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    for (const char32_t c : {U'正', U'確', U'錯', U'誤'}) {
        if (!metrics.inFontUcs4(c)) {
            std::fprintf(stderr, "make_deck: font %s lacks a verdict character\n",
                         qPrintable(QFontInfo(font).family()));
            return 1;
        }
    }

    int failures = 0;
    const auto write = [&](const QImage &image, const QString &name) {
        if (!save(image, dir.filePath(name)))
            ++failures;
    };
    for (const char letter : wq::pictures::kDeckLetters)
        write(letterPicture(letter), wq::pictures::letterFileName(letter));
    write(verdictPicture(Verdict::Correct, font), wq::pictures::correctFileName());
    write(verdictPicture(Verdict::Incorrect, font), wq::pictures::incorrectFileName());
    return failures == 0 ? 0 : 1;
}
