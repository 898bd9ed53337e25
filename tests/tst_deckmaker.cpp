// Making a deck: the font, what a letter's shapes may be, how they are laid out and drawn, how
// the deck is put into its folder (all or nothing), and the command as a learner runs it.

#include "DeckMakerFixture.h"

#include "deckmaker/ContactSheet.h"
#include "deckmaker/DeckCommand.h"
#include "deckmaker/DeckFolder.h"
#include "deckmaker/DeckText.h"
#include "deckmaker/LookAlike.h"
#include "deckmaker/ShapePicture.h"
#include "fonts/FontFamilies.h"
#include "SystemTraits.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

namespace {

// WQ_PIC_DIR comes from the build and must be a string literal, since QStringLiteral takes nothing
// else. Besides the two feedback pictures below, folders() copies every .bmp of this folder to
// give its made-up program folders an installed deck.
const QString kSampleFolder = QStringLiteral(WQ_PIC_DIR);
// The programs as the system names their files.
const QString kDrillFile = QStringLiteral("wq-drill" WQ_EXECUTABLE_SUFFIX);
// The tests that start this path as a process are languages(), programWithoutKaiFace() and
// programRunsWithoutDisplay(). The others call the command inside the test process through
// runCommand(), so they do not need the program to have been built at this path.
const QString kDeckMaker = QStringLiteral(WQ_BUILD_DIR "/wq-drill-deck" WQ_EXECUTABLE_SUFFIX);
// Windows, where the program folder is the learner's own (a zip's or the per-user installer's).
const bool kOnWindows = QSysInfo::productType() == QLatin1String("windows");
// Must stay below kSampleFolder: constants of one source file are initialised in the order they
// are written, and these paths are put together from it at start-up. runCommand() uses this pair
// unless a test passes its own, as folders() does.
const SamplePictures kSample{kSampleFolder + QLatin1String("/correct.bmp"),
                             kSampleFolder + QLatin1String("/incorrect.bmp")};

// A file that cannot be opened gives the same empty array as an empty file. A comparison therefore
// proves that a file is there only when the expected bytes are not empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held; its folder must exist already. QVERIFY and QCOMPARE return from the
// function they stand in, so a failure here is recorded but the calling test goes on to its next
// line. The file is closed when the function returns, so a program started afterwards reads the
// whole text.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every file under a folder with a digest of its bytes, hidden ones included: what "unchanged"
// means.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The map sorts by path, so two snapshots compare equal whatever order the folder was listed
    // in. A file added, removed, renamed or changed in its bytes makes them differ; times and
    // permissions do not count.
    QMap<QString, QByteArray> files;
    // Hidden entries are included so that a temporary file or folder left behind by a failed write
    // shows up as a difference. QDir::System adds entries such as links whose target is gone.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the folder, as in "pic/a.bmp", and folders() relies on that to tell
        // which files lie in the deck's folder. A folder is entered too, so an empty one counts.
        // Its mark is 6 bytes long and a raw SHA-1 digest 20, so a folder can never pass for a
        // file.
        files[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isDir()
                ? QByteArray("folder")
                : QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1);
    }
    return files;
}

// Gives writeDeck() one picture for each letter of kDeckLetters without drawing any text, which
// keeps the folder tests apart from the fonts. The 8 × 8 size is the mark the tests look for: a
// file that loads at that size is the new picture and not the few bytes of text a test put there
// before.
QList<DeckPicture> plainDeck(const QColor &colour)
{
    QList<DeckPicture> pictures;
    // Stops at the string's closing zero, so kDeckLetters must be a zero-terminated string. It
    // holds 24 letters, a to w and y, and the counts 25 and 27 in the folder tests are built on
    // that.
    for (const char *letter = kDeckLetters; *letter; ++letter) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        pictures.append({QString(QLatin1Char(*letter)) + QLatin1String(".bmp"), image});
    }
    return pictures;
}

// Rectangle around every pixel darker than mid-grey.
QRect inkBox(const QImage &image)
{
    // Starts as a null rectangle, and uniting a null rectangle with another gives the other one. A
    // picture without ink therefore returns a rectangle whose isEmpty() is true, which several
    // tests use to ask whether anything was drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Smoothed edges fade from ink to paper, and the pixels at 128 or lighter are left
            // out. The box can thus be a pixel or so tighter than the glyph's outline, which is
            // one reason the tests of centring allow 2 pixels.
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Runs of ink along one axis: the middle of each stretch of rows (or columns) holding ink.
QList<double> inkRuns(const QImage &image, Qt::Orientation along)
{
    const int length = along == Qt::Horizontal ? image.width() : image.height();
    const int across = along == Qt::Horizontal ? image.height() : image.width();
    QList<double> middles;
    int start = -1;
    // Goes one step past the last row or column. There `ink` stays false, and this closes a run
    // that reaches the edge of the picture; without the extra step such a run would be lost.
    for (int i = 0; i <= length; ++i) {
        bool ink = false;
        // The test of i against length comes first so that no pixel outside the picture is read on
        // the extra step. The search ends at the first dark pixel, as one is enough to make the
        // row or column count as ink.
        for (int j = 0; i < length && j < across && !ink; ++j) {
            const QPoint p = along == Qt::Horizontal ? QPoint(i, j) : QPoint(j, i);
            ink = qGray(image.pixel(p)) < 128;
        }
        if (ink && start < 0)
            start = i;
        if (!ink && start >= 0) {
            // The run covers start to i - 1, both included. With ink in rows 10 to 13, start is 10
            // and the first blank row is 14, so the middle is (10 + 14 - 1) / 2.0 = 11.5. Dividing
            // by 2.0 keeps the half.
            middles << (start + i - 1) / 2.0;
            start = -1;
        }
    }
    return middles;
}

// What one call of the command gave back. In the tables below status 0 goes with a deck, a preview
// or the help, 1 with a shape file or folder that is refused, and 2 with arguments that make no
// sense.
struct CommandResult
{
    int status;
    QString out;
    QString err;
};

// Runs the command inside the test process with strings in place of the terminal, so output and
// errors can be checked apart. Relative names in the arguments are taken from the current folder,
// which is why many tests change it first. The expected texts are English, so a test that changes
// DeckText's language must put it back.
CommandResult runCommand(const QStringList &arguments, const SamplePictures &sample = kSample)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = runDeckCommand(arguments, sample, outStream, errStream);
    // Both streams are flushed before the strings are copied into the result, so that nothing the
    // command wrote is still waiting in a stream.
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace

// Qt Test calls these slots in the order they are declared. A slot ending in _data fills a table,
// and the slot of the same name then runs once for each row. The slots share no members: what can
// leak from one to the next is the state of the process, namely the current folder and the
// language of DeckText, so the tests that change either set it again before they end.
class TestDeck : public QObject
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
    void lookAlikes_data();
    void lookAlikes();
    void canonicalFormsAlikeWhateverTheFaces();
    void newFolder();
    void existingFolderKeepsItsOwnFeedbackPictures();
    void refusedFolder_data();
    void refusedFolder();
    void missingSamplePictureIsANote_data();
    void missingSamplePictureIsANote();
    void failedMoveLeavesFolderUnchanged();
    void command_data();
    void command();
    void commandNotes_data();
    void commandNotes();
    void commandUsage_data();
    void commandUsage();
    void manyProblemsAreCut();
    void folders_data();
    void folders();
    void privateUse_data();
    void privateUse();
    void pictureFileForAShape();
    void preview();
    void languages_data();
    void languages();
    void linesFitTheTerminal_data();
    void linesFitTheTerminal();
    void programRunsWithoutDisplay();
    void programWithoutKaiFace();
};

void TestDeck::theDrillsKaiFace()
{
    // Without the build's subsets of the drill's faces: the deck draws any character a learner
    // types, so it takes the full face that the drill's Kai subset is cut from.
    wq::fonts::installFontSubstitutes(QString());
    // QFontInfo tells which face the system really picked, where QFont would just repeat the
    // family asked for. The two pixel sizes differ on purpose of no check: the family alone is
    // compared.
    QFont drills(wq::fonts::kKaiFamily);
    drills.setPixelSize(20);
    QCOMPARE(QFontInfo(shapeFont(40)).family(), QFontInfo(drills).family());
    // The line above would also pass if both fonts fell back to the same wrong face. Naming the
    // expected family rules that out.
    QCOMPARE(QFontInfo(shapeFont(40)).family(), QStringLiteral("AR PL UKai TW"));
}

// Each row is the list of shapes on one letter's line. The rows cover three ways to be refused: no
// font has the character, a font has it but it leaves no ink, or the shapes would have to be drawn
// too small.
void TestDeck::checkShapes_data()
{
    QTest::addColumn<QStringList>("shapes");
    QTest::addColumn<QString>("message"); // part of the English half; empty: drawable

    QTest::newRow("one character") << QStringList{"春"} << QString();
    QTest::newRow("three shapes") << QStringList{"春", "夏秋", "冬"} << QString();
    QTest::newRow("twelve single characters")
        << QString("春夏秋冬東南西北甲乙丙丁").split(QString(), Qt::SkipEmptyParts) << QString();
    QTest::newRow("Latin letters") << QStringList{"ab", "Ø"} << QString();
    QTest::newRow("right-to-left letters, from a fallback face")
        << QStringList{"\u05D0\u05D1\u05D2"} << QString();
    QTest::newRow("a letter with a combining mark") << QStringList{"e\u0301"} << QString();
    QTest::newRow("a private-use character no font has")
        << QStringList{"春", "\U0010FFFD"}
        << "no installed font can draw 「\U0010FFFD」 (U+10FFFD)";
    // The two drawable characters around the missing one must add nothing: checkShapes() expects
    // exactly one problem, and its text has to name the one character at fault.
    QTest::newRow("a missing character among drawable ones")
        << QStringList{"春\uE0FF夏"} << "no installed font can draw 「\uE0FF」 (U+E0FF)";
    // A font can have a glyph for this character and still draw blank paper. Finding a glyph is
    // therefore not enough; the check has to notice that there is no ink.
    QTest::newRow("a blank braille pattern")
        << QStringList{"\u2800"} << "「\u2800」 (U+2800) draws nothing visible";
    QTest::newRow("eight characters in one shape") << QStringList{"春夏秋冬東南西北"} << QString();
    // Builds one shape of 0x64 = 100 different characters, U+20000 to U+20063. Each lies beyond
    // U+FFFF and takes two units in a QString, so the text is 200 units long, and fromUcs4 is what
    // writes each pair. The row expects the refusal for size and not one for a missing glyph.
    QTest::newRow("a hundred different rare characters") << QStringList{[] {
        QString text;
        for (char32_t c = 0x20000; c < 0x20064; ++c)
            text += QString::fromUcs4(&c, 1);
        return text;
    }()} << "too many or too long";
    // A single long shape is refused just as many short ones are, because it has to shrink until
    // it fits the picture's width. The message gives the picture's size, 433 × 481.
    QTest::newRow("thirty characters in one shape")
        << QStringList{QString(30, u'春')} << "has too many or too long shapes for 433 × 481";
    QTest::newRow("a hundred shapes")
        << QString(100, u'春').split(QString(), Qt::SkipEmptyParts) << "too many or too long";
}

