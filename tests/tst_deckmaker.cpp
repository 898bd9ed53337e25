// Making a deck: the font, what a letter's shapes may be, how they are laid out and drawn, how
// the deck is put into its folder (all or nothing), and the command as a learner runs it.

#include "DeckMakerFixture.h"

#include "deckmaker/DeckCommand.h"
#include "deckmaker/DeckFolder.h"
#include "deckmaker/LookAlike.h"
#include "deckmaker/ShapePicture.h"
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

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

namespace {

const QString kSampleFolder = QStringLiteral(WQ_PIC_DIR);
const SamplePictures kSample{kSampleFolder + QLatin1String("/correct.bmp"),
                             kSampleFolder + QLatin1String("/incorrect.bmp")};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isDir()
                ? QByteArray("folder")
                : QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1);
    }
    return files;
}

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
    const int length = along == Qt::Horizontal ? image.width() : image.height();
    const int across = along == Qt::Horizontal ? image.height() : image.width();
    QList<double> middles;
    int start = -1;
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
    int status;
    QString out;
    QString err;
};

CommandResult runCommand(const QStringList &arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = runDeckCommand(arguments, kSample, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace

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
    void programRunsWithoutDisplay();
    void programWithoutKaiFace();
};

void TestDeck::theDrillsKaiFace()
{
    // Without the build's subsets of the drill's faces: the deck draws any character a learner
    // types, so it takes the full face that the drill's Kai subset is cut from.
    wq::fonts::installFontSubstitutes(QString());
    QFont drills(wq::fonts::kKaiFamily);
    drills.setPixelSize(20);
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
    QTest::newRow("a private-use character no font has")
        << QStringList{"春", "\U0010FFFD"}
        << "no installed font can draw 「\U0010FFFD」 (U+10FFFD)";
    QTest::newRow("a missing character among drawable ones")
        << QStringList{"春\uE0FF夏"} << "no installed font can draw 「\uE0FF」 (U+E0FF)";
    QTest::newRow("a blank braille pattern")
        << QStringList{"\u2800"} << "「\u2800」 (U+2800) draws nothing visible";
    QTest::newRow("eight characters in one shape") << QStringList{"春夏秋冬東南西北"} << QString();
    QTest::newRow("a hundred different rare characters") << QStringList{[] {
        QString text;
        for (char32_t c = 0x20000; c < 0x20064; ++c)
            text += QString::fromUcs4(&c, 1);
        return text;
    }()} << "too many or too long";
    QTest::newRow("thirty characters in one shape")
        << QStringList{QString(30, u'春')} << "too many or too long to read at 433 × 481";
    QTest::newRow("a hundred shapes")
        << QString(100, u'春').split(QString(), Qt::SkipEmptyParts) << "too many or too long";
}

void TestDeck::checkShapes()
{
    QFETCH(QStringList, shapes);
    QFETCH(QString, message);
    const QList<DeckProblem> problems = wq::deckmaker::checkShapes({'k', 7, shapes});
    if (message.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
    } else {
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.front().line, 7);
        QVERIFY2(problems.front().text.contains(message), qPrintable(problems.front().text));
    }
}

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
    const ShapeLayout layout = layOutShapes(QStringList(count, QStringLiteral("春")));
    QVERIFY(layout.pixelSize >= kMinPixelSize);
    QVERIFY(layout.pixelSize <= kMaxPixelSize);
    QCOMPARE(layout.centres.size(), count);
    QMap<double, QList<double>> byRow;
    for (const QPointF &centre : layout.centres) {
        QVERIFY(QRectF(QPointF(), QSizeF(kPictureSize)).contains(centre));
        byRow[centre.y()] << centre.x();
    }
    QCOMPARE(byRow.size(), rows);
    // Rows evenly spaced and centred as a block; each row's shapes evenly spaced and centred.
    const QList<double> ys = byRow.keys();
    QCOMPARE((ys.front() + ys.back()) / 2, kPictureSize.height() / 2.0);
    for (qsizetype i = 2; i < ys.size(); ++i)
        QCOMPARE(ys[i] - ys[i - 1], ys[1] - ys[0]);
    for (const QList<double> &xs : byRow) {
        QCOMPARE((xs.front() + xs.back()) / 2, kPictureSize.width() / 2.0);
        for (qsizetype i = 2; i < xs.size(); ++i)
            QCOMPARE(xs[i] - xs[i - 1], xs[1] - xs[0]);
    }
}

