// A letter's picture: the face it is drawn in, what its shapes may be, and how they are laid out
// and drawn.

#include "DeckMakerTools.h"

#include "deckmaker/ShapePicture.h"
#include "fonts/FontFamilies.h"

#include <QFontInfo>

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

namespace {

// Runs of ink along one axis: the middle of each stretch of rows (or columns) holding ink.
QList<double> inkRuns(const QImage &image, Qt::Orientation along)
{
    // With Qt::Horizontal the scan steps from column to column and the result holds x positions;
    // with Qt::Vertical it steps from row to row and holds y positions.
    const int length = along == Qt::Horizontal ? image.width() : image.height();
    const int across = along == Qt::Horizontal ? image.height() : image.width();
    QList<double> middles;
    int start = -1;
    // Runs one step past the last index, where ink stays false, so a stretch that reaches the
    // image's edge is still closed and recorded.
    for (int i = 0; i <= length; ++i) {
        bool ink = false;
        for (int j = 0; i < length && j < across && !ink; ++j) {
            const QPoint p = along == Qt::Horizontal ? QPoint(i, j) : QPoint(j, i);
            // Mid-grey is the cut: the paler pixels at a stroke's antialiased edge count as paper.
            ink = qGray(image.pixel(p)) < 128;
        }
        if (ink && start < 0)
            start = i;
        if (!ink && start >= 0) {
            // i is the first blank position after the stretch, so the last inked one is i - 1: ink
            // on 10 to 13 is closed at i = 14 and gives (10 + 14 - 1) / 2.0 = 11.5.
            middles << (start + i - 1) / 2.0;
            start = -1;
        }
    }
    return middles;
}

// The faces of Debian's fonts-arphic-ukai and fonts-noto-cjk, which tools/setup.sh installs.
const QString kKaiFace = QStringLiteral("AR PL UKai TW");
const QString kMingFace = QStringLiteral("AR PL UMing TW");
const QString kSerifFace = QStringLiteral("Noto Serif CJK TC");

} // namespace

// Qt Test runs a private slot as a test; a slot whose name ends in _data instead fills the table
// for the slot named before the suffix, which then runs once per row.
class TestShapePicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDrillsKaiFace();
    void checkShapes_data();
    void checkShapes();
    void layout_data();
    void layout();
    void moreShapesNeverLarger();
    void drawsOneShapeLargeAndCentred();
    void spacesShapesEvenly_data();
    void spacesShapesEvenly();
    void onePicturesFace_data();
    void onePicturesFace();
    void singleStrokesCentredAndReadable_data();
    void singleStrokesCentredAndReadable();
};

void TestShapePicture::theDrillsKaiFace()
{
    // Without the build's subsets of the drill's faces: the deck draws any character a learner
    // types, so it takes the full face that the drill's Kai subset is cut from.
    wq::fonts::installFontSubstitutes(QString());
    // QFontInfo reports the face a font resolves to, not the family asked for. The fixed name in
    // the last check keeps two requests that fall back to the same wrong face from passing.
    QFont drills(wq::fonts::kKaiFamily);
    drills.setPixelSize(20);
    QCOMPARE(QFontInfo(shapeFont(40)).family(), QFontInfo(drills).family());
    QCOMPARE(QFontInfo(shapeFont(40)).family(), QStringLiteral("AR PL UKai TW"));
}