void TestDeck::checkShapes()
{
    QFETCH(QStringList, shapes);
    QFETCH(QString, message);
    const QList<DeckProblem> problems = wq::deckmaker::checkShapes({'k', 7, shapes});
    if (message.isEmpty()) {
        // value(0) may be called on an empty list, which is the passing case here, where front()
        // may not. It gives an empty problem and so an empty text.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
    } else {
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.front().line, 7);
        QVERIFY2(problems.front().text.contains(message), qPrintable(problems.front().text));
    }
}

// In each of these pairs the number of rows is the square root of the count, rounded up: 5 has the
// root 2.24 and goes into 3 rows, 9 fits 3 exactly, and 12 with 3.46 needs 4. A new pair should
// come from the layout's own rule and not from this pattern alone.
void TestDeck::layout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    for (const auto &[count, rows] :
         {std::pair{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {9, 3}, {12, 4}})
        QTest::addRow("%d shapes in %d rows", count, rows) << count << rows;
}

void TestDeck::layout()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    // The same character is repeated so that the count is the one thing that changes between rows;
    // shapes of different widths could lead to other sizes.
    const ShapeLayout layout = layOutShapes(QStringList(count, QStringLiteral("春")));
    QVERIFY(layout.pixelSize >= kMinPixelSize);
    QVERIFY(layout.pixelSize <= kMaxPixelSize);
    QCOMPARE(layout.centres.size(), count);
    // Groups the centres by their exact y. The layout must give every shape of a row the very same
    // value, as a difference in the last digit would open a new row here. The map's keys come out
    // from top to bottom.
    QMap<double, QList<double>> byRow;
    for (const QPointF &centre : layout.centres) {
        QVERIFY(QRectF(QPointF(), QSizeF(kPictureSize)).contains(centre));
        byRow[centre.y()] << centre.x();
    }
    QCOMPARE(byRow.size(), rows);
    // Rows evenly spaced and centred as a block; each row's shapes evenly spaced and centred.
    const QList<double> ys = byRow.keys();
    // The first and last row lie equally far from the middle. For a single row both ends are the
    // same value, so it has to sit at half the height, 240.5 in a picture 481 high.
    QCOMPARE((ys.front() + ys.back()) / 2, kPictureSize.height() / 2.0);
    // Starts at 2 because two neighbouring gaps need three rows. With one or two rows there is
    // nothing to compare and the loop does not run; the loop over a row's shapes below works the
    // same way.
    for (qsizetype i = 2; i < ys.size(); ++i)
        QCOMPARE(ys[i] - ys[i - 1], ys[1] - ys[0]);
    // A row that is not full is centred by itself. Three shapes in two rows leave one row with a
    // single shape, whose x must then be the middle of the width and not the place of a first
    // column.
    for (const QList<double> &xs : byRow) {
        QCOMPARE((xs.front() + xs.back()) / 2, kPictureSize.width() / 2.0);
        for (qsizetype i = 2; i < xs.size(); ++i)
            QCOMPARE(xs[i] - xs[i - 1], xs[1] - xs[0]);
    }
}

void TestDeck::moreShapesNeverLarger()
{
    // Starting from the largest size allowed makes the first pass a check of the upper limit.
    // Afterwards each size is held against the one before it, and equal sizes are accepted, since
    // one more shape may still fit the same grid. The smallest readable size is left to
    // checkShapes() to enforce, so it is not asserted here.
    int previous = kMaxPixelSize;
    for (int count = 1; count <= 30; ++count) {
        const int size = layOutShapes(QStringList(count, QStringLiteral("春"))).pixelSize;
        QVERIFY2(size <= previous,
                 qPrintable(QStringLiteral("%1 shapes: %2 px").arg(count).arg(size)));
        previous = size;
    }
}

void TestDeck::drawsOneShapeLargeAndCentred()
{
    const QImage picture = drawLetterPicture({QStringLiteral("春")});
    QCOMPARE(picture.size(), kPictureSize);
    // The corner lies outside the ink, so its colour is taken as the paper's. The opposite corner
    // must match it.
    const QRgb paper = picture.pixel(0, 0);
    QVERIFY(qGray(paper) > 200); // a light ground
    QCOMPARE(picture.pixel(picture.width() - 1, picture.height() - 1), paper);
    const QRect ink = inkBox(picture);
    // More than 250 pixels each way is over half of a picture 433 wide and 481 high. A character
    // drawn at the size of ordinary text would fail here.
    QVERIFY2(ink.height() > 250 && ink.width() > 250,
             qPrintable(QStringLiteral("ink %1 × %2").arg(ink.width()).arg(ink.height())));
    // Two pixels are allowed because both sides round: QRect::center() gives whole pixels, and 433
    // / 2 becomes 216 in whole numbers. The face's own smoothing at the edges can move the box a
    // little as well.
    QVERIFY(qAbs(ink.center().x() - kPictureSize.width() / 2) <= 2);
    QVERIFY(qAbs(ink.center().y() - kPictureSize.height() / 2) <= 2);
    // Black ink: the darkest pixel is black.
    int darkest = 255;
    // Looks down one column alone, the one through the middle of the ink. That is enough for 春,
    // whose horizontal strokes cross it; a character that is open in the middle would need another
    // column.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        darkest = std::min(darkest, qGray(picture.pixel(ink.center().x(), y)));
    QCOMPARE(darkest, 0);
}

void TestDeck::spacesShapesEvenly_data()
{
    QTest::addColumn<int>("count");
    // Full grids, so that the shapes' ink falls into separate rows and columns.
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
    QTest::newRow("six") << 6;
}

// Repeats 口 because its top stroke spans its width and its sides span its height. Each shape
// therefore gives one unbroken run along either axis, and runs can be counted as columns and rows.
void TestDeck::spacesShapesEvenly()
{
    QFETCH(int, count);
    const QImage picture = drawLetterPicture(QStringList(count, QStringLiteral("口")));
    const QList<double> xs = inkRuns(picture, Qt::Horizontal);
    const QList<double> ys = inkRuns(picture, Qt::Vertical);
    // In a full grid the columns times the rows make the count, for instance 2 × 3 = 6. Shapes
    // that touch would melt into one run and make the product too small.
    QCOMPARE(xs.size() * ys.size(), count);
    for (const QList<double> &runs : {xs, ys}) {
        // The middles fall on whole or half pixels and the shapes may be placed at fractions of
        // one, so two equal gaps can measure a little apart. With two runs there is just one gap
        // and nothing to compare.
        for (qsizetype i = 2; i < runs.size(); ++i)
            QVERIFY(qAbs((runs[i] - runs[i - 1]) - (runs[1] - runs[0])) <= 1.5);
    }
}

// The faces of Debian's fonts-arphic-ukai and fonts-noto-cjk, which tools/setup.sh installs.
const QString kKaiFace = QStringLiteral("AR PL UKai TW");
// The rows below expect this face for characters to which the Kai face gives an empty glyph.
const QString kMingFace = QStringLiteral("AR PL UMing TW");
// The rows below expect this face for characters the Kai face does not have at all. The same name
// appears in the command's notes that commandNotes() checks.
const QString kSerifFace = QStringLiteral("Noto Serif CJK TC");