void TestDeck::moreShapesNeverLarger()
{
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
    const QList<double> xs = inkRuns(picture, Qt::Horizontal);
    const QList<double> ys = inkRuns(picture, Qt::Vertical);
    QCOMPARE(xs.size() * ys.size(), count);
    for (const QList<double> &runs : {xs, ys}) {
        for (qsizetype i = 2; i < runs.size(); ++i)
            QVERIFY(qAbs((runs[i] - runs[i - 1]) - (runs[1] - runs[0])) <= 1.5);
    }
}

// The faces of Debian's fonts-arphic-ukai and fonts-noto-cjk, which tools/setup.sh installs.
const QString kKaiFace = QStringLiteral("AR PL UKai TW");
const QString kMingFace = QStringLiteral("AR PL UMing TW");
const QString kSerifFace = QStringLiteral("Noto Serif CJK TC");

void TestDeck::onePicturesFace_data()
{
    QTest::addColumn<QStringList>("shapes");
    QTest::addColumn<QString>("face");

    QTest::newRow("common characters") << QStringList{"春", "夏秋"} << kKaiFace;
    QTest::newRow("a stroke the Kai face has, U+31CF") << QStringList{"\u31CF"} << kKaiFace;
    QTest::newRow("basic strokes the Kai face lacks, with one it has")
        << QStringList{"\u31CF", "\u31D0", "\u31D1"} << kSerifFace;
    QTest::newRow("Extension A the Kai face has") << QStringList{"\u34E4"} << kKaiFace;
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
void TestDeck::onePicturesFace()
{
    QFETCH(QStringList, shapes);
    QFETCH(QString, face);
    QCOMPARE(pictureFace(shapes), face);
    const QList<DeckProblem> problems = wq::deckmaker::checkShapes({'f', 6, shapes});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).text));
    const QImage picture = drawLetterPicture(shapes);
    QCOMPARE(picture, drawLetterPicture(shapes, face));
    if (face != kKaiFace) {
        QVERIFY(!faceHasEvery(kKaiFace, shapes));
        QVERIFY(picture != drawLetterPicture(shapes, QString())); // the Kai face, filled in
    }
}

void TestDeck::singleStrokesCentredAndReadable_data()
{
    QTest::addColumn<QString>("stroke");
    QTest::newRow("U+31D0 horizontal") << "\u31D0";
    QTest::newRow("U+31D1 vertical") << "\u31D1";
    QTest::newRow("U+31D4 dot") << "\u31D4";
    QTest::newRow("U+31CF right-falling, in the Kai face") << "\u31CF";
    QTest::newRow("U+4E36 the dot radical") << "\u4E36";
}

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

