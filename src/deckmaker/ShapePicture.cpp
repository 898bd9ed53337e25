#include "ShapePicture.h"

#include "DeckText.h"
#include "PictureShape.h"
#include "fonts/FontFamilies.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace wq::deckmaker {

namespace {

const QColor kInkColour(0, 0, 0);
constexpr double kMargin = 16;
// Share of its cell a shape may fill: the rest keeps neighbouring shapes apart.
constexpr double kCellFill = 0.85;
// Size the shapes are measured at; everything scales linearly from it (the font is unhinted).
constexpr int kMeasureSize = 100;

QPainterPath inkPath(const QString &text, const QFont &font)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

// Whether Qt's font fallback finds a real glyph for every character: where no installed font has
// one, the layout holds glyph 0, the font's empty box.
bool everyGlyphFound(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::all_of(runs.begin(), runs.end(), [](const QGlyphRun &run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return !glyphs.contains(0u);
    });
}

QStringList graphemes(const QString &text)
{
    QStringList found;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = boundaries.toNextBoundary();
        if (end <= start)
            end = text.size();
        found << text.mid(start, end - start);
        start = end;
    }
    return found;
}

// Width and height a shape takes at kMeasureSize: its advance and line height, or its ink where
// that reaches further.
QSizeF measure(const QString &shape, const QFont &font)
{
    const QFontMetricsF metrics(font);
    if (isPictureFileName(shape)) {
        // As high as a line of text, as wide as the picture's proportions make it.
        const QImage image = readPictureShape(shape).image;
        if (image.isNull())
            return {metrics.height(), metrics.height()};
        return {metrics.height() * image.width() / image.height(), metrics.height()};
    }
    const QRectF ink = inkPath(shape, font).boundingRect();
    return {std::max(metrics.horizontalAdvance(shape), ink.width()),
            std::max(metrics.height(), ink.height())};
}

// The shapes that are text, not picture files: the ones a face must have.
QStringList textShapes(const QStringList &shapes)
{
    QStringList text;
    for (const QString &shape : shapes) {
        if (!isPictureFileName(shape))
            text << shape;
    }
    return text;
}

bool hasPrivateUse(const QStringList &shapes)
{
    for (const QString &shape : shapes) {
        const QList<uint> codePoints = shape.toUcs4();
        if (std::any_of(codePoints.begin(), codePoints.end(),
                        [](uint c) { return isPrivateUse(c); }))
            return true;
    }
    return false;
}

} // namespace