// Each row pairs a letter's shapes with the one face that has to draw them. The rows depend on the
// exact coverage of the installed faces, so another release of a font can change which row a
// character belongs in.
void TestDeck::onePicturesFace_data()
{
    QTest::addColumn<QStringList>("shapes");
    QTest::addColumn<QString>("face");

    QTest::newRow("common characters") << QStringList{"春", "夏秋"} << kKaiFace;
    QTest::newRow("a stroke the Kai face has, U+31CF") << QStringList{"\u31CF"} << kKaiFace;
    // One of the three strokes is in the Kai face, yet the whole picture moves to the other face.
    // This is the row that would fail if each character chose its face alone.
    QTest::newRow("basic strokes the Kai face lacks, with one it has")
        << QStringList{"\u31CF", "\u31D0", "\u31D1"} << kSerifFace;
    QTest::newRow("Extension A the Kai face has") << QStringList{"\u34E4"} << kKaiFace;
    // The font's character table lists this character, but the glyph behind it is blank. A test
    // that asks the table alone would say the Kai face has it and the learner would get an empty
    // picture, so a blank glyph has to count as lacking.
    QTest::newRow("Extension A the Kai face maps to an empty glyph")
        << QStringList{"\u3B4E"} << kMingFace;
    // 春 by itself would be drawn in the Kai face. Its neighbour takes it along into the other
    // face, so the look of a common character depends on what shares its picture.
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
void TestDeck::onePicturesFace()
{
    QFETCH(QStringList, shapes);
    QFETCH(QString, face);
    // pictureFace() names the face, and the lines below hold the other functions to its answer:
    // checkShapes() must accept the shapes, and drawing without a face must give the same pixels
    // as drawing with this one named.
    QCOMPARE(pictureFace(shapes), face);
    const QList<DeckProblem> problems = wq::deckmaker::checkShapes({'f', 6, shapes});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
    const QImage picture = drawLetterPicture(shapes);
    QCOMPARE(picture, drawLetterPicture(shapes, face));
    // Where another face was chosen, the choice must have been needed and must be visible. The
    // first check shows that the Kai face really falls short; the second shows that the picture
    // differs from one filled in character by character.
    if (face != kKaiFace) {
        QVERIFY(!faceHasEvery(kKaiFace, shapes));
        QVERIFY(picture != drawLetterPicture(shapes, QString())); // the Kai face, filled in
    }
}

// Strokes leave most of a character's square empty, and their ink often lies far from its middle.
// They are the cases where centring by the font's own box and centring by the ink give different
// pictures.
void TestDeck::singleStrokesCentredAndReadable_data()
{
    QTest::addColumn<QString>("stroke");
    QTest::newRow("U+31D0 horizontal") << "\u31D0";
    QTest::newRow("U+31D1 vertical") << "\u31D1";
    QTest::newRow("U+31D4 dot") << "\u31D4";
    QTest::newRow("U+31CF right-falling, in the Kai face") << "\u31CF";
    QTest::newRow("U+4E36 the dot radical") << "\u4E36";
}

// The middle of the ink itself has to be at the middle of the picture, within 2 pixels. The second
// limit is 433 / 6 = 72 pixels for the longer side of the ink, so a long thin stroke passes by its
// length and need not be thick.
void TestDeck::singleStrokesCentredAndReadable()
{
    QFETCH(QString, stroke);
    const QImage picture = drawLetterPicture({stroke});
    const QRect ink = inkBox(picture);
    QVERIFY(!ink.isEmpty());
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

// `same` says whether lookAlikes() must report the two letters. The rows with true can be caught
// by any of the three tests in lookAlikes() below. The rows with false are pairs that a reader can
// tell apart, and they keep the limit for a difference in pixels from being set too high.
void TestDeck::lookAlikes_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");

    QTest::newRow("the same character") << QStringList{"春"} << QStringList{"春"} << true;
    QTest::newRow("the same shapes, the same way")
        << QStringList{"東", "南西"} << QStringList{"東", "南西"} << true;
    // In Unicode the first character is defined as equal to the second, so the pair counts as the
    // same whatever the two glyphs look like in the installed faces.
    // canonicalFormsAlikeWhateverTheFaces() tests that route alone.
    QTest::newRow("U+FA10 and U+585A, a compatibility pair")
        << QStringList{"\uFA10"} << QStringList{"\u585A"} << true;
    QTest::newRow("U+F91D and U+6B04, a compatibility pair")
        << QStringList{"\uF91D"} << QStringList{"\u6B04"} << true;
    // Look-alikes a learner meets: a radical form and its character, a stroke and its character,
    // a compatibility ideograph of Extension B's block and its ordinary form.
    QTest::newRow("U+2ECF ⻏ and U+961D 阝")
        << QStringList{"\u2ECF"} << QStringList{"\u961D"} << true;
    QTest::newRow("U+31D1 ㇑ and U+4E28 丨")
        << QStringList{"\u31D1"} << QStringList{"\u4E28"} << true;
    QTest::newRow("U+31D0 ㇐ and U+4E00 一")
        << QStringList{"\u31D0"} << QStringList{"\u4E00"} << true;
    QTest::newRow("U+2F800 and U+4E3D 丽")
        << QStringList{"\U0002F800"} << QStringList{"\u4E3D"} << true;
    // Characters that Unicode defines as equal are matched within a longer list as well. Compare
    // the row further down with U+31D1 beside 春, where a stroke and its character are not.
    QTest::newRow("U+2F800 beside another shape and U+4E3D 丽 beside it")
        << QStringList{"春", "\U0002F800"} << QStringList{"春", "\u4E3D"} << true;
    QTest::newRow("U+2F08 ⼈ and U+4EBA 人")
        << QStringList{"\u2F08"} << QStringList{"\u4EBA"} << true;
    QTest::newRow("U+2E85 ⺅ and U+4EBB 亻")
        << QStringList{"\u2E85"} << QStringList{"\u4EBB"} << true;
    QTest::newRow("different characters") << QStringList{"春"} << QStringList{"夏"} << false;
    QTest::newRow("一 and 二") << QStringList{"一"} << QStringList{"二"} << false;
    QTest::newRow("丨 and 亅, a hook apart") << QStringList{"丨"} << QStringList{"亅"} << false;
    QTest::newRow("阝 and 卩") << QStringList{"阝"} << QStringList{"卩"} << false;
    QTest::newRow("人 and 入") << QStringList{"人"} << QStringList{"入"} << false;
    QTest::newRow("日 and 曰") << QStringList{"日"} << QStringList{"曰"} << false;
    QTest::newRow("U+31D0 ㇐ and U+31D1 ㇑, two strokes")
        << QStringList{"\u31D0"} << QStringList{"\u31D1"} << false;
    QTest::newRow("乙 and U+31E0 ㇠") << QStringList{"乙"} << QStringList{"\u31E0"} << false;
    // A stroke and its character match when each is the letter's one shape, as in the row for
    // U+31D1 above. Beside 春 the two lists are judged by their pictures, and those differ enough
    // to be told apart.
    QTest::newRow("a form among other shapes is compared as drawn")
        << QStringList{"\u31D1", "春"} << QStringList{"\u4E28", "春"} << false;
    QTest::newRow("己 and 已, a gap apart") << QStringList{"己"} << QStringList{"已"} << false;
    QTest::newRow("土 and 士, stroke lengths") << QStringList{"土"} << QStringList{"士"} << false;
    QTest::newRow("未 and 末") << QStringList{"未"} << QStringList{"末"} << false;
    QTest::newRow("王 and 玉, a dot apart") << QStringList{"王"} << QStringList{"玉"} << false;
    // The learner sees the shapes in their places, so a letter is not the same as another one with
    // its shapes swapped. Comparing the lists as sets would break this row.
    QTest::newRow("the same shapes in another order")
        << QStringList{"東", "南"} << QStringList{"南", "東"} << false;
}

void TestDeck::lookAlikes()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, same);
    const QImage a = drawLetterPicture(first);
    const QImage b = drawLetterPicture(second);
    // The same characters, whatever the installed faces draw; as drawn; or as forms drawn in one
    // face.
    const bool shapes = sameShapes(first, second);
    const double difference = pictureDifference(a, b);
    const bool forms = formsLookAlike(first, second);
    // One of the three is enough for a match, and for a row with false all three have to say no.
    // When a row fails, the message shows each answer, which tells whether the characters, the
    // pixels or the forms decided it.
    QVERIFY2((shapes || difference < kLookAlikeDifference || forms) == same,
             qPrintable(QStringLiteral("same shapes %1, difference %2, forms alike %3")
                            .arg(shapes)
                            .arg(difference)
                            .arg(forms)));
    // Letter c with 口 is there to be left out of the report, and b is listed after it although its
    // line comes earlier. One problem for a and b alone shows that every pair is compared and not
    // just neighbours in the list.
    const QList<DeckProblem> problems = wq::deckmaker::lookAlikes(
        {{'a', 1, a, first}, {'c', 3, drawLetterPicture({"口"}), {"口"}}, {'b', 2, b, second}});
    QCOMPARE(problems.size(), same ? 1 : 0);
    if (same) {
        // The problem is placed on the later of the two lines, 2 and not 1: reading from the top,
        // that is where the clash appears. Both letters and both lines still stand in the text.
        QCOMPARE(problems.front().line, 2);
        QVERIFY2(problems.front().text.contains(
                     QLatin1String("letters a (line 1) and b (line 2) look alike: give one of "
                                   "them other shapes")),
                 qPrintable(problems.front().text));
    }
}

// A face that has U+2F800 draws it in its own style, unlike the Kai face's 丽 beside it (WenQuanYi
// Zen Hei, where installed): the two are one character all the same.
void TestDeck::canonicalFormsAlikeWhateverTheFaces()
{
    // Turns the picture of 丽 left to right to get one that differs clearly without needing another
    // font. The characters handed over beside it are the true pair, U+2F800 and 丽.
    QImage otherStyle = drawLetterPicture({"丽"}).mirrored(true, false);
    const QList<DeckProblem> problems = wq::deckmaker::lookAlikes(
        {{'a', 1, otherStyle, {"\U0002F800"}}, {'b', 2, drawLetterPicture({"丽"}), {"丽"}}});
    // Makes sure that the pixels alone would not match. The problem counted below must then come
    // from comparing the characters; if the pictures were alike, this test would prove nothing.
    QVERIFY2(pictureDifference(otherStyle, drawLetterPicture({"丽"})) >= kLookAlikeDifference,
             "the fixture must look different");
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.front().line, 2);
}

void TestDeck::newFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pic"));
    // An empty string from writeDeck() means success, and any other text is the reason it refused.
    // The folder does not exist yet and is named with a slash at its end, as completion in a shell
    // leaves it.
    QCOMPARE(writeDeck(folder + QLatin1Char('/'), plainDeck(Qt::white), kSample), QString());
    QStringList expected;
    for (const char *letter = kDeckLetters; *letter; ++letter)
        expected << QString(QLatin1Char(*letter)) + QLatin1String(".bmp");
    expected << QStringLiteral("correct.bmp") << QStringLiteral("incorrect.bmp");
    expected.sort();
    // Lists hidden files and folders too, so that the 24 letters and 2 feedback pictures are shown
    // to be the whole content and not just part of it.
    QCOMPARE(QDir(folder).entryList(
                 QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    // One letter is loaded as a sample. The size of 8 × 8 shows that it is a readable picture from
    // plainDeck().
    QCOMPARE(QImage(folder + QLatin1String("/k.bmp")).size(), QSize(8, 8));
    QCOMPARE(fileBytes(folder + QLatin1String("/correct.bmp")), fileBytes(kSample.correctPath));
    QCOMPARE(fileBytes(folder + QLatin1String("/incorrect.bmp")), fileBytes(kSample.incorrectPath));
    // Only the new folder in its parent: no temporary folder left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"pic"});
    // A folder made by QTemporaryDir is open to its owner alone. The finished deck must not keep
    // such narrow rights, or other users of the computer could not play with it.
    QVERIFY(QFileInfo(folder).permissions().testFlag(QFileDevice::ReadOther));
}

// The folder holds one file of each kind: a feedback picture of the learner's, which must stay, a
// letter's picture, which must be replaced, and a file that is no part of a deck, which must be
// left alone. incorrect.bmp is absent and so is copied from the sample.
void TestDeck::existingFolderKeepsItsOwnFeedbackPictures()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("correct.bmp")), "my own");
    writeFile(dir.filePath(QStringLiteral("a.bmp")), "old a");
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "mine");
    QCOMPARE(writeDeck(dir.path(), plainDeck(Qt::white), kSample), QString());
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("correct.bmp"))), QByteArray("my own"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("incorrect.bmp"))),
             fileBytes(kSample.incorrectPath));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("a.bmp"))).size(), QSize(8, 8));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("mine"));
    // 24 letters, 2 feedback pictures and notes.txt make 27. Hidden entries count, so a backup of
    // the old a.bmp left in the folder would make it 28.
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
        27);
}