void TestDeck::lookAlikes_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");

    QTest::newRow("the same character") << QStringList{"春"} << QStringList{"春"} << true;
    QTest::newRow("the same shapes, the same way")
        << QStringList{"東", "南西"} << QStringList{"東", "南西"} << true;
    QTest::newRow("U+FA10 and U+585A, a compatibility pair")
        << QStringList{"\uFA10"} << QStringList{"\u585A"} << true;
    QTest::newRow("U+F91D and U+6B04, a compatibility pair")
        << QStringList{"\uF91D"} << QStringList{"\u6B04"} << true;
    // Look-alikes a learner meets: a radical form and its character, a stroke and its character,
    // a compatibility ideograph of Extension B's block and its ordinary form.
    QTest::newRow("U+2ECF ⻏ and U+961D 阝") << QStringList{"\u2ECF"} << QStringList{"\u961D"}
                                          << true;
    QTest::newRow("U+31D1 ㇑ and U+4E28 丨") << QStringList{"\u31D1"} << QStringList{"\u4E28"}
                                          << true;
    QTest::newRow("U+31D0 ㇐ and U+4E00 一") << QStringList{"\u31D0"} << QStringList{"\u4E00"}
                                          << true;
    QTest::newRow("U+2F800 and U+4E3D 丽") << QStringList{"\U0002F800"} << QStringList{"\u4E3D"}
                                         << true;
    QTest::newRow("U+2F08 ⼈ and U+4EBA 人") << QStringList{"\u2F08"} << QStringList{"\u4EBA"}
                                          << true;
    QTest::newRow("U+2E85 ⺅ and U+4EBB 亻") << QStringList{"\u2E85"} << QStringList{"\u4EBB"}
                                          << true;
    QTest::newRow("different characters") << QStringList{"春"} << QStringList{"夏"} << false;
    QTest::newRow("一 and 二") << QStringList{"一"} << QStringList{"二"} << false;
    QTest::newRow("丨 and 亅, a hook apart") << QStringList{"丨"} << QStringList{"亅"} << false;
    QTest::newRow("阝 and 卩") << QStringList{"阝"} << QStringList{"卩"} << false;
    QTest::newRow("人 and 入") << QStringList{"人"} << QStringList{"入"} << false;
    QTest::newRow("日 and 曰") << QStringList{"日"} << QStringList{"曰"} << false;
    QTest::newRow("U+31D0 ㇐ and U+31D1 ㇑, two strokes") << QStringList{"\u31D0"}
                                                        << QStringList{"\u31D1"} << false;
    QTest::newRow("乙 and U+31E0 ㇠") << QStringList{"乙"} << QStringList{"\u31E0"} << false;
    QTest::newRow("a form among other shapes is compared as drawn")
        << QStringList{"\u31D1", "春"} << QStringList{"\u4E28", "春"} << false;
    QTest::newRow("己 and 已, a gap apart") << QStringList{"己"} << QStringList{"已"} << false;
    QTest::newRow("土 and 士, stroke lengths") << QStringList{"土"} << QStringList{"士"} << false;
    QTest::newRow("未 and 末") << QStringList{"未"} << QStringList{"末"} << false;
    QTest::newRow("王 and 玉, a dot apart") << QStringList{"王"} << QStringList{"玉"} << false;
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
    // As drawn, or as forms drawn in one face.
    const double difference = pictureDifference(a, b);
    const bool forms = formsLookAlike(first, second);
    QVERIFY2((difference < kLookAlikeDifference || forms) == same,
             qPrintable(QStringLiteral("difference %1, forms alike %2").arg(difference).arg(forms)));
    const QList<DeckProblem> problems = wq::deckmaker::lookAlikes(
        {{'a', 1, a, first}, {'c', 3, drawLetterPicture({"口"}), {"口"}}, {'b', 2, b, second}});
    QCOMPARE(problems.size(), same ? 1 : 0);
    if (same) {
        QCOMPARE(problems.front().line, 2);
        QVERIFY2(problems.front().text.contains(
                     QLatin1String("the pictures of letters a (line 1) and b (line 2) look the "
                                   "same in the drill: give one of them other shapes")),
                 qPrintable(problems.front().text));
    }
}

