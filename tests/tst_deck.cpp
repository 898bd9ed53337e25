// Making a deck: the font, what a letter's shapes may be, how they are laid out and drawn, how
// the deck is put into its folder (all or nothing), and the command as a learner runs it.

#include "DeckFixture.h"

#include "deck/DeckCommand.h"
#include "deck/DeckFolder.h"
#include "deck/ShapePicture.h"
#include "fonts/FontFamilies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace wq::deck;
using namespace wq::deck::test;

namespace {

// kSample is built from kSampleFolder while the program starts. Constants of one file are
// initialised from top to bottom, so the folder has to stay above the pictures that use it.
const QString kSampleFolder = QStringLiteral(WQ_PIC_DIR);
const SamplePictures kSample{kSampleFolder + QLatin1String("/correct.bmp"),
                             kSampleFolder + QLatin1String("/incorrect.bmp")};

// A file that cannot be opened gives empty bytes, the same answer as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here returns from this helper only: the running test is marked as failed, but its
// own code goes on. The file is closed when the function ends, so its bytes are on disk before the
// caller reads them.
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
    // The map is sorted by relative path, so two snapshots compare equal whatever order the folder
    // was walked in.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder is entered under a fixed word, so an empty folder that appears or vanishes
        // changes the snapshot too. The word has 6 bytes and a SHA-1 digest 20, so a file can
        // never pass for a folder.
        files[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isDir()
                ? QByteArray("folder")
                : QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1);
    }
    return files;
}

// One picture for each letter in kDeckLetters, named as the deck names them ("a.bmp"). They are 8
// by 8, so the folder tests can tell a newly written picture from what stood there before by its
// size alone.
QList<DeckPicture> plainDeck(const QColor &colour)
{
    QList<DeckPicture> pictures;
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
    // The box starts null, and uniting a null rectangle with another gives the other, so a picture
    // without ink returns an empty box. Ink at (3, 4) and (5, 4) gives x 3, y 4, width 3, height
    // 1.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Runs of ink along one axis: the middle of each stretch of rows (or columns) holding ink.
QList<double> inkRuns(const QImage &image, Qt::Orientation along)
{
    // With Qt::Horizontal, i walks over the columns and j looks down each one; with Qt::Vertical,
    // i walks over the rows. The inner loop stops at the first dark pixel, since one is enough to
    // make the line count as ink.
    const int length = along == Qt::Horizontal ? image.width() : image.height();
    const int across = along == Qt::Horizontal ? image.height() : image.width();
    QList<double> middles;
    int start = -1;
    // The walk goes one step past the end. There the inner loop does not run and ink stays false,
    // which closes a run that reaches the picture's edge; otherwise that run would be lost.
    for (int i = 0; i <= length; ++i) {
        bool ink = false;
        for (int j = 0; i < length && j < across && !ink; ++j) {
            const QPoint p = along == Qt::Horizontal ? QPoint(i, j) : QPoint(j, i);
            ink = qGray(image.pixel(p)) < 128;
        }
        if (ink && start < 0)
            start = i;
        if (!ink && start >= 0) {
            middles << (start + i - 1) / 2.0;
            start = -1;
        }
    }
    return middles;
}

struct CommandResult
{
    // The exit status as the tests below expect it: 0 for success or help, 1 when a file is
    // refused, 2 for wrong arguments.
    int status;
    QString out;
    QString err;
};

// Runs the command inside the test's own process, with the sample pictures in kSample, and catches
// what it would print.
CommandResult runCommand(const QStringList &arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = runDeckCommand(arguments, kSample, outStream, errStream);
    // The streams hold text back in a buffer, so both must be flushed before the strings are read.
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the rows for the slot of the same name. theDrillsKaiFace() stands first and holds this class's
// only direct call to installFontSubstitutes(), so in a full run the drawing tests come after it.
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
    void newFolder();
    void existingFolderKeepsItsOwnFeedbackPictures();
    void refusedFolder_data();
    void refusedFolder();
    void failedMoveLeavesFolderUnchanged();
    void command_data();
    void command();
    void commandUsage_data();
    void commandUsage();
    void manyProblemsAreCut();
    void programRunsWithoutDisplay();
};

void TestDeck::theDrillsKaiFace()
{
    // Without the build's subsets of the drill's faces: the deck draws any character a learner
    // types, so it takes the full face that the drill's Kai subset is cut from.
    wq::fonts::installFontSubstitutes(QString());
    QFont drills(wq::fonts::kKaiFamily);
    drills.setPixelSize(20);
    // QFontInfo tells which face was really found, where QFont only repeats what was asked for.
    // Families are compared because the sizes differ (40 and 20). The check by name that follows
    // keeps the first from passing when both fall back to the same other face.
    QCOMPARE(QFontInfo(shapeFont(40)).family(), QFontInfo(drills).family());
    QCOMPARE(QFontInfo(shapeFont(40)).family(), QStringLiteral("AR PL UKai TW"));
}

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
    // U+10FFFD lies beyond the 16-bit range, so a QString holds it as two units. The expected
    // message shows that it must be reported as one character, not as two halves.
    QTest::newRow("a private-use character no font has")
        << QStringList{"春", "\U0010FFFD"}
        << "no installed font can draw 「\U0010FFFD」 (U+10FFFD)";
    QTest::newRow("a missing character among drawable ones")
        << QStringList{"春\uE0FF夏"} << "no installed font can draw 「\uE0FF」 (U+E0FF)";
    QTest::newRow("a blank braille pattern")
        << QStringList{"\u2800"} << "「\u2800」 (U+2800) draws nothing visible";
    QTest::newRow("eight characters in one shape") << QStringList{"春夏秋冬東南西北"} << QString();
    // The range 0x20000 to 0x20063 holds 100 characters (0x64). Each takes two units in a QString,
    // which is why they are added through fromUcs4 and not as single QChars.
    QTest::newRow("a hundred different rare characters") << QStringList{[] {
        QString text;
        for (char32_t c = 0x20000; c < 0x20064; ++c)
            text += QString::fromUcs4(&c, 1);
        return text;
    }()} << "too many or too long";
    // Eight characters in one shape are accepted above and thirty are refused here, so the limit
    // for a single shape lies somewhere between.
    QTest::newRow("thirty characters in one shape")
        << QStringList{QString(30, u'春')} << "too many or too long to read at 433 × 481";
    QTest::newRow("a hundred shapes")
        << QString(100, u'春').split(QString(), Qt::SkipEmptyParts) << "too many or too long";
}