void TestShapePicture::checkShapes_data()
{
    QTest::addColumn<QStringList>("shapes");
    QTest::addColumn<QString>("message"); // part of the English half; empty: drawable

    QTest::newRow("one character") << QStringList{"春"} << QString();
    QTest::newRow("three shapes") << QStringList{"春", "夏秋", "冬"} << QString();
    // Splitting at the empty string also yields an empty part at either end; skipping those leaves
    // exactly twelve shapes of one character.
    QTest::newRow("twelve single characters")
        << QString("春夏秋冬東南西北甲乙丙丁").split(QString(), Qt::SkipEmptyParts) << QString();
    QTest::newRow("Latin letters") << QStringList{"ab", "Ø"} << QString();
    QTest::newRow("right-to-left letters, from a fallback face")
        << QStringList{"\u05D0\u05D1\u05D2"} << QString();
    QTest::newRow("a letter with a combining mark") << QStringList{"e\u0301"} << QString();
    // The character takes two UTF-16 units, and the message must name the whole code point, not a
    // surrogate half.
    QTest::newRow("a private-use character no font has")
        << QStringList{"春", "\U0010FFFD"}
        << "no installed font can draw 「\U0010FFFD」 (U+10FFFD)";
    QTest::newRow("a missing character among drawable ones")
        << QStringList{"春\uE0FF夏"} << "no installed font can draw 「\uE0FF」 (U+E0FF)";
    QTest::newRow("a blank braille pattern")
        << QStringList{"\u2800"} << "「\u2800」 (U+2800) draws nothing visible";
    QTest::newRow("eight characters in one shape") << QStringList{"春夏秋冬東南西北"} << QString();
    // 0x20064 - 0x20000 makes 100 characters, all in one shape. Each lies beyond U+FFFF and takes
    // a surrogate pair, hence fromUcs4() rather than a single QChar.
    QTest::newRow("a hundred different rare characters") << QStringList{[] {
        QString text;
        for (char32_t c = 0x20000; c < 0x20064; ++c)
            text += QString::fromUcs4(&c, 1);
        return text;
    }()} << "too many or too long";
    // The dimensions are literal text here, so this row has to follow if the message reports
    // others.
    QTest::newRow("thirty characters in one shape")
        << QStringList{QString(30, u'春')} << "has too many or too long shapes for 433 × 481";
    QTest::newRow("a hundred shapes")
        << QString(100, u'春').split(QString(), Qt::SkipEmptyParts) << "too many or too long";
}

void TestShapePicture::checkShapes()
{
    QFETCH(QStringList, shapes);
    QFETCH(QString, message);
    // Qualified because the test slot of the same name hides the function inside this class. The 7
    // is the line number the problem must carry back.
    const QList<DeckProblem> problems = wq::deckmaker::checkShapes({'k', 7, shapes});
    if (message.isEmpty()) {
        // The failure text can be evaluated even when the check passes; value(0) then gives a
        // default DeckProblem for the empty list, where front() would be invalid.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
    } else {
        // A failed QCOMPARE returns from the test, so front() is reached only with exactly one
        // problem. A shape with a hundred characters must also give one problem, not one per
        // character.
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.front().line, 7);
        QVERIFY2(problems.front().text.contains(message), qPrintable(problems.front().text));
    }
}

void TestShapePicture::layout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    // Only the first entry spells out std::pair: it fixes the list's element type, and the other
    // braces convert to it.
    for (const auto &[count, rows] :
         {std::pair{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {9, 3}, {12, 4}})
        QTest::addRow("%d shapes in %d rows", count, rows) << count << rows;
}

void TestShapePicture::layout()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    const ShapeLayout layout = layOutShapes(QStringList(count, QStringLiteral("春")));
    QVERIFY(layout.pixelSize >= kMinPixelSize);
    QVERIFY(layout.pixelSize <= kMaxPixelSize);
    QCOMPARE(layout.centres.size(), count);
    // Grouping is by exact y, so the shapes of one row must share the very same value; a tiny
    // difference would count as another row. QMap sorts its keys, so ys ascends, while each row's
    // xs keep the order of the layout.
    QMap<double, QList<double>> byRow;
    for (const QPointF &centre : layout.centres) {
        QVERIFY(QRectF(QPointF(), QSizeF(kPictureSize)).contains(centre));
        byRow[centre.y()] << centre.x();
    }
    QCOMPARE(byRow.size(), rows);
    // Rows evenly spaced and centred as a block; each row's shapes evenly spaced and centred.
    const QList<double> ys = byRow.keys();
    QCOMPARE((ys.front() + ys.back()) / 2, kPictureSize.height() / 2.0);
    // From the third row on, each gap is compared with the first; one or two rows leave nothing to
    // compare.
    for (qsizetype i = 2; i < ys.size(); ++i)
        QCOMPARE(ys[i] - ys[i - 1], ys[1] - ys[0]);
    for (const QList<double> &xs : byRow) {
        // In a row of one shape front() equals back(), so that shape must sit on the picture's
        // middle line.
        QCOMPARE((xs.front() + xs.back()) / 2, kPictureSize.width() / 2.0);
        for (qsizetype i = 2; i < xs.size(); ++i)
            QCOMPARE(xs[i] - xs[i - 1], xs[1] - xs[0]);
    }
}