void TestDeck::newFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pic"));
    QCOMPARE(writeDeck(folder + QLatin1Char('/'), plainDeck(Qt::white), kSample), QString());
    QStringList expected;
    for (const char *letter = kDeckLetters; *letter; ++letter)
        expected << QString(QLatin1Char(*letter)) + QLatin1String(".bmp");
    expected << QStringLiteral("correct.bmp") << QStringLiteral("incorrect.bmp");
    expected.sort();
    QCOMPARE(QDir(folder).entryList(
                 QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    QCOMPARE(QImage(folder + QLatin1String("/k.bmp")).size(), QSize(8, 8));
    QCOMPARE(fileBytes(folder + QLatin1String("/correct.bmp")), fileBytes(kSample.correctPath));
    QCOMPARE(fileBytes(folder + QLatin1String("/incorrect.bmp")), fileBytes(kSample.incorrectPath));
    // Only the new folder in its parent: no temporary folder left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"pic"});
    QVERIFY(QFileInfo(folder).permissions().testFlag(QFileDevice::ReadOther));
}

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
    SamplePictures sample = kSample;
    if (kind == QLatin1String("file")) {
        writeFile(folder, "a file");
    } else if (kind == QLatin1String("no parent")) {
        folder = dir.filePath(QStringLiteral("nothing/pic"));
    } else if (kind == QLatin1String("proc")) {
        folder = QStringLiteral("/proc/self");
    } else if (kind == QLatin1String("read-only")) {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkdir(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else if (kind == QLatin1String("read-only parent")) {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("locked"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        folder = dir.filePath(QStringLiteral("locked/pic"));
    } else if (kind == QLatin1String("proc parent")) {
        folder = QStringLiteral("/proc/self/pic");
    } else if (kind == QLatin1String("unreadable sample")) {
        sample.correctPath = dir.filePath(QStringLiteral("correct.bmp"));
        QVERIFY(QDir().mkdir(sample.correctPath)); // a folder: there, but no file to copy
    }
    const auto before = snapshot(dir.path());
    const QString problem = writeDeck(folder, plainDeck(Qt::white), sample);
    QVERIFY2(problem.contains(message), qPrintable(problem));
    QCOMPARE(snapshot(dir.path()), before);
    for (const QString &path : {folder, dir.filePath(QStringLiteral("locked"))})
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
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
    QString &gone =
        missing == QLatin1String("correct.bmp") ? sample.correctPath : sample.incorrectPath;
    gone = dir.filePath(QStringLiteral("program/pic/") + missing);
    const QString folder = dir.filePath(QStringLiteral("pic"));
    QStringList notes;
    QCOMPARE(writeDeck(folder, plainDeck(Qt::white), sample, &notes), QString());
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.front().contains(QStringLiteral("the sample picture %1 is missing, so there is "
                                                   "no %2")
                                        .arg(gone, missing)),
             qPrintable(notes.front()));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 25);
    QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + missing));
}

void TestDeck::failedMoveLeavesFolderUnchanged()
{
    // k.bmp is a folder with something in it: the move of the new k.bmp fails after a to j are
    // in place, and those are put back.
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("a.bmp")), "old a");
    writeFile(dir.filePath(QStringLiteral("c.bmp")), "old c");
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

    QTest::newRow("a good file") << shapeFile({{'k', "K 丙 丁丁 冰"}}) << 0 << QString();
    QTest::newRow("a missing letter")
        << shapeFile({{'u', ""}}) << 1 << "shapes.txt:23: end of file, but no line for the letter(s) u";
    QTest::newRow("a letter twice")
        << shapeFile({}, "a 冰\n") << 1
        << "shapes.txt:25: letter a is on lines 1, 25: a letter has one line; put all its shapes on "
           "it, as in 「a 春 冰」";
    QTest::newRow("a letter run into its shape")
        << shapeFile({{'a', "a春"}}) << 1
        << "shapes.txt:1: unknown key 「a春」: put a blank between the letter a and its shapes";
    QTest::newRow("an unknown key") << shapeFile({}, "? 春\n") << 1
                                    << "shapes.txt:25: unknown key 「?」: a key is one letter, a–w or y";
    QTest::newRow("no shape") << shapeFile({{'w', "w"}}) << 1
                              << "shapes.txt:23: letter w has no shape";
    QTest::newRow("not UTF-8") << shapeFile({{'w', "w \xB5"}}) << 1
                               << "shapes.txt:23: not UTF-8 text (byte 3 of the line is 0xB5); save "
                                  "the file as UTF-8";
    QTest::newRow("a character no font draws")
        << shapeFile({{'w', "w 松\U00017000"}}) << 1
        << "shapes.txt:23: no installed font can draw 「\U00017000」 (U+17000)";
    QTest::newRow("a private-use character")
        << shapeFile({{'w', "w 松\xF4\x8F\xBF\xBD"}}) << 1
        << "shapes.txt:23: U+10FFFD is a Private Use character: name the font that has it (--font "
           "FAMILY-OR-FILE) or give a picture";
    QTest::newRow("a right-to-left mark") << shapeFile({{'w', "w 松\u200F松"}}) << 1
                                          << "shapes.txt:23: character 4 is the invisible format "
                                             "character U+200F RIGHT-TO-LEFT MARK";
    QTest::newRow("a control character") << shapeFile({{'w', "w \x1B]0;title\x07"}}) << 1
                                         << "shapes.txt:23: character 3 is the control character "
                                            "U+001B";
    QTest::newRow("a very long line") << shapeFile({{'w', "w " + QByteArray(5000, 'w')}}) << 1
                                      << "shapes.txt:23: line too long (5002 bytes, at most 1024)";
    QTest::newRow("too many shapes") << shapeFile({{'w', "w" + QByteArray(" 松").repeated(200)}})
                                     << 1 << "shapes.txt:23: the shapes of letter w are too many";
    QTest::newRow("a picture file that is not there")
        << shapeFile({{'w', "w 松 root.png"}}) << 1 << "shapes.txt:23: no picture file ";
}