void TestDeck::checkShapes()
{
    QFETCH(QStringList, shapes);
    QFETCH(QString, message);
    const QList<DeckProblem> problems = wq::deck::checkShapes({'k', 7, shapes});
    if (message.isEmpty()) {
        // value(0) and not front(): the message may be built even when the check passes, and the
        // list is then empty. value(0) gives a default problem in that case, where front() would
        // read past the end.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
    } else {
        // Exactly one problem is expected, so a shape that is wrong in one way must not be
        // reported twice or under a second heading.
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.front().line, 7);
        QVERIFY2(problems.front().text.contains(message), qPrintable(problems.front().text));
    }
}

void TestDeck::layout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    // Rows grow more slowly than shapes: 2 to 4 shapes take 2 rows, 5 and 9 take 3, and 12 take 4.
    for (const auto &[count, rows] :
         {std::pair{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {9, 3}, {12, 4}})
        QTest::addRow("%d shapes in %d rows", count, rows) << count << rows;
}

void TestDeck::layout()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    const ShapeLayout layout = layOutShapes(QStringList(count, QStringLiteral("春")));
    QVERIFY(layout.pixelSize >= kMinPixelSize);
    QVERIFY(layout.pixelSize <= kMaxPixelSize);
    QCOMPARE(layout.centres.size(), count);
    // Centres are grouped by their exact y, so shapes of one row must share the very same value; a
    // tiny difference would count as another row. The map's keys come out sorted, which gives the
    // rows from top to bottom.
    QMap<double, QList<double>> byRow;
    for (const QPointF &centre : layout.centres) {
        QVERIFY(QRectF(QPointF(), QSizeF(kPictureSize)).contains(centre));
        byRow[centre.y()] << centre.x();
    }
    QCOMPARE(byRow.size(), rows);
    // Rows evenly spaced and centred as a block; each row's shapes evenly spaced and centred.
    const QList<double> ys = byRow.keys();
    QCOMPARE((ys.front() + ys.back()) / 2, kPictureSize.height() / 2.0);
    // Starting at 2 compares each gap with the first one. One or two rows have no second gap, so
    // the loop does nothing for them, and only the centring check above applies.
    for (qsizetype i = 2; i < ys.size(); ++i)
        QCOMPARE(ys[i] - ys[i - 1], ys[1] - ys[0]);
    // Each row is checked alone, so a shorter one, such as the single shape that 3 shapes in 2
    // rows leave over, must be centred by itself and not lined up with the other row's left side.
    for (const QList<double> &xs : byRow) {
        QCOMPARE((xs.front() + xs.back()) / 2, kPictureSize.width() / 2.0);
        for (qsizetype i = 2; i < xs.size(); ++i)
            QCOMPARE(xs[i] - xs[i - 1], xs[1] - xs[0]);
    }
}