// `kind` is a word that refusedFolder() turns into an arrangement on the disk; a new row needs its
// own branch there, or the folder is simply a new one and the deck is written. `message` is the
// part of the reason that tells the cases apart.
void TestDeck::refusedFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a file, not a folder") << "file"
                                          << "not a folder";
    QTest::newRow("parent missing") << "no parent"
                                    << "its parent folder";
    QTest::newRow("a folder no one can create in") << "proc"
                                                   << "cannot write in it";
    QTest::newRow("a read-only folder") << "read-only"
                                        << "cannot write in it";
    QTest::newRow("a new folder under a read-only parent") << "read-only parent"
                                                           << "cannot create the folder in its "
                                                              "parent folder";
    QTest::newRow("a new folder where nothing can be created") << "proc parent"
                                                               << "cannot create the folder in its "
                                                                  "parent folder /proc/self";
    QTest::newRow("the sample picture unreadable") << "unreadable sample"
                                                   << "cannot copy correct.bmp";
}

void TestDeck::refusedFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("pic"));
    // A copy, so that the row with an unreadable sample can change a path without touching the
    // kSample that the other tests share.
    SamplePictures sample = kSample;
    if (kind == QLatin1String("file")) {
        writeFile(folder, "a file");
    } else if (kind == QLatin1String("no parent")) {
        folder = dir.filePath(QStringLiteral("nothing/pic"));
    } else if (kind == QLatin1String("proc")) {
        // The system may have no folder of this kind, and then the name is empty and the row is
        // skipped. Where there is one, it refuses new files from everybody, so the row also works
        // for a user whom permissions do not stop.
        folder = wq::test::folderNoOneWritesIn();
        if (folder.isEmpty())
            QSKIP("no folder here that no one writes in");
    } else if (kind == QLatin1String("read-only")) {
        // Permissions do not stop the root user on Linux, and they work differently on other
        // systems. There the write would succeed and the row would fail for no fault of the
        // program, so it is skipped.
        if (!wq::test::permissionsBind())
            QSKIP("read-only folders take new files here");
        QVERIFY(QDir().mkdir(folder));
        // Reading and entering stay allowed and only creating files is not. writeDeck() can
        // therefore look into the folder, and snapshot() can list it, while the first write fails.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else if (kind == QLatin1String("read-only parent")) {
        if (!wq::test::permissionsBind())
            QSKIP("read-only folders take new files here");
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("locked"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        folder = dir.filePath(QStringLiteral("locked/pic"));
    } else if (kind == QLatin1String("proc parent")) {
        if (wq::test::folderNoOneWritesIn().isEmpty())
            QSKIP("no folder here that no one writes in");
        folder = wq::test::folderNoOneWritesIn() + QStringLiteral("/pic");
    } else if (kind == QLatin1String("unreadable sample")) {
        sample.correctPath = dir.filePath(QStringLiteral("correct.bmp"));
        QVERIFY(QDir().mkdir(sample.correctPath)); // a folder: there, but no file to copy
    }
    // Taken after the row's folders and locks are in place, so that the comparison shows only what
    // writeDeck() did. It covers the parent folder too, where a temporary folder might otherwise
    // be left.
    const auto before = snapshot(dir.path());
    const QString problem = writeDeck(folder, plainDeck(Qt::white), sample);
    QVERIFY2(problem.contains(message), qPrintable(problem));
    QCOMPARE(snapshot(dir.path()), before);
    // Gives the owner the right to write again, because QTemporaryDir could not empty a locked
    // folder when it removes its own. Most rows lack one of the two paths, and setPermissions()
    // then returns false and changes nothing.
    for (const QString &path : {folder, dir.filePath(QStringLiteral("locked"))})
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    // The place to put right is the parent and not the new folder, so the reason has to give the
    // parent's path.
    if (kind == QLatin1String("read-only parent"))
        QVERIFY2(problem.contains(dir.filePath(QStringLiteral("locked"))), qPrintable(problem));
}

// The program's own deck without its correct.bmp: the letters are still written, and the note
// says what is missing.
void TestDeck::missingSamplePictureIsANote_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("correct.bmp") << "correct.bmp";
    QTest::newRow("incorrect.bmp") << "incorrect.bmp";
}

void TestDeck::missingSamplePictureIsANote()
{
    QFETCH(QString, missing);
    QTemporaryDir dir;
    SamplePictures sample = kSample;
    // A reference to one of the two paths inside `sample`: assigning to `gone` below changes what
    // writeDeck() is given, while the other path still leads to the real picture.
    QString &gone =
        missing == QLatin1String("correct.bmp") ? sample.correctPath : sample.incorrectPath;
    // No folder program/pic is made, so the file is missing. That is treated more gently than the
    // unreadable sample in refusedFolder(): a file that is missing leads to a note, one that is
    // there but cannot be copied stops the deck.
    gone = dir.filePath(QStringLiteral("program/pic/") + missing);
    const QString folder = dir.filePath(QStringLiteral("pic"));
    QStringList notes;
    // The deck still succeeds, so the return value is empty and the missing picture is told
    // through the list of notes instead.
    QCOMPARE(writeDeck(folder, plainDeck(Qt::white), sample, &notes), QString());
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.front().contains(QStringLiteral("the sample picture %1 is missing, so there is "
                                                   "no %2")
                                        .arg(gone, missing)),
             qPrintable(notes.front()));
    // 24 letters and the one feedback picture that could be copied make 25.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 25);
    QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + missing));
}

void TestDeck::failedMoveLeavesFolderUnchanged()
{
    // k.bmp is a folder with something in it: the move of the new k.bmp fails after a to j are
    // in place, and those are put back.
    QTemporaryDir dir;
    // a and c have old pictures and b has none, so undoing takes two different steps: the old
    // a.bmp and c.bmp must come back with their bytes, while the new b.bmp must go away
    // altogether.
    writeFile(dir.filePath(QStringLiteral("a.bmp")), "old a");
    writeFile(dir.filePath(QStringLiteral("c.bmp")), "old c");
    // A file can be moved over another file, but not over a folder that holds something. This
    // gives a failure in the middle of the moves that needs no special rights, so it works for any
    // user.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("k.bmp/inside")));
    const auto before = snapshot(dir.path());
    const QString problem = writeDeck(dir.path(), plainDeck(Qt::white), kSample);
    QVERIFY2(problem.contains(QLatin1String("cannot put k.bmp in place")), qPrintable(problem));
    QVERIFY(problem.contains(QLatin1String("the folder is unchanged")));
    QCOMPARE(snapshot(dir.path()), before);
}

void TestDeck::command_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // on standard error; the file name and line lead

    // The key is written as a capital and must still make k.bmp. The line has three shapes, one of
    // them two characters long. This is the one row with status 0, and command() spells out these
    // shapes when it checks the picture.
    QTest::newRow("a good file") << shapeFile({{'k', "K 丙 丁丁 冰"}}) << 0 << QString();
    QTest::newRow("a missing letter")
        << shapeFile({{'u', ""}}) << 1
        << "shapes.txt:23: end of file, but no line for the letter(s) u";
    // The problem is placed on the second of the two lines, where it is noticed, and names both so
    // that the learner can join them.
    QTest::newRow("a letter twice") << shapeFile({}, "a 冰\n") << 1
                                    << "shapes.txt:25: letter a is on lines 1, 25: a letter has "
                                       "one line; put all its shapes on "
                                       "it, as in 「a 春 冰」";
    QTest::newRow("a letter run into its shape")
        << shapeFile({{'a', "a春"}}) << 1
        << "shapes.txt:1: unknown key 「a春」: put a blank between the letter a and its shapes";
    QTest::newRow("an unknown key")
        << shapeFile({}, "? 春\n") << 1
        << "shapes.txt:25: unknown key 「?」: a key is one letter, a–w or y";
    QTest::newRow("no shape") << shapeFile({{'w', "w"}}) << 1
                              << "shapes.txt:23: letter w has no shape";
    // Bytes are counted from 1, and the blank counts: w is byte 1, the blank 2, and the bad byte
    // 3. Once a line is not UTF-8 there are no characters to count, so this message speaks of
    // bytes where the next ones speak of characters.
    QTest::newRow("not UTF-8")
        << shapeFile({{'w', "w \xB5"}}) << 1
        << "shapes.txt:23: not UTF-8 text (byte 3 of the line is 0xB5); save "
           "the file as UTF-8";
    QTest::newRow("a character no font draws")
        << shapeFile({{'w', "w 松\U00017000"}}) << 1
        << "shapes.txt:23: no installed font can draw 「\U00017000」 (U+17000)";
    QTest::newRow("a private-use character")
        << shapeFile({{'w', "w 松\xF4\x8F\xBF\xBD"}}) << 1
        << "shapes.txt:23: U+10FFFD is a Private Use character: name its font with --font "
           "FAMILY-OR-FILE, or give a picture";
    // Counted in characters from 1: w, the blank, 松, then the mark as character 4. The mark cannot
    // be seen in an editor, so its place and its name are what the learner has to find it by.
    QTest::newRow("a right-to-left mark") << shapeFile({{'w', "w 松\u200F松"}}) << 1
                                          << "shapes.txt:23: character 4 is the invisible format "
                                             "character U+200F RIGHT-TO-LEFT MARK";
    QTest::newRow("a control character") << shapeFile({{'w', "w \x1B]0;title\x07"}}) << 1
                                         << "shapes.txt:23: character 3 is the control character "
                                            "U+001B";
    // 2 bytes for the key and its blank and 5000 more make the 5002 of the message, well past the
    // limit of 1024.
    QTest::newRow("a very long line") << shapeFile({{'w', "w " + QByteArray(5000, 'w')}}) << 1
                                      << "shapes.txt:23: line too long (5002 bytes, at most 1024)";
    // The line is 1 + 200 × 4 = 801 bytes long, since a blank and 松 take 1 and 3 bytes. It stays
    // under the limit of 1024 and so gets past the check of the row above to the one for the size
    // of the shapes.
    QTest::newRow("too many shapes")
        << shapeFile({{'w', "w" + QByteArray(" 松").repeated(200)}}) << 1
        << "shapes.txt:23: letter w has too many or too long shapes";
    QTest::newRow("a picture file that is not there")
        << shapeFile({{'w', "w 松 root.png"}}) << 1 << "shapes.txt:23: no picture file ";
}