void TestDeck::command()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    QVERIFY(QDir().mkdir(QStringLiteral("pic")));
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
            if (*letter != 'k')
                QCOMPARE(picture, drawLetterPicture({madeUpShape(*letter)}));
        }
        QCOMPARE(QImage(QStringLiteral("pic/k.bmp")),
                 drawLetterPicture(
                     {QStringLiteral("丙"), QStringLiteral("丁丁"), QStringLiteral("冰")}));
        QCOMPARE(fileBytes(QStringLiteral("pic/correct.bmp")), fileBytes(kSample.correctPath));
    } else {
        const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(message), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("wq-drill-deck: nothing written"));
        QCOMPARE(snapshot(QStringLiteral("pic")), before);
        QVERIFY(result.out.isEmpty());
    }
    QDir::setCurrent(QDir::tempPath());
}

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
        << QStringList{"wq-drill-deck: letter(s) f drawn in Noto Serif CJK TC, as AR PL UKai TW "
                       "lacks some of their characters"};
    QTest::newRow("two letters in another face, one line")
        << shapeFile({{'f', "f ㇐"}, {'g', "g 㐂"}}) << "pic" << 0
        << QStringList{"letter(s) f, g drawn in Noto Serif CJK TC, as AR PL UKai TW lacks some of "
                       "their characters"};
    QTest::newRow("the same shape on two keys")
        << shapeFile({{'b', "b 春"}}) << "pic" << 1
        << QStringList{"shapes.txt:2: shape 「春」 is on letter a (line 1) and letter b (line 2): "
                       "each shape belongs to one key"};
    QTest::newRow("a compatibility ideograph and its ordinary form")
        << shapeFile({{'c', "c \uFA10"}, {'m', "m \u585A"}}) << "pic" << 1
        << QStringList{"shapes.txt:13: the pictures of letters c (line 3) and m (line 13) look the "
                       "same in the drill: give one of them other shapes"};
    QTest::newRow("three keys alike: one line names them all")
        << shapeFile({{'c', "c \u31D0"}, {'m', "m \u4E00"}, {'n', "n \u2F00"}}) << "pic" << 1
        << QStringList{"shapes.txt:14: the pictures of letters c (line 3), m (line 13) and n (line "
                       "14) look the same"};
    QTest::newRow("two groups alike, a line each")
        << shapeFile({{'b', "b \u2F08"}, {'d', "d \u4EBA"}, {'m', "m \u585A"}, {'y', "y \uFA10"}})
        << "pic" << 1 << QStringList{"shapes.txt:4: ", "shapes.txt:24: "};
    QTest::newRow("one shape too long to read: blanks separate shapes")
        << shapeFile(
               {{'w', "w " + QByteArray("春夏秋冬東南西北甲乙丙丁天地星川花鳥風雲").repeated(2)}})
        << "pic" << 1
        << QStringList{"shapes.txt:23: the shapes of letter w are too many or too long to read at "
                       "433 × 481: they would be 8 px (at least 40 px); put blanks between separate "
                       "shapes"};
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
    writeFile(QStringLiteral("prog/wq-drill"), "the drill");
    const auto before = snapshot(dir.path());
    const CommandResult result = runCommand({QStringLiteral("shapes.txt"), folder});
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    const QStringList shown = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