void TestDeck::moreShapesNeverLarger()
{
    // Starting from the largest size allowed makes the first round check that limit as well. Equal
    // sizes pass, since neighbouring counts can share one grid.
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
    // The top left corner stands for the ground, and the opposite corner must match it, so no ink
    // or border may reach either.
    const QRgb paper = picture.pixel(0, 0);
    QVERIFY(qGray(paper) > 200); // a light ground
    QCOMPARE(picture.pixel(picture.width() - 1, picture.height() - 1), paper);
    const QRect ink = inkBox(picture);
    QVERIFY2(ink.height() > 250 && ink.width() > 250,
             qPrintable(QStringLiteral("ink %1 × %2").arg(ink.width()).arg(ink.height())));
    // Both centres are rounded to whole pixels, and a glyph's ink need not sit exactly in the
    // middle of its own box; two pixels of difference are allowed for that.
    QVERIFY(qAbs(ink.center().x() - kPictureSize.width() / 2) <= 2);
    QVERIFY(qAbs(ink.center().y() - kPictureSize.height() / 2) <= 2);
    // Black ink: the darkest pixel is black.
    int darkest = 255;
    // Only the column through the middle of the ink is searched. That is enough for 春, whose long
    // horizontal strokes cross it; a character with an empty middle column would not work here.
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

void TestDeck::spacesShapesEvenly()
{
    QFETCH(int, count);
    const QImage picture = drawLetterPicture(QStringList(count, QStringLiteral("口")));
    // The strokes of 口 enclose a box, so its ink covers every column and every row from edge to
    // edge. Each shape therefore gives one unbroken run per axis, although its inside is blank.
    const QList<double> xs = inkRuns(picture, Qt::Horizontal);
    const QList<double> ys = inkRuns(picture, Qt::Vertical);
    // In a full grid the columns times the rows give the number of shapes: four make 2 × 2, and
    // six make 2 and 3. Shapes whose ink touched would merge into one run and break the product.
    QCOMPARE(xs.size() * ys.size(), count);
    for (const QList<double> &runs : {xs, ys}) {
        // Run middles fall on whole or half pixels, so equal gaps can come out slightly different
        // after drawing; 1.5 pixels are allowed. An axis with only two runs has a single gap and
        // nothing to compare.
        for (qsizetype i = 2; i < runs.size(); ++i)
            QVERIFY(qAbs((runs[i] - runs[i - 1]) - (runs[1] - runs[0])) <= 1.5);
    }
}

void TestDeck::newFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pic"));
    // The folder does not exist yet, and its name is given with a slash at the end, as a shell
    // completes it; writeDeck() must accept both. An empty answer means success.
    QCOMPARE(writeDeck(folder + QLatin1Char('/'), plainDeck(Qt::white), kSample), QString());
    QStringList expected;
    for (const char *letter = kDeckLetters; *letter; ++letter)
        expected << QString(QLatin1Char(*letter)) + QLatin1String(".bmp");
    expected << QStringLiteral("correct.bmp") << QStringLiteral("incorrect.bmp");
    expected.sort();
    // The whole listing is compared, hidden entries and folders included, so a leftover inside the
    // new folder fails the test just as a missing picture does. The expected names are sorted
    // because the listing is sorted by name.
    QCOMPARE(QDir(folder).entryList(
                 QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    QCOMPARE(QImage(folder + QLatin1String("/k.bmp")).size(), QSize(8, 8));
    QCOMPARE(fileBytes(folder + QLatin1String("/correct.bmp")), fileBytes(kSample.correctPath));
    QCOMPARE(fileBytes(folder + QLatin1String("/incorrect.bmp")), fileBytes(kSample.incorrectPath));
    // Only the new folder in its parent: no temporary folder left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"pic"});
    // Temporary folders are usually open to their owner only. The finished deck folder must be
    // readable by others too, however it was made.
    QVERIFY(QFileInfo(folder).permissions().testFlag(QFileDevice::ReadOther));
}

void TestDeck::existingFolderKeepsItsOwnFeedbackPictures()
{
    QTemporaryDir dir;
    // Three files a learner might already have: a feedback picture, which must be kept, a letter
    // picture, which must be replaced, and a file the deck knows nothing about, which must be left
    // alone.
    writeFile(dir.filePath(QStringLiteral("correct.bmp")), "my own");
    writeFile(dir.filePath(QStringLiteral("a.bmp")), "old a");
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "mine");
    QCOMPARE(writeDeck(dir.path(), plainDeck(Qt::white), kSample), QString());
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("correct.bmp"))), QByteArray("my own"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("incorrect.bmp"))),
             fileBytes(kSample.incorrectPath));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("a.bmp"))).size(), QSize(8, 8));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("mine"));
    // 24 letter pictures, the two feedback pictures and notes.txt make 27. Any temporary file left
    // in the folder would raise the count.
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
        27);
}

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
    QTest::newRow("the sample picture missing") << "no sample"
                                                << "cannot copy correct.bmp";
}