void TestDeck::command()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The file is then named plainly, as a learner in that folder would type it, and the messages
    // can be compared from their first character on without a temporary path in them.
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    QVERIFY(QDir().mkdir(QStringLiteral("pic")));
    // An old picture serves both outcomes. A good file has to replace it and say so, and a refused
    // one has to leave its bytes as they are.
    writeFile(QStringLiteral("pic/a.bmp"), "old a");
    const auto before = snapshot(QStringLiteral("pic"));

    const CommandResult result = runCommand({QStringLiteral("shapes.txt"), QStringLiteral("pic")});
    QCOMPARE(result.status, status);
    if (status == 0) {
        // The one letter picture already there was a deck's: replaced, and said so.
        QCOMPARE(result.err,
                 QStringLiteral("pic: replaced 1 letter picture(s) of the deck that was there\n"));
        QVERIFY(result.out.contains(QLatin1String("wrote 24 letter pictures into pic")));
        for (const char *letter = kDeckLetters; *letter; ++letter) {
            const QImage picture(QStringLiteral("pic/%1.bmp").arg(QLatin1Char(*letter)));
            QCOMPARE(picture.size(), kPictureSize);
            // k is left out here because the row gives it other shapes than madeUpShape() would;
            // it is checked by itself below. Both sides use the same fonts, so the pictures can be
            // compared pixel by pixel.
            if (*letter != 'k')
                QCOMPARE(picture, drawLetterPicture({madeUpShape(*letter)}));
        }
        QCOMPARE(QImage(QStringLiteral("pic/k.bmp")),
                 drawLetterPicture(
                     {QStringLiteral("丙"), QStringLiteral("丁丁"), QStringLiteral("冰")}));
        // The folder had no correct.bmp of its own, so the sample's has to be copied byte for
        // byte.
        QCOMPARE(fileBytes(QStringLiteral("pic/correct.bmp")), fileBytes(kSample.correctPath));
    } else {
        const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One problem and the closing line, and nothing more. A mistake in the file must not set
        // off further messages about the same line.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(message), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("wq-drill-deck: nothing written"));
        QCOMPARE(snapshot(QStringLiteral("pic")), before);
        QVERIFY(result.out.isEmpty());
    }
    // Leaves the temporary folder before it is removed at the end of the function; some systems
    // refuse to remove the folder a process is in.
    QDir::setCurrent(QDir::tempPath());
}

// The rows with status 0 are notes beside a deck that is made, and the rows with 1 are refusals.
// commandNotes() counts the lines, so `lines` must list every one that is expected, apart from the
// closing line of a refusal.
void TestDeck::commandNotes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("folder"); // "pic", or "prog": a program folder holding pic/
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines"); // on standard error, in order, each a part of its line

    QTest::newRow("x and z lines are skipped, with one note")
        << shapeFile({}, "x 甲\nz 乙\n") << "pic" << 0
        << QStringList{"shapes.txt: skipped the lines of x and z (line(s) 25, 26): the drill never "
                       "shows these letters"};
    QTest::newRow("strokes the Kai face lacks")
        << shapeFile({{'f', "f ㇏ ㇐ ㇑"}}) << "pic" << 0
        << QStringList{"wq-drill-deck: letter(s) f drawn in Noto Serif CJK TC: AR PL UKai TW lacks "
                       "some of them"};
    // Letters that went to the same other face share one line. Without that, a learner with many
    // rare shapes would get a line for each letter.
    QTest::newRow("two letters in another face, one line")
        << shapeFile({{'f', "f ㇐"}, {'g', "g 㐂"}}) << "pic" << 0
        << QStringList{"letter(s) f, g drawn in Noto Serif CJK TC: AR PL UKai TW lacks some of "
                       "them"};
    // The line of a has 春 too, so the two keys share a shape. This is reported as a shared shape
    // and not as look-alikes, and in one line although both would be true.
    QTest::newRow("the same shape on two keys")
        << shapeFile({{'b', "b 春"}}) << "pic" << 1
        << QStringList{"shapes.txt:2: shape 「春」 is on letter a (line 1) and letter b (line 2): "
                       "each shape belongs to one key"};
    QTest::newRow("a compatibility ideograph and its ordinary form")
        << shapeFile({{'c', "c \uFA10"}, {'m', "m \u585A"}}) << "pic" << 1
        << QStringList{"shapes.txt:13: letters c (line 3) and m (line 13) look alike: give one of "
                       "them other shapes"};
    QTest::newRow("three keys alike: one line names them all")
        << shapeFile({{'c', "c \u31D0"}, {'m', "m \u4E00"}, {'n', "n \u2F00"}}) << "pic" << 1
        << QStringList{"shapes.txt:14: letters c (line 3), m (line 13) and n (line 14) look alike"};
    // b and d are alike, and so are m and y, but the two groups have nothing in common. They are
    // reported on the later line of each, 4 and 24, in the order of the file.
    QTest::newRow("two groups alike, a line each")
        << shapeFile({{'b', "b \u2F08"}, {'d', "d \u4EBA"}, {'m', "m \u585A"}, {'y', "y \uFA10"}})
        << "pic" << 1 << QStringList{"shapes.txt:4: ", "shapes.txt:24: "};
    // 20 characters twice, without a blank, are one shape of 40. At 3 bytes each the line has 2 +
    // 120 = 122 bytes, so its length is no problem; the size of 8 px is, against the smallest
    // allowed of 40.
    QTest::newRow("one shape too long to read: blanks separate shapes")
        << shapeFile(
               {{'w', "w " + QByteArray("春夏秋冬東南西北甲乙丙丁天地星川花鳥風雲").repeated(2)}})
        << "pic" << 1
        << QStringList{
               "shapes.txt:23: letter w has too many or too long shapes for 433 × 481: they "
               "would be 8 px (at least 40 px); put blanks between separate shapes"};
    QTest::newRow("the program's folder, with /pic forgotten")
        << shapeFile() << "prog" << 1
        << QStringList{"prog: this is the program's folder, not its picture folder: did you mean "
                       "prog/pic?"};
}

void TestDeck::commandNotes()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, folder);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    QVERIFY(QDir().mkpath(QStringLiteral("prog/pic")));
    writeFile(QStringLiteral("prog/") + kDrillFile, "the drill");
    // Covers the whole temporary folder and not just the deck's, so a refused command is shown to
    // have written nothing anywhere near it.
    const auto before = snapshot(dir.path());
    const CommandResult result = runCommand({QStringLiteral("shapes.txt"), folder});
    // Goes back before the checks, because a failed check leaves the function at once. The paths
    // used below are whole ones and do not depend on the current folder.
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    const QStringList shown = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A refusal ends with a line of its own, which the table does not list; hence one more when
    // the status is not 0.
    QCOMPARE(shown.size(), lines.size() + (status == 0 ? 0 : 1));
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(shown[i].contains(lines[i]), qPrintable(shown[i]));
    if (status == 0) {
        QVERIFY(QFileInfo::exists(dir.filePath(folder + QLatin1String("/y.bmp"))));
    } else {
        QCOMPARE(shown.back(), QStringLiteral("wq-drill-deck: nothing written"));
        QCOMPARE(snapshot(dir.path()), before);
    }
}

// The message is looked for on standard output when the status is 0 and on standard error
// otherwise. Status 2 marks arguments that cannot be understood; a file that is not there gives 1,
// as the last row shows.
void TestDeck::commandUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: wq-drill-deck";
    // Asking for help wins over the other arguments, so the name beside it is neither counted nor
    // opened.
    QTest::newRow("-h among others") << QStringList{"a", "-h"} << 0 << "SHAPE_FILE: UTF-8 text";
    QTest::newRow("--font without its value")
        << QStringList{"a", "b", "--font"} << 2 << "--font needs a value";
    QTest::newRow("--font naming no font")
        << QStringList{"--font", "No Such Face 7", "a", "b"} << 2
        << "--font No Such Face 7: no such font file or installed family";
    QTest::newRow("--preview with a folder too")
        << QStringList{"--preview", "sheet.png", "a", "b"} << 2 << "with --preview, needs one";
    // The learner has left out the name of the sheet, so the shape file stands where it belongs.
    // Insisting on .png keeps the command from writing a picture over the learner's text.
    QTest::newRow("--preview not a PNG")
        << QStringList{"--preview", "shapes.txt", "a"} << 2 << "give a name ending in .png";
    QTest::newRow("nothing") << QStringList{} << 2 << "needs two arguments";
    QTest::newRow("one") << QStringList{"shapes.txt"} << 2 << "needs two arguments";
    QTest::newRow("three") << QStringList{"a", "b", "c"} << 2 << "needs two arguments";
    QTest::newRow("unknown option")
        << QStringList{"--colour", "a", "b"} << 2 << "unknown option --colour";
    // After -- a name that begins with a hyphen is a file and not an option. The status is 1,
    // which shows that the arguments were accepted and that the search for the file is what
    // failed.
    QTest::newRow("file named like an option, after --")
        << QStringList{"--", "-shapes.txt", "pic"} << 1 << "-shapes.txt: no such file";
}