void TestDeck::commandUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: wq-drill-deck";
    QTest::newRow("-h among others") << QStringList{"a", "-h"} << 0 << "SHAPE_FILE: UTF-8 text";
    QTest::newRow("--font without its value")
        << QStringList{"a", "b", "--font"} << 2 << "--font needs a value";
    QTest::newRow("--font naming no font")
        << QStringList{"--font", "No Such Face 7", "a", "b"} << 2
        << "--font No Such Face 7: no such font file, and no installed font family";
    QTest::newRow("--preview with a folder too")
        << QStringList{"--preview", "sheet.png", "a", "b"} << 2 << "with --preview, needs one";
    QTest::newRow("--preview not a PNG")
        << QStringList{"--preview", "shapes.txt", "a"} << 2 << "give a name ending in .png";
    QTest::newRow("nothing") << QStringList{} << 2 << "needs two arguments";
    QTest::newRow("one") << QStringList{"shapes.txt"} << 2 << "needs two arguments";
    QTest::newRow("three") << QStringList{"a", "b", "c"} << 2 << "needs two arguments";
    QTest::newRow("unknown option")
        << QStringList{"--colour", "a", "b"} << 2 << "unknown option --colour";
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
    const QString shown = status == 0 ? result.out : result.err;
    QVERIFY2(shown.contains(message), qPrintable(shown));
    if (status == 0) {
        // A few lines: the options, the file, the sample file.
        QVERIFY(shown.count(QLatin1Char('\n')) <= 16);
        for (const char *word : {"SHAPE_FILE", "correct.bmp", "# ", "x", "--force", "--font",
                                 "--preview", "share/doc/wq-drill/examples/shapes-example.txt"})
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
    QCOMPARE(lines.size(), kMaxMessages + 2);
    QVERIFY(lines[kMaxMessages].endsWith(QLatin1String("70 more problems not shown")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic"))));
}

// With no Kai face installed (a font configuration that holds only the Noto faces), the command
// says so and which face it drew in.
void TestDeck::programWithoutKaiFace()
{
    QTemporaryDir dir;
    const QString shapes = dir.filePath(QStringLiteral("shapes.txt"));
    writeFile(shapes, shapeFile());
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    writeFile(config, QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                     "<dir>/usr/share/fonts/opentype/noto</dir>\n"
                                     "<cachedir>%1</cachedir>\n</fontconfig>\n")
                          .arg(dir.filePath(QStringLiteral("cache")))
                          .toUtf8());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WQ_BUILD_DIR "/wq-drill-deck"),
                  {shapes, dir.filePath(QStringLiteral("pic"))});
    QVERIFY(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitCode() == 0, qPrintable(err));
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("wq-drill-deck: no Kai face is installed (標楷體, AR PL UKai "
                                      "TW, TW-Kai)"));
    QCOMPARE(lines[1], QStringLiteral("wq-drill-deck: letter(s) a b c d e f g h i j k l m n o p q r "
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
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WQ_BUILD_DIR "/wq-drill-deck"),
                  {shapes, dir.filePath(QStringLiteral("pic"))});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QCOMPARE(program.readAllStandardError(), QByteArray());
    // Its sample pictures come from the pic folder beside it.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("pic/incorrect.bmp"))),
             fileBytes(QStringLiteral(WQ_BUILD_DIR "/pic/incorrect.bmp")));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("pic/y.bmp"))),
             drawLetterPicture({QStringLiteral("梅")}));
}

QTEST_MAIN(TestDeck)
#include "tst_deckmaker.moc"