QFont shapeFont(int pixelSize)
{
    QFont font;
    // The full faces, not the build's subset: a learner types characters the drill never shows.
    font.setFamilies(QStringList{fonts::kKaiFamily} + fonts::fullFaces(fonts::kKaiFamily));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString installedKaiFace()
{
    for (const QString &family :
         QStringList{fonts::kKaiFamily} + fonts::fullFaces(fonts::kKaiFamily)) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return {};
}

namespace {

// The face itself, with no fallback; an invalid font when the family is not installed. Not kept
// between calls: Qt's own font cache keeps the face loaded, and a font held past the
// application's end would outlive the font database it comes from.
QRawFont rawFace(const QString &family)
{
    const QFont font = pictureFont(family, kMeasureSize);
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.familyName().compare(family, Qt::CaseInsensitive) != 0 &&
        QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return {};
    return raw;
}

// Characters a face need not hold itself: variation selectors choose among a character's glyphs
// and are read from the face's own tables.
bool isVariationSelector(char32_t codePoint)
{
    return (codePoint >= 0xFE00 && codePoint <= 0xFE0F) ||
           (codePoint >= 0xE0100 && codePoint <= 0xE01EF);
}

QStringList candidateFaces()
{
    QStringList faces = QStringList{fonts::kKaiFamily} + fonts::fullFaces(fonts::kKaiFamily);
    for (const QString &family : {fonts::kMingFamily, fonts::kHeavyMingFamily})
        faces << fonts::fullFaces(family);
    QStringList installed = QFontDatabase::families();
    installed.sort(Qt::CaseInsensitive);
    faces << installed;
    faces.removeDuplicates();
    return faces;
}

} // namespace

bool faceHasEvery(const QString &family, const QStringList &shapes)
{
    const QRawFont raw = rawFace(family);
    if (!raw.isValid())
        return false;
    for (const QString &shape : textShapes(shapes)) {
        for (const char32_t codePoint : shape.toUcs4()) {
            if (isVariationSelector(codePoint))
                continue;
            if (!raw.supportsCharacter(codePoint))
                return false;
            // A face may map a character to an empty glyph (the Kai face does so for some of
            // Extensions A and B): that is no glyph either.
            const QList<quint32> glyphs =
                raw.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
            if (glyphs.isEmpty() || raw.pathForGlyph(glyphs.front()).isEmpty())
                return false;
        }
    }
    return true;
}

QString pictureFace(const QStringList &shapes, const QString &namedFace)
{
    // The learner's own font first; a Private Use character is drawn from it or not at all.
    if (!namedFace.isEmpty() && (faceHasEvery(namedFace, shapes) || hasPrivateUse(shapes)))
        return namedFace;
    if (const QString kai = installedKaiFace(); !kai.isEmpty() && faceHasEvery(kai, shapes))
        return kai;
    static const QStringList candidates = candidateFaces();
    for (const QString &family : candidates) {
        if (faceHasEvery(family, shapes))
            return family;
    }
    return {};
}

QFont pictureFont(const QString &face, int pixelSize)
{
    if (face.isEmpty())
        return shapeFont(pixelSize);
    QFont font;
    font.setFamilies({face});
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

ShapeLayout layOutShapes(const QStringList &shapes)
{
    return layOutShapes(shapes, pictureFace(shapes, {}));
}

ShapeLayout layOutShapes(const QStringList &shapes, const QString &face)
{
    const QFont font = pictureFont(face, kMeasureSize);
    QSizeF largest;
    for (const QString &shape : shapes)
        largest = largest.expandedTo(measure(shape, font));
    if (shapes.isEmpty() || largest.isEmpty())
        return {};
    const double width = kPictureSize.width() - 2 * kMargin;
    const double height = kPictureSize.height() - 2 * kMargin;
    const auto count = int(shapes.size());
    ShapeLayout best;
    int bestColumns = 1;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double scale = std::min(width / columns * kCellFill / largest.width(),
                                      height / rows * kCellFill / largest.height());
        const int pixelSize = std::min(kMaxPixelSize, int(std::floor(kMeasureSize * scale)));
        if (pixelSize > best.pixelSize) {
            best.pixelSize = pixelSize;
            bestColumns = columns;
        }
    }
    const int rows = (count + bestColumns - 1) / bestColumns;
    const double cellWidth = width / bestColumns;
    const double cellHeight = height / rows;
    const QPointF middle(kPictureSize.width() / 2.0, kPictureSize.height() / 2.0);
    for (int i = 0; i < count; ++i) {
        const int row = i / bestColumns;
        const int inRow = std::min(bestColumns, count - row * bestColumns);
        const double left = middle.x() - inRow * cellWidth / 2;
        const double top = middle.y() - rows * cellHeight / 2;
        best.centres.append(
            {left + (i % bestColumns + 0.5) * cellWidth, top + (row + 0.5) * cellHeight});
    }
    return best;
}

QList<DeckProblem> checkShapes(const LetterShapes &letter)
{
    return checkShapes(letter, pictureFace(letter.shapes, {}));
}

QList<DeckProblem> checkShapes(const LetterShapes &letter, const QString &face)
{
    const int pixelSize = layOutShapes(letter.shapes, face).pixelSize;
    for (const QString &shape : letter.shapes) {
        if (isPictureFileName(shape)) {
            if (const PictureShape picture = readPictureShape(shape); !picture.ok())
                return {{letter.line, picture.error}};
        }
    }
    if (pixelSize < kMinPixelSize) {
        const QString size =
            QStringLiteral("%1 × %2").arg(kPictureSize.width()).arg(kPictureSize.height());
        // A shape of several characters may be several shapes written without blanks.
        const bool longShape =
            std::any_of(letter.shapes.begin(), letter.shapes.end(),
                        [](const QString &shape) { return graphemes(shape).size() > 1; });
        const QString text = DeckText::tr("letter %1 has too many or too long shapes for %2: "
                                          "they would be %3 px (at least %4 px)")
                                 .arg(letter.letter)
                                 .arg(size)
                                 .arg(pixelSize)
                                 .arg(kMinPixelSize);
        return {{letter.line,
                 longShape ? text + DeckText::tr("; put blanks between separate shapes") : text}};
    }
    const QFont font = pictureFont(face, kMeasureSize);
    for (const QString &shape : textShapes(letter.shapes)) {
        // A character with its combining marks is checked as the reader sees it, whole.
        for (const QString &cluster : graphemes(shape)) {
            if (!everyGlyphFound(cluster, font)) {
                const QList<uint> codePoints = cluster.toUcs4();
                char32_t missing = codePoints.front();
                for (const char32_t codePoint : codePoints) {
                    if (!everyGlyphFound(QString::fromUcs4(&codePoint, 1), font)) {
                        missing = codePoint;
                        break;
                    }
                }
                const QString character = characterText(missing);
                // A face is empty here only where no one face had every character; a face that
                // lacks one is the face the learner named.
                if (!face.isEmpty())
                    return {
                        {letter.line, DeckText::tr("the font %1 has no %2").arg(face, character)}};
                return {
                    {letter.line, DeckText::tr("no installed font can draw %1").arg(character)}};
            }
            if (inkPath(cluster, font).isEmpty()) {
                const QString character = characterText(cluster.toUcs4().front());
                return {{letter.line, DeckText::tr("%1 draws nothing visible").arg(character)}};
            }
        }
    }
    return {};
}

QImage drawLetterPicture(const QStringList &shapes)
{
    return drawLetterPicture(shapes, pictureFace(shapes, {}));
}

QImage drawLetterPicture(const QStringList &shapes, const QString &face)
{
    QImage picture(kPictureSize, QImage::Format_RGB32);
    picture.fill(pictures::kPaperColour);
    const ShapeLayout layout = layOutShapes(shapes, face);
    const QFont font = pictureFont(face, std::max(1, layout.pixelSize));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double lineHeight = QFontMetricsF(font).height();
    for (qsizetype i = 0; i < layout.centres.size(); ++i) {
        if (isPictureFileName(shapes[i])) {
            const QImage image = readPictureShape(shapes[i]).image;
            if (image.isNull())
                continue;
            const QSizeF size(lineHeight * image.width() / image.height(), lineHeight);
            QRectF box(QPointF(), size);
            box.moveCenter(layout.centres[i]);
            painter.drawImage(box, image);
            continue;
        }
        const QPainterPath path = inkPath(shapes[i], font);
        painter.fillPath(path.translated(layout.centres[i] - path.boundingRect().center()),
                         kInkColour);
    }
    return picture;
}

} // namespace wq::deckmaker