void TestDeck::refusedFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("pic"));
    // A copy, so that the "no sample" row can spoil one path without touching the sample the other
    // tests share.
    SamplePictures sample = kSample;
    if (kind == QLatin1String("file")) {
        writeFile(folder, "a file");
    } else if (kind == QLatin1String("no parent")) {
        folder = dir.filePath(QStringLiteral("nothing/pic"));
    } else if (kind == QLatin1String("proc")) {
        // This folder exists, yet not even root can create a file in it. It covers the refusal
        // where the read-only row has to be skipped.
        folder = QStringLiteral("/proc/self");
    } else if (kind == QLatin1String("read-only")) {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkdir(folder));
        // Read and enter, but no write: the folder can still be listed, for the snapshots too,
        // while nothing can be created in it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else if (kind == QLatin1String("no sample")) {
        sample.correctPath = dir.filePath(QStringLiteral("gone/correct.bmp"));
    }
    // Taken after the set-up above, so the comparison shows only what writeDeck() itself changed.
    // In the "no sample" row the folder does not exist beforehand and must not exist afterwards
    // either.
    const auto before = snapshot(dir.path());
    const QString problem = writeDeck(folder, plainDeck(Qt::white), sample);
    QVERIFY2(problem.contains(message), qPrintable(problem));
    QCOMPARE(snapshot(dir.path()), before);
    // Gives the owner write permission back for the clean-up of the temporary folder. It runs for
    // every kind, and its result is not checked because the path need not exist, as in the "no
    // parent" row.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestDeck::failedMoveLeavesFolderUnchanged()
{
    // k.bmp is a folder with something in it: the move of the new k.bmp fails after a to j are
    // in place, and those are put back.
    QTemporaryDir dir;
    // Old files stand for a and c but not for b or d to j, so undoing the move has two sides:
    // bringing replaced files back and removing those that were new.
    writeFile(dir.filePath(QStringLiteral("a.bmp")), "old a");
    writeFile(dir.filePath(QStringLiteral("c.bmp")), "old c");
    // A folder that holds something cannot be replaced by moving a file onto its name, so this
    // blocks the move even for root, where taking away permissions would not.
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

    // The capital K checks that a key's case does not matter, and its three shapes are the ones
    // command() draws again to compare with k.bmp.
    QTest::newRow("a good file") << shapeFile({{'k', "K 丙 丁丁 天"}}) << 0 << QString();
    QTest::newRow("a missing letter")
        << shapeFile({{'u', ""}}) << 1
        << "shapes.txt:23: 檔案結束，卻沒有字母 u 的行 / end of file, "
           "but no line for the letter u";
    QTest::newRow("a letter twice") << shapeFile({}, "a 春\n") << 1
                                    << "shapes.txt:25: 字母 a 重複（第 1 行已有） / letter a given "
                                       "twice (already on line 1)";
    QTest::newRow("a letter run into its shape")
        << shapeFile({{'a', "a:春"}}) << 1
        << "shapes.txt:1: 「a:春」不是字母鍵；字母 a 與字形之間要有空白 / unknown key 「a:春」: "
           "put a blank between the letter a and its shapes";
    QTest::newRow("an unknown key") << shapeFile({}, "? 春\n") << 1
                                    << "shapes.txt:25: 「?」不是字母鍵；鍵是 a–w 或 y 其中一個字母 "
                                       "/ unknown key 「?」: a key is one letter, a–w or y";
    QTest::newRow("no shape") << shapeFile({{'w', "w"}}) << 1
                              << "shapes.txt:23: 字母 w 沒有字形 / letter w has no shape";
    // Here the place is counted in bytes, since text that is not UTF-8 has no sure characters: w
    // is byte 1, the blank byte 2 and 0xB5 byte 3.
    QTest::newRow("not UTF-8")
        << shapeFile({{'w', "w \xB5"}}) << 1
        << "shapes.txt:23: 不是 UTF-8 文字（本行第 3 個位元組是 0xB5）；請以 "
           "UTF-8 存檔 / not UTF-8 text (byte 3 of the line is 0xB5); save "
           "the file as UTF-8";
    QTest::newRow("a character no font draws")
        << shapeFile({{'w', "w 松\xF4\x8F\xBF\xBD"}}) << 1
        << "shapes.txt:23: 沒有已安裝的字型能畫 「\U0010FFFD」 (U+10FFFD) / no installed font can "
           "draw 「\U0010FFFD」 (U+10FFFD)";
    // Here the place is counted in characters: w, the blank, 松 and then the mark make it the
    // fourth, although 松 alone takes three bytes.
    QTest::newRow("a right-to-left mark") << shapeFile({{'w', "w 松\u200F"}}) << 1
                                          << "shapes.txt:23: 第 4 字是看不見的格式字元 U+200F "
                                             "RIGHT-TO-LEFT MARK / character 4 is the invisible "
                                             "format character U+200F RIGHT-TO-LEFT MARK";
    // The message must name the control character by its number and not print it, because a
    // terminal would act on it instead of showing it.
    QTest::newRow("a control character") << shapeFile({{'w', "w \x1B]0;title\x07"}}) << 1
                                         << "shapes.txt:23: 第 3 字是控制字元 U+001B / character 3 "
                                            "is the control character U+001B";
    // The letter and the blank add two bytes to the 5000, which gives the 5002 in the message.
    QTest::newRow("a very long line") << shapeFile({{'w', "w " + QByteArray(5000, 'w')}}) << 1
                                      << "shapes.txt:23: 這一行太長（5002 位元組，最多 1024） / "
                                         "line too long (5002 bytes, at most 1024)";
    // A blank and 松 take 4 bytes, so the line has 1 + 200 × 4 = 801 bytes. That is under the 1024
    // allowed, so the number of shapes is refused and not the length of the line.
    QTest::newRow("too many shapes") << shapeFile({{'w', "w" + QByteArray(" 松").repeated(200)}})
                                     << 1 << "shapes.txt:23: 字母 w 的字形太多或太長";
}