void TestDeck::commandUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    const CommandResult result = runCommand(arguments);
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    // Help was asked for and belongs on standard output, where it can be piped into a pager.
    // Complaints belong on standard error.
    const QString shown = status == 0 ? result.out : result.err;
    QVERIFY2(shown.contains(message), qPrintable(shown));
    if (status == 0) {
        // A few lines: the options, the file, the sample file.
        QVERIFY(shown.count(QLatin1Char('\n')) <= 16);
        for (const char *word : {"SHAPE_FILE", "correct.bmp", "# ", "x", "--force", "--font",
                                 "--preview", "share/doc/wq-drill/examples/shapes-example.txt"})
            QVERIFY2(shown.contains(QString::fromUtf8(word)), word);
    } else {
        // None of the files named in the rows exist, and a refused call must not create one
        // either: no deck, no sheet and no temporary file.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

void TestDeck::manyProblemsAreCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shapes.txt"));
    // The 100 bad lines follow a complete set of letters, so the unknown keys are the only
    // problems and their number is known.
    writeFile(path, shapeFile({}, QByteArray("? 春\n").repeated(100)));
    const CommandResult result = runCommand({path, dir.filePath(QStringLiteral("pic"))});
    QCOMPARE(result.status, 1);
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The problems shown, then the line that counts the rest, then the closing line. The 70 below
    // is 100 less those shown, so it fits a kMaxMessages of 30 and has to be changed together with
    // it.
    QCOMPARE(lines.size(), kMaxMessages + 2);
    QVERIFY(lines[kMaxMessages].endsWith(QLatin1String("70 more problems not shown")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic"))));
}

// Where a deck may go, as a learner names it: a program folder `prog` with its installed deck in
// prog/pic, and folders beside it.
void TestDeck::folders_data()
{
    // The folders named here are made by folders() before each row. PROG and COPY in a message are
    // replaced there by the full paths of the two program folders, which are not known until the
    // temporary folder exists.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a part of standard error, or of standard output

    // The advice depends on who owns the program's folder. On Windows a deck can go straight into
    // it; elsewhere a package owns it, so the learner is told to copy the program first and use
    // the copy.
    if (kOnWindows) {
        QTest::newRow("a new folder")
            << "new" << false << 0
            << "to play it: make the deck in PROG\\pic, the pic folder beside wq-drill.exe";
    } else {
        QTest::newRow("a new folder") << "new" << false << 0
                                      << "to play it: cp -r PROG ~/wq-drill; make the deck in "
                                         "~/wq-drill/pic; run ~/wq-drill/wq-drill";
    }
    QTest::newRow("an empty folder") << "empty" << false << 0 << "wrote 24 letter pictures";
    QTest::newRow("a previous deck: how many replaced")
        << "previous" << false << 0
        << "previous: replaced 24 letter picture(s) of the deck that was there";
    // The folder also holds an a.bmp, but that does not make it a deck's: one file that does not
    // belong is enough to refuse, and the message names it.
    QTest::newRow("a folder with other files")
        << "mine" << false << 1
        << "mine: the folder holds other files (「notes.txt」): name a new or empty folder, or "
           "add --force to write among them";
    QTest::newRow("a folder with other files, --force") << "mine" << true << 0 << "wrote 24";
    // Left out where QFile::link makes something other than a symbolic link, as the shortcuts on
    // Windows are.
    if (wq::test::linksAreSymbolic()) {
        QTest::newRow("a link among a deck's pictures")
            << "linked" << false << 1 << "the folder holds other files (「a.bmp」)";
        QTest::newRow("a link among a deck's pictures, --force")
            << "linked" << true << 0 << "wrote 24";
    }
    QTest::newRow("the program's folder")
        << "prog" << false << 1 << "prog: this is the program's folder, not its picture folder";
    QTest::newRow("the program's folder, --force") << "prog" << true << 0 << "wrote 24";
    if (kOnWindows) {
        // The installer keeps pic\ on an update: the installed deck is the learner's to replace.
        QTest::newRow("the installed deck: replaced")
            << "prog/pic" << false << 0
            << "prog/pic: replaced 24 letter picture(s) of the deck that was there";
        QTest::newRow("the installed deck: the command to start")
            << "prog/pic" << false << 0 << "to drill with this deck, start: PROG\\wq-drill.exe";
        QTest::newRow("a copy of the program folder: the command to start")
            << "copy/pic" << false << 0 << "to drill with this deck, start: COPY\\wq-drill.exe";
    } else {
        QTest::newRow("the installed deck")
            << "prog/pic" << false << 1
            << "prog/pic: an upgrade puts the installed deck back: copy the program (cp -r PROG "
               "~/wq-drill) and use ~/wq-drill/pic";
        // With --force the deck is written, but the warning that was the reason for refusing is
        // kept as a note, since an upgrade will still undo the work.
        QTest::newRow("the installed deck, --force")
            << "prog/pic" << true << 0
            << "prog/pic: this is the installed deck: the next package upgrade puts the sample "
               "deck back";
        QTest::newRow("a copy of the program folder: the command to start")
            << "copy/pic" << false << 0 << "to drill with this deck, start: COPY/wq-drill";
    }
    // --force allows writing among other files. It cannot turn a file into a folder, so this stays
    // refused.
    QTest::newRow("a file, not a folder") << "notes.txt" << true << 1 << "not a folder";
}

void TestDeck::folders()
{
    QFETCH(QString, folder);
    QFETCH(bool, force);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), shapeFile());
    // Three files that belong to the learner and lie outside every deck. The checks after the run
    // ask whether their bytes are still the same.
    writeFile(QStringLiteral("notes.txt"), "the learner's");
    writeFile(QStringLiteral("outside.bmp"), "the learner's picture");
    // The program with its installed deck, and a copy of it.
    for (const QString &program : {QStringLiteral("prog"), QStringLiteral("copy")}) {
        QVERIFY(QDir().mkpath(program + QLatin1String("/pic")));
        writeFile(program + QLatin1Char('/') + kDrillFile, "the drill");
        // Makes the file one that could be run, as an installed program is. The owner has no right
        // to write to it, and its content does not matter because nothing starts it.
        QFile::setPermissions(program + QLatin1Char('/') + kDrillFile,
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (const QString &name : QDir(kSampleFolder).entryList({"*.bmp"}, QDir::Files))
            QVERIFY(QFile::copy(kSampleFolder + QLatin1Char('/') + name,
                                program + QLatin1String("/pic/") + name));
    }
    QVERIFY(QDir().mkdir(QStringLiteral("empty")));
    QVERIFY(QDir().mkdir(QStringLiteral("previous")));
    // A full deck of 24 letters, so that the note about replaced pictures has a number to report.
    // Together with a correct.bmp of the learner's own this folder still counts as a deck.
    for (const char *letter = kDeckLetters; *letter; ++letter)
        writeFile(QStringLiteral("previous/%1.bmp").arg(QLatin1Char(*letter)), "old");
    writeFile(QStringLiteral("previous/correct.bmp"), "my own correct");
    QVERIFY(QDir().mkdir(QStringLiteral("mine")));
    writeFile(QStringLiteral("mine/a.bmp"), "mine");
    writeFile(QStringLiteral("mine/notes.txt"), "mine");
    QVERIFY(QDir().mkdir(QStringLiteral("linked")));
    if (wq::test::linksAreSymbolic()) {
        // The link leads out of the folder. Writing through it would change the learner's
        // outside.bmp, so even with --force the link itself must be replaced.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.bmp")),
                            QStringLiteral("linked/a.bmp")));
    }
    // The sample pictures are those in prog/pic, so the command behaves as the program installed
    // in prog. The folder copy has the same files but is not where the samples come from, which is
    // the difference between an installed deck and a learner's copy.
    const SamplePictures installed{dir.filePath(QStringLiteral("prog/pic/correct.bmp")),
                                   dir.filePath(QStringLiteral("prog/pic/incorrect.bmp"))};
    const auto before = snapshot(dir.path());

    QStringList arguments{QStringLiteral("shapes.txt"), folder};
    if (force)
        arguments.prepend(QStringLiteral("--force"));
    const CommandResult result = runCommand(arguments, installed);
    QDir::setCurrent(QDir::tempPath());
    // The paths as the learner's system writes them.
    message.replace(QLatin1String("PROG"), QDir::toNativeSeparators(dir.filePath("prog")))
        .replace(QLatin1String("COPY"), QDir::toNativeSeparators(dir.filePath("copy")));
    QCOMPARE(result.status, status);
    // A note about the folder goes to standard error and the advice on how to play goes to
    // standard output. The table does not say which, so the two are searched together.
    QVERIFY2((result.err + result.out).contains(message), qPrintable(result.err + result.out));
    // Nothing outside the folder is ever written, a link's target least of all.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("outside.bmp"))),
             QByteArray("the learner's picture"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("the learner's"));
    auto after = snapshot(dir.path());
    // A refusal must leave everything as it was, including the folder that was named. The checks
    // below are for decks that were written.
    if (status != 0) {
        QCOMPARE(after, before);
        return;
    }
    const QString written = dir.filePath(folder);
    QCOMPARE(QImage(written + QLatin1String("/y.bmp")), drawLetterPicture({madeUpShape('y')}));
    // Matters for the folder `linked`: the picture there has to be a file of its own now and no
    // longer a link.
    QVERIFY(!QFileInfo(written + QLatin1String("/a.bmp")).isSymLink());
    // Goes through the files that were there before and demands the same bytes for each, except
    // for letter pictures in the deck's folder. Files that are new do not come up here, since the
    // loop runs over the old snapshot.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const bool inFolder = folder == QLatin1String(".") ||
                              it.key().startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
        // A letter's picture has a name of 5 characters, as in a.bmp, while correct.bmp has 11.
        // The length alone keeps the feedback pictures among the files that must not change.
        const bool aPicture =
            it.key().endsWith(QLatin1String(".bmp")) && QFileInfo(it.key()).fileName().size() == 5;
        if (!inFolder || !aPicture)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // A deck's own feedback picture stays.
    if (folder == QLatin1String("previous"))
        QCOMPARE(fileBytes(written + QLatin1String("/correct.bmp")), QByteArray("my own correct"));
}

// Unicode gives a Private Use character no meaning, and each font may draw something else for it.
// Without a font named there is no right picture, so the first row is refused even though an
// installed font has the character.
void TestDeck::privateUse_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("without --font") << QStringList{} << 1
                                    << "shapes.txt:1: U+E000 is a Private Use character: name its "
                                       "font with --font FAMILY-OR-FILE, or give a picture";
    QTest::newRow("--font naming a family that has it")
        << QStringList{"--font", "AR PL UKai HK"} << 0 << QString();
    // A .ttc file holds several faces, so naming the file does not say which one is meant.
    // privateUse() expects the same picture here as from the family AR PL UKai HK. WQ_TEST_DRIVE
    // comes from the build and stands before the path.
    QTest::newRow("--font naming a font file that has it")
        << QStringList{"--font", WQ_TEST_DRIVE "/usr/share/fonts/truetype/arphic/ukai.ttc"} << 0
        << QString();
    // The named font lacks the character while another installed one has it. The command must
    // refuse and name the font, not quietly fall back to the other.
    QTest::newRow("--font naming a family that lacks it")
        << QStringList{"--font", "Noto Serif CJK TC"} << 1
        << "shapes.txt:1: the font Noto Serif CJK TC has no 「\uE000」 (U+E000)";
}