void TestShapePicture::moreShapesNeverLarger()
{
    // Starting at the maximum bounds the first size too. Comparing each count with the one before
    // covers the whole range: equal sizes pass, any growth fails.
    int previous = kMaxPixelSize;
    for (int count = 1; count <= 30; ++count) {
        const int size = layOutShapes(QStringList(count, QStringLiteral("春"))).pixelSize;
        QVERIFY2(size <= previous,
                 qPrintable(QStringLiteral("%1 shapes: %2 px").arg(count).arg(size)));
        previous = size;
    }
}

void TestShapePicture::drawsOneShapeLargeAndCentred()
{
    const QImage picture = drawLetterPicture({QStringLiteral("春")});
    QCOMPARE(picture.size(), kPictureSize);
    // The top left corner stands for the paper, so no ink may reach it; the opposite corner must
    // have the same colour.
    const QRgb paper = picture.pixel(0, 0);
    QVERIFY(qGray(paper) > 200); // a light ground
    QCOMPARE(picture.pixel(picture.width() - 1, picture.height() - 1), paper);
    const QRect ink = inkBox(picture);
    QVERIFY2(ink.height() > 250 && ink.width() > 250,
             qPrintable(QStringLiteral("ink %1 × %2").arg(ink.width()).arg(ink.height())));
    QVERIFY(qAbs(ink.center().x() - kPictureSize.width() / 2) <= 2);
    QVERIFY(qAbs(ink.center().y() - kPictureSize.height() / 2) <= 2);
    // Black ink: the darkest pixel is black.
    int darkest = 255;
    // Only the column through the middle of the ink is scanned, so this works for a character with
    // a stroke crossing that column.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        darkest = std::min(darkest, qGray(picture.pixel(ink.center().x(), y)));
    QCOMPARE(darkest, 0);
}

void TestShapePicture::spacesShapesEvenly_data()
{
    QTest::addColumn<int>("count");
    // Full grids, so that the shapes' ink falls into separate rows and columns.
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
    QTest::newRow("six") << 6;
}

void TestShapePicture::spacesShapesEvenly()
{
    QFETCH(int, count);
    // 口 is a closed outline: a column through it meets the top or bottom stroke and a row meets a
    // side, so one shape gives one unbroken run on each axis.
    const QImage picture = drawLetterPicture(QStringList(count, QStringLiteral("口")));
    const QList<double> xs = inkRuns(picture, Qt::Horizontal);
    const QList<double> ys = inkRuns(picture, Qt::Vertical);
    // Four shapes in a 2 by 2 grid give two runs on each axis, and 2 × 2 = 4; shapes that touched
    // would merge their runs and lower the product.
    QCOMPARE(xs.size() * ys.size(), count);
    for (const QList<double> &runs : {xs, ys}) {
        // Two runs have a single gap, so the comparison needs three or more on an axis. Run
        // middles fall on whole or half pixels, which the tolerance of 1.5 absorbs.
        for (qsizetype i = 2; i < runs.size(); ++i)
            QVERIFY(qAbs((runs[i] - runs[i - 1]) - (runs[1] - runs[0])) <= 1.5);
    }
}