void TestDeck::command()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Working inside the folder lets the command be given bare names, so its messages start with
    // "shapes.txt:" and can be compared without the temporary path.
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    QVERIFY(QDir().mkdir(QStringLiteral("pic")));
    // An old picture in the deck folder gives a refused run something to damage; the snapshot
    // below would show it.
    writeFile(QStringLiteral("pic/a.bmp"), "old a");
    const auto before = snapshot(QStringLiteral("pic"));

    const CommandResult result = runCommand({QStringLiteral("shapes.txt"), QStringLiteral("pic")});
    QCOMPARE(result.status, status);
    if (status == 0) {
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QVERIFY(result.out.contains(QLatin1String("wrote 24 letter pictures into pic")));
        for (const char *letter = kDeckLetters; *letter; ++letter) {
            const QImage picture(QStringLiteral("pic/%1.bmp").arg(QLatin1Char(*letter)));
            QCOMPARE(picture.size(), kPictureSize);
            // The line for k was replaced in the good file, so it is compared on its own below.
            // BMP loses no pixels, which is why a picture read back can equal one drawn afresh.
            if (*letter != 'k')
                QCOMPARE(picture, drawLetterPicture({madeUpShape(*letter)}));
        }
        QCOMPARE(QImage(QStringLiteral("pic/k.bmp")),
                 drawLetterPicture(
                     {QStringLiteral("丙"), QStringLiteral("丁丁"), QStringLiteral("天")}));
        QCOMPARE(fileBytes(QStringLiteral("pic/correct.bmp")), fileBytes(kSample.correctPath));
    } else {
        const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line for the problem and one saying that nothing was written: a single mistake in
        // the file must not set off further messages.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(message), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("wq-drill-deck: 沒有寫入任何圖片 / nothing written"));
        QCOMPARE(snapshot(QStringLiteral("pic")), before);
        QVERIFY(result.out.isEmpty());
    }
    QDir::setCurrent(QDir::tempPath());
}