// A Private Use character is drawn from the face the learner names, and from no other.
void TestDeck::privateUse()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), shapeFile({{'a', "a \uE000"}}));
    const CommandResult result =
        runCommand(options + QStringList{QStringLiteral("shapes.txt"), QStringLiteral("pic")});
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    if (status != 0) {
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic"))));
        return;
    }
    const QImage drawn(dir.filePath(QStringLiteral("pic/a.bmp")));
    // The face is named outright on the expected side, so the picture is tied to that face and not
    // merely to whatever the option led to.
    QCOMPARE(drawn, drawLetterPicture({QStringLiteral("\uE000")}, QStringLiteral("AR PL UKai HK")));
    // Two blank pictures would also be equal, so the line above needs this check that something
    // was drawn.
    QVERIFY(!inkBox(drawn).isEmpty());
    // The other letters are drawn as ever, in the Kai face.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("pic/b.bmp"))),
             drawLetterPicture({madeUpShape('b')}));
}

// A root with no character, given as a picture file beside the shape file: scaled into the letter
// picture like a shape, beside the characters of its line.
void TestDeck::pictureFileForAShape()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("roots")));
    QImage root(60, 120, QImage::Format_RGB32); // a tall black bar on white
    root.fill(Qt::white);
    // The painter has no name and so ends with this statement. It must be finished before the
    // picture is saved below. The bar covers columns 20 to 39 of 60 and the full height, which
    // puts it in the middle.
    QPainter(&root).fillRect(20, 0, 20, 120, Qt::black);
    QVERIFY(root.save(dir.filePath(QStringLiteral("roots/g root.png"))));
    QVERIFY(root.save(dir.filePath(QStringLiteral("roots/g.png"))));
    // The picture is named relative to the folder of the shape file. The test does not change the
    // current folder, so a command that looked there would not find it.
    writeFile(dir.filePath(QStringLiteral("shapes.txt")), shapeFile({{'g', "g 西 roots/g.png"}}));
    const QString folder = dir.filePath(QStringLiteral("pic"));
    const CommandResult result = runCommand({dir.filePath(QStringLiteral("shapes.txt")), folder});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QImage drawn(folder + QLatin1String("/g.bmp"));
    // A picture file stands in the list of shapes like a text, here by its full path. Equal
    // pictures show that the command turned the short name into that path and kept the Kai face
    // for 西.
    QCOMPARE(drawn,
             drawLetterPicture({QStringLiteral("西"), dir.filePath(QStringLiteral("roots/g.png"))},
                               QStringLiteral("AR PL UKai TW")));
    QVERIFY(drawn != drawLetterPicture({QStringLiteral("西")}));
    // The bar stands where the second shape goes, as tall as a line of the characters' text: ink
    // at its middle, above and below; paper beside it.
    const QStringList shapes{QStringLiteral("西"), dir.filePath(QStringLiteral("roots/g.png"))};
    // Asks the layout for the same shapes and face as the drawing, so the places checked below
    // come from the code and not from fixed pixels.
    const ShapeLayout layout = layOutShapes(shapes, QStringLiteral("AR PL UKai TW"));
    const double height =
        QFontMetricsF(pictureFont(QStringLiteral("AR PL UKai TW"), layout.pixelSize)).height();
    QVERIFY(height > 120); // scaled up from the file's 120 pixels
    // The centres are in the order of the shapes, so index 1 is the picture file.
    const QPointF middle = layout.centres[1];
    // The bar is as tall as the text, so it reaches 0.5 of the height up and down from its middle.
    // The points at 0.4 lie just inside both ends and would be paper if the picture were scaled
    // smaller or placed off its centre.
    for (const QPointF &offset :
         {QPointF(0, 0), QPointF(0, 0.4 * height), QPointF(0, -0.4 * height)})
        QVERIFY(qGray(drawn.pixel((middle + offset).toPoint())) < 60);
    // The bar is 20 / 120 of the height wide and reaches 0.083 of it to each side; the whole
    // picture reaches 0.25. Points at 0.2 are therefore inside the picture but beside the bar, and
    // being light there shows that its proportions were kept.
    for (const QPointF &offset : {QPointF(0.2 * height, 0), QPointF(-0.2 * height, 0)})
        QVERIFY(qGray(drawn.pixel((middle + offset).toPoint())) > 200);
    // A picture that cannot be read refuses the file, naming it.
    writeFile(dir.filePath(QStringLiteral("roots/bad.png")), "not a picture");
    writeFile(dir.filePath(QStringLiteral("shapes.txt")), shapeFile({{'g', "g roots/bad.png"}}));
    // Uses a new folder name, because pic exists from the run above. The letter g is the 7th line,
    // which is the number in the message.
    const CommandResult bad = runCommand(
        {dir.filePath(QStringLiteral("shapes.txt")), dir.filePath(QStringLiteral("pic2"))});
    QCOMPARE(bad.status, 1);
    QVERIFY2(bad.err.contains(QLatin1String("shapes.txt:7: cannot read the picture ")),
             qPrintable(bad.err));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic2"))));
}

// --preview writes one sheet and nothing else.
void TestDeck::preview()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), shapeFile());
    const auto before = snapshot(dir.path());
    const CommandResult result = runCommand(
        {QStringLiteral("--preview"), QStringLiteral("sheet.png"), QStringLiteral("shapes.txt")});
    QDir::setCurrent(QDir::tempPath());
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(
        result.out.contains(QLatin1String("wrote the preview of 24 letter pictures to sheet.png")),
        qPrintable(result.out));
    auto after = snapshot(dir.path());
    // remove() returns how many entries it took out, so 1 proves that the sheet was written. What
    // is left must then equal the state before, with no picture folder beside it.
    QVERIFY(after.remove(QStringLiteral("sheet.png")) == 1);
    QCOMPARE(after, before);
    const QImage sheet(dir.filePath(QStringLiteral("sheet.png")));
    QVERIFY(!sheet.isNull());
    // Each letter's picture in its cell, as drawn, made smaller.
    for (int i = 0; i < 24; ++i) {
        // sheetCell() gives the place of the picture with this number in kDeckLetters. The letter
        // itself is looked for in a strip that begins 30 pixels above the cell and ends 2 pixels
        // short of it.
        const QRect cell = sheetCell(i);
        QVERIFY(QRect(QPoint(), sheet.size()).contains(cell));
        const QImage expected =
            drawLetterPicture({madeUpShape(kDeckLetters[i])})
                .scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The outer two pixels on each side are left out, so that whatever is drawn along the
        // cell's edge cannot be taken for the picture's ink.
        const QImage shown = sheet.copy(cell.adjusted(2, 2, -2, -2));
        QCOMPARE(inkBox(shown).isEmpty(), inkBox(expected).isEmpty());
        QVERIFY(!inkBox(shown).isEmpty());
        // And its letter above it.
        QVERIFY(!inkBox(sheet.copy(cell.left(), cell.top() - 30, cell.width(), 28)).isEmpty());
    }
}

// The built program speaks the locale's language: Traditional Chinese for every Chinese locale,
// English otherwise; one language on each line. On Linux the locale is the environment's
// (LC_ALL); on Windows it is the user's settings, which LC_ALL (a learner's shell may set it) does
// not change: there the program speaks the language those settings give this test too.
// `locales` is where the C library finds them: the system's, or a folder that holds only C.UTF-8
// (as a minimal system does) and, "generated", zh_TW.UTF-8; Qt says nothing about a locale that is
// missing.
void TestDeck::languages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("locales");
    QTest::addColumn<bool>("chinese");
    // clang-format off
    QTest::newRow("zh_TW") << "zh_TW.UTF-8" << "system" << true;
    QTest::newRow("zh_CN") << "zh_CN.UTF-8" << "system" << true;
    QTest::newRow("en_US") << "en_US.UTF-8" << "system" << false;
    QTest::newRow("C") << "C.UTF-8" << "system" << false;
    // The program has English and Traditional Chinese, and a language it lacks must lead to
    // English.
    QTest::newRow("de_DE: no German catalogue") << "de_DE.UTF-8" << "system" << false;
    QTest::newRow("zh_TW generated") << "zh_TW.UTF-8" << "generated" << true;
    QTest::newRow("zh_TW not generated") << "zh_TW.UTF-8" << "none" << true;
    // The C library cannot set up this locale here, so the language has to be read from its name.
    // The encoding in the name must not reach the output either: languages() reads it as UTF-8.
    QTest::newRow("zh_HK in Big5, not generated") << "zh_HK.BIG5-HKSCS" << "none" << true;
    QTest::newRow("en_GB not generated") << "en_GB.UTF-8" << "none" << false;
    // clang-format on
}