void TestShapePicture::onePicturesFace_data()
{
    QTest::addColumn<QStringList>("shapes");
    QTest::addColumn<QString>("face");

    QTest::newRow("common characters") << QStringList{"春", "夏秋"} << kKaiFace;
    QTest::newRow("a stroke the Kai face has, U+31CF") << QStringList{"\u31CF"} << kKaiFace;
    // One character the Kai face has does not keep the picture in it: all three strokes must move
    // to the other face together.
    QTest::newRow("basic strokes the Kai face lacks, with one it has")
        << QStringList{"\u31CF", "\u31D0", "\u31D1"} << kSerifFace;
    QTest::newRow("Extension A the Kai face has") << QStringList{"\u34E4"} << kKaiFace;
    // Having the character in the face's map is not enough: its glyph is empty, so choosing the
    // Kai face would draw a blank.
    QTest::newRow("Extension A the Kai face maps to an empty glyph")
        << QStringList{"\u3B4E"} << kMingFace;
    QTest::newRow("Extension A the Kai face lacks, beside a common character")
        << QStringList{"春", "\u3402"} << kSerifFace;
    QTest::newRow("Extension B the Kai face has") << QStringList{"\U00020B9F"} << kKaiFace;
    QTest::newRow("Extension B the Kai face maps to an empty glyph")
        << QStringList{"\U00020089"} << kMingFace;
    QTest::newRow("Extension B the Kai face lacks") << QStringList{"\U0002000B"} << kSerifFace;
    QTest::newRow("a compatibility ideograph the Kai face has")
        << QStringList{"\uFA10"} << kKaiFace;
    QTest::newRow("a compatibility ideograph the Kai face lacks")
        << QStringList{"\uFA0E"} << kSerifFace;
}

// The whole picture is drawn in the face named: the Kai face where it has every character, else
// one face that has them all, never the Kai face with the rest filled in from others.
void TestShapePicture::onePicturesFace()
{
    QFETCH(QStringList, shapes);
    QFETCH(QString, face);
    QCOMPARE(pictureFace(shapes), face);
    // Shapes the Kai face cannot draw must still pass the check, since another installed face can.
    const QList<DeckProblem> problems = wq::deckmaker::checkShapes({'f', 6, shapes});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
    const QImage picture = drawLetterPicture(shapes);
    // Ties the two functions together: drawing without a named face must give, pixel for pixel,
    // the picture drawn in the face that pictureFace() names.
    QCOMPARE(picture, drawLetterPicture(shapes, face));
    if (face != kKaiFace) {
        // This also holds for the rows with an empty glyph, so faceHasEvery() has to count such a
        // glyph as lacking.
        QVERIFY(!faceHasEvery(kKaiFace, shapes));
        QVERIFY(picture != drawLetterPicture(shapes, QString())); // the Kai face, filled in
    }
}

void TestShapePicture::singleStrokesCentredAndReadable_data()
{
    // Strokes are extreme cases for ink: a horizontal one is wide but thin, a vertical one tall
    // but thin. That is why the test below measures the larger of width and height.
    QTest::addColumn<QString>("stroke");
    QTest::newRow("U+31D0 horizontal") << "\u31D0";
    QTest::newRow("U+31D1 vertical") << "\u31D1";
    QTest::newRow("U+31D4 dot") << "\u31D4";
    QTest::newRow("U+31CF right-falling, in the Kai face") << "\u31CF";
    QTest::newRow("U+4E36 the dot radical") << "\u4E36";
}

void TestShapePicture::singleStrokesCentredAndReadable()
{
    QFETCH(QString, stroke);
    const QImage picture = drawLetterPicture({stroke});
    const QRect ink = inkBox(picture);
    // Comes first because the centre of an empty box would mean nothing.
    QVERIFY(!ink.isEmpty());
    // It is the ink that must be centred, not the character's cell, in which a lone stroke may sit
    // well off the middle.
    QVERIFY2(
        qAbs(ink.center().x() - kPictureSize.width() / 2) <= 2 &&
            qAbs(ink.center().y() - kPictureSize.height() / 2) <= 2,
        qPrintable(
            QStringLiteral("ink centred at %1, %2").arg(ink.center().x()).arg(ink.center().y())));
    // Drawn at the size a whole character would be, not shrunk to a speck: a dot's ink is then
    // about a sixth of the picture's width.
    QVERIFY2(std::max(ink.width(), ink.height()) >= kPictureSize.width() / 6,
             qPrintable(QStringLiteral("ink %1 × %2").arg(ink.width()).arg(ink.height())));
}

// Supplies main() with the application object that fonts need. The .moc file has to be included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestShapePicture)
#include "tst_shape_picture.moc"