void TestDeck::commandUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "用法 Usage: wq-drill-deck";
    // Help is shown wherever the option stands, even though "a" alone would be refused for the
    // number of arguments.
    QTest::newRow("-h among others") << QStringList{"a", "-h"} << 0 << "SHAPE_FILE: UTF-8 text";
    QTest::newRow("nothing") << QStringList{} << 2 << "needs two arguments";
    QTest::newRow("one") << QStringList{"shapes.txt"} << 2 << "needs two arguments";
    QTest::newRow("three") << QStringList{"a", "b", "c"} << 2 << "needs two arguments";
    QTest::newRow("unknown option")
        << QStringList{"--colour", "a", "b"} << 2 << "unknown option --colour";
    // After "--" a leading dash no longer marks an option. The name is then looked up as a file,
    // so the status is 1 for the missing file and not 2 for an unknown option.
    QTest::newRow("file named like an option, after --")
        << QStringList{"--", "-shapes.txt", "pic"} << 1 << "-shapes.txt: 找不到檔案 / no such file";
}

void TestDeck::commandUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    const CommandResult result = runCommand(arguments);
    // Done before the checks, because a failed check returns at once and the temporary folder is
    // then deleted; the process must not still be standing in it.
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    // Help that was asked for goes to standard output, and complaints go to standard error.
    const QString shown = status == 0 ? result.out : result.err;
    QVERIFY2(shown.contains(message), qPrintable(shown));
    if (status == 0) {
        // A few lines, Chinese and English.
        QVERIFY(shown.count(QLatin1Char('\n')) <= 8);
        for (const char *word : {"字形檔", "SHAPE_FILE", "correct.bmp", "# ", "x"})
            QVERIFY2(shown.contains(QString::fromUtf8(word)), word);
    } else {
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

void TestDeck::manyProblemsAreCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shapes.txt"));
    writeFile(path, shapeFile({}, QByteArray("? 春\n").repeated(100)));
    const CommandResult result = runCommand({path, dir.filePath(QStringLiteral("pic"))});
    QCOMPARE(result.status, 1);
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The 100 added lines are each a problem. With 70 not shown, 30 are printed, then the line
    // that counts the rest and the one saying nothing was written: 32 in all.
    QCOMPARE(lines.size(), kMaxMessages + 2);
    QVERIFY(lines[kMaxMessages].endsWith(QLatin1String("70 more problems not shown")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic"))));
}

void TestDeck::programRunsWithoutDisplay()
{
    // The built command, from a terminal with no display at all: it picks its own platform.
    QTemporaryDir dir;
    const QString shapes = dir.filePath(QStringLiteral("shapes.txt"));
    writeFile(shapes, shapeFile());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test itself may run with these set; they are removed so that the program cannot inherit
    // a display or a platform choice.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // The temporary folder stands in for the home and runtime folders, so the result does not
    // depend on the user's own settings, and files written there go away with it.
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WQ_BUILD_DIR "/wq-drill-deck"),
                  {shapes, dir.filePath(QStringLiteral("pic"))});
    // Waits at most a minute; a program that could not be started makes this fail as well. The
    // exit status is checked before the exit code, which means nothing after a crash.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QCOMPARE(program.readAllStandardError(), QByteArray());
    // Its sample pictures come from the pic folder beside it.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("pic/incorrect.bmp"))),
             fileBytes(QStringLiteral(WQ_BUILD_DIR "/pic/incorrect.bmp")));
    // y is the last letter of the deck, so its picture shows that the run got to the end. It must
    // equal, pixel for pixel, the one drawn in this process.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("pic/y.bmp"))),
             drawLetterPicture({QStringLiteral("梅")}));
}

// The macro's main() creates the application object before the first slot runs; fonts and text
// drawing need it.
QTEST_MAIN(TestDeck)
#include "tst_deck.moc"