void TestDeck::languages()
{
    QFETCH(QString, locale);
    QFETCH(QString, locales);
    QFETCH(bool, chinese);
    if (!wq::test::languageFromEnvironment())
        chinese = QLocale::system().language() == QLocale::Chinese;
    QTemporaryDir localeFolder;
    // The folder that LOCPATH will name needs at least C.utf8 in it. Without the environment
    // choosing the language no link is needed, and the first half of the condition skips it.
    QVERIFY(!wq::test::languageFromEnvironment() ||
            QFile::link(QStringLiteral("/usr/lib/locale/C.utf8"),
                        localeFolder.filePath(QStringLiteral("C.utf8"))));
    if (locales == QLatin1String("generated") && wq::test::languageFromEnvironment()) {
        // Generated for the test alone, as locale-gen would for the whole system.
        QProcess localedef;
        // The output folder is named exactly as LC_ALL will name the locale, as that is the name
        // the C library looks for below LOCPATH.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("zh_TW"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), localeFolder.filePath(locale)});
        // If localedef cannot be started, waiting fails and the exit code is not asked for;
        // errorString() then holds the reason. If it runs and fails, the reason is in what it
        // wrote to standard error, so the message joins the two.
        QVERIFY2(localedef.waitForFinished(60000) && localedef.exitCode() == 0,
                 qPrintable(localedef.errorString() + localedef.readAllStandardError()));
    }
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("shapes.txt")), shapeFile({{'k', ""}}));
    writeFile(dir.filePath(QStringLiteral("good.txt")), shapeFile());
    // Starts the built program once with the row's locale and returns what it wrote to standard
    // output and standard error. A program that does not start gives two empty texts, and the
    // comparisons after the call then fail.
    const auto run = [&](const QStringList &arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LANGUAGE is a list of preferred languages that can take precedence over LC_ALL. If the
        // person running the tests has it set, each row could get that language instead of its
        // own.
        environment.remove(QStringLiteral("LANGUAGE"));
        // The program picks its own platform, as from a learner's terminal.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("LC_ALL"), locale);
        if (locales != QLatin1String("system"))
            environment.insert(QStringLiteral("LOCPATH"), localeFolder.path());
        program.setProcessEnvironment(environment);
        // The files can then be given by their bare names, and the same names appear in the
        // messages that are compared.
        program.setWorkingDirectory(dir.path());
        program.start(kDeckMaker, arguments);
        program.waitForFinished(60000);
        return std::pair{QString::fromUtf8(program.readAllStandardOutput()),
                         QString::fromUtf8(program.readAllStandardError())};
    };
    const auto [out, err] = run({QStringLiteral("shapes.txt"), QStringLiteral("pic")});
    QVERIFY2(out.isEmpty(), qPrintable(out));
    const QStringList refused =
        chinese ? QStringList{QStringLiteral("shapes.txt:23: 檔案結束，卻沒有字母 k 的行"),
                              QStringLiteral("wq-drill-deck: 沒有寫入任何圖片")}
                : QStringList{QStringLiteral("shapes.txt:23: end of file, but no line for the "
                                             "letter(s) k"),
                              QStringLiteral("wq-drill-deck: nothing written")};
    // A Windows console ends its lines with CR LF.
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    // The whole list is compared, so any further line on standard error fails the test, such as a
    // warning about the locale. Dropping empty parts takes care of the line end after the last
    // message.
    QCOMPARE(err.split(lineEnd, Qt::SkipEmptyParts), refused);
    // The help and a deck made take the same way to the language; once is enough.
    if (locales != QLatin1String("system"))
        return;
    const auto [helpOut, helpErr] = run({QStringLiteral("--help")});
    QVERIFY(helpErr.isEmpty());
    // The two lines together demand the one language and forbid the other, so a help text that
    // showed both would fail.
    QCOMPARE(helpOut.contains(QStringLiteral("用法")), chinese);
    QCOMPARE(helpOut.contains(QStringLiteral("Usage")), !chinese);
    // The manual page is named only where there are manual pages.
    QCOMPARE(helpOut.contains(QStringLiteral("man wq-drill-deck")), !kOnWindows);
    // The refused run above wrote nothing, so pic is still a new folder here. With nothing to
    // replace and no note to give, standard error has to be empty.
    const auto [doneOut, doneErr] = run({QStringLiteral("good.txt"), QStringLiteral("pic")});
    QVERIFY2(doneErr.isEmpty(), qPrintable(doneErr));
    QCOMPARE(doneOut.contains(QStringLiteral("已把 24 張字母圖片寫入 pic")), chinese);
    QCOMPARE(doneOut.contains(QStringLiteral("wrote 24 letter pictures into pic")), !chinese);
}

namespace {

// Columns a text takes in a terminal: two for a wide (East Asian) character, one otherwise.
int columns(const QString &text)
{
    int width = 0;
    // toUcs4() gives one value for each character, while a QString holds those beyond U+FFFF in
    // two units and would count them twice. As an example, "a 春" takes 1 + 1 + 2 = 4 columns.
    for (const char32_t c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

} // namespace

// Every line the command says fits 100 columns, in either language, apart from the file name and
// a quoted shape.
void TestDeck::linesFitTheTerminal_data()
{
    // The rows aim to bring up the command's different messages, since a line that is never
    // printed is never measured. A new message needs a row here that triggers it.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");
    // A small helper, so that the options can be left out where a row needs none.
    // linesFitTheTerminal() then adds the shape file and the folder pic itself.
    const auto row = [](const char *name, const QByteArray &text, const QStringList &options = {}) {
        QTest::newRow(name) << text << options;
    };
    row("a good file", shapeFile());
    row("the help", shapeFile(), {"--help"});
    row("every letter missing", "# nothing yet\n");
    row("an empty file", QByteArray());
    row("a column header", "key shapes\n" + shapeFile());
    row("numbered lines", "1. a 春\n2. b 夏\n");
    row("invisible ends and quotes", shapeFile({{'a', "a \"春\"\u200B"}}));
    row("one line per shape", shapeFile({{'a', "a 春\na 冰"}, {'b', "b 夏\nb 火"}}));
    row("a description sequence", shapeFile({{'d', "d ⿰木木"}}));
    row("a private-use character", shapeFile({{'a', "a \uE000"}}));
    row("punctuation", shapeFile({{'a', "a 春 - 冰"}, {'b', "b 、"}, {'c', "c:"}}));
    row("shapes on two keys", shapeFile({{'b', "b 春"}}));
    row("look-alikes", shapeFile({{'c', "c \u31D0"}, {'m', "m \u4E00"}, {'n', "n \u2F00"}}));
    row("too many shapes", shapeFile({{'w', "w" + QByteArray(" 松").repeated(200)}}));
    row("not UTF-8", shapeFile({{'w', "w \xB5"}}));
    row("Big5", QByteArray("a \xAE\xFC\xAE\xFC\xAE\xFC\xAE\xFC\xA4\x40\xA4\x40\xA4\x40\xA4\x40\n"));
    row("control and format characters", shapeFile({{'w', "w \x1B松"}, {'v', "v 雪\u200F雪"}}));
    row("strokes in another face", shapeFile({{'f', "f ㇏ ㇐ ㇑"}, {'g', "g 㐂"}}));
    // Names the current folder as the deck's folder. The shape file lies in it and is no part of a
    // deck, which brings up the message about other files. Because the row names shapes.txt
    // itself, no further arguments are added to it.
    row("other files in the folder", shapeFile(), {"--", "shapes.txt", "."});
    row("unknown option", shapeFile(), {"--colour"});
    row("unknown font", shapeFile(), {"--font", "No Such Face"});
}

void TestDeck::linesFitTheTerminal()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    // A row that names the shape file has given all its arguments. The others get the two names
    // added at the end, after their options.
    if (!options.contains(QLatin1String("shapes.txt")))
        options << QStringLiteral("shapes.txt") << QStringLiteral("pic");
    // Takes in the brackets and what is between them up to the first closing one, so that two
    // quoted shapes on a line are removed one by one and the words between them still count.
    static const QRegularExpression quotedShape(QStringLiteral("「[^」]*」"));
    // Linux paths, and Windows ones with their drive and backslashes.
    static const QRegularExpression path(QStringLiteral("[~/.\\w:\\\\-]*[/\\\\][~/.\\w:\\\\-]*"));
    for (const QLocale &locale :
         {QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::English)}) {
        // Sets the language for the calls that follow in this process; runCommand() has no
        // argument for it. Both languages run in the same folder, so after a good file the second
        // run meets the deck of the first and its note about replaced pictures is measured too.
        DeckText::useLanguageOf(locale);
        const CommandResult result = runCommand(options);
        QVERIFY(!(result.out + result.err).isEmpty());
        for (QString line :
             (result.out + result.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Keeps the line as it was printed. The removals below change `line`, and a failure
            // would be hard to place from what is left.
            const QString whole = line;
            // The file names: the shape file, the folder, and paths.
            line.remove(QStringLiteral("shapes.txt")).remove(path).remove(quotedShape);
            QVERIFY2(columns(line) <= 100,
                     qPrintable(QStringLiteral("%1 columns: %2").arg(columns(line)).arg(whole)));
        }
    }
    // Other tests compare English messages from the same process, so the language must not stay as
    // the loop's last locale happens to leave it.
    DeckText::useLanguageOf(QLocale(QLocale::English));
    QDir::setCurrent(QDir::tempPath());
}

// With no Kai face installed (a font configuration that holds only the Noto faces), the command
// says so and which face it drew in.
void TestDeck::programWithoutKaiFace()
{
    if (!wq::test::fontsChosenByFontconfig())
        QSKIP("the fonts here are not fontconfig's to choose");
    QTemporaryDir dir;
    const QString shapes = dir.filePath(QStringLiteral("shapes.txt"));
    writeFile(shapes, shapeFile());
    // The configuration has its own cache folder within the temporary one, so the reduced set of
    // fonts is not mixed with the user's cache. The %1 in the text is replaced by that path.
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    writeFile(config, QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                     "<dir>/usr/share/fonts/opentype/noto</dir>\n"
                                     "<cachedir>%1</cachedir>\n</fontconfig>\n")
                          .arg(dir.filePath(QStringLiteral("cache")))
                          .toUtf8());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the started program alone. The fonts of the test process stay as they are, which is
    // why this case needs a process of its own and cannot go through runCommand().
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    program.start(kDeckMaker, {shapes, dir.filePath(QStringLiteral("pic"))});
    QVERIFY(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // Lacking the Kai face is a matter for a note and not a failure: the deck is made in the other
    // face.
    QVERIFY2(program.exitCode() == 0, qPrintable(err));
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("wq-drill-deck: no Kai face is installed (標楷體, AR PL UKai "
                                      "TW, TW-Kai)"));
    // The 24 letters are named in one line, without x and z, which have no pictures. Unlike the
    // note in commandNotes(), this one does not say that the Kai face lacks some characters, since
    // there is no Kai face to compare with.
    QCOMPARE(lines[1],
             QStringLiteral("wq-drill-deck: letter(s) a b c d e f g h i j k l m n o p q r "
                            "s t u v w y drawn in Noto Serif CJK TC"));
}

void TestDeck::programRunsWithoutDisplay()
{
    // The built command, from a terminal with no display at all: it picks its own platform.
    QTemporaryDir dir;
    const QString shapes = dir.filePath(QStringLiteral("shapes.txt"));
    writeFile(shapes, shapeFile());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display variables would lead the program to a screen, and QT_QPA_PLATFORM would make the
    // choice for it. Only with all three gone does the program have to find a platform that needs
    // no display.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), dir.path());
    // A Wayland socket is looked for in this folder even when WAYLAND_DISPLAY is not set. Pointing
    // it at the temporary folder keeps a session that is running on the test machine out of reach.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    // No bus can be reached through this address, so the program cannot lean on the desktop
    // session of whoever runs the tests.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    program.setProcessEnvironment(environment);
    program.start(kDeckMaker, {shapes, dir.filePath(QStringLiteral("pic"))});
    QVERIFY(program.waitForFinished(60000));
    // Checked before the exit code, which has no meaning after a crash. A Qt program that finds no
    // usable platform aborts, and this is the line that would show it.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QCOMPARE(program.readAllStandardError(), QByteArray());
    // Its sample pictures come from the pic folder beside it.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("pic/incorrect.bmp"))),
             fileBytes(QStringLiteral(WQ_BUILD_DIR "/pic/incorrect.bmp")));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("pic/y.bmp"))),
             drawLetterPicture({QStringLiteral("梅")}));
}

// Writes the main function, which creates the application object before the slots run; fonts and
// text drawing need one. The .moc file is included below because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TestDeck)
#include "tst_deckmaker.moc"
