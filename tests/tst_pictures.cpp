// The picture folder: how each picture's path is formed, that every load reads the file again,
// how broken files are refused (missing, a folder, empty, cut short, a header that claims an
// enormous size), that a picture whose pixels run out part way never shows the picture decoded
// before it, and that letter pictures are decoded into the memory of the one before.

#include "FakePlatform.h"
#include "PictureFixtures.h"

#include "pictures/PictureFolder.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace wq::pictures;

using namespace wq::test;

class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturePathJoinsAsText_data();
    void picturePathJoinsAsText();
    void folderNamesEachPicture_data();
    void folderNamesEachPicture();
    void deckIsTheTwentySixFilesInOrder();

    void loadReadsTheFileAnew();
    void loadAndCheckJudgeEachFile_data();
    void loadAndCheckJudgeEachFile();

    void shortPixelsNeverShowThePicturesBefore_data();
    void shortPixelsNeverShowThePicturesBefore();
    void letterPicturesReuseTheMemoryOfTheOneBefore();
};

void TestPictures::picturePathJoinsAsText_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");

    // clang-format off
    QTest::newRow("ordinary folder") << "/home/u/drill" << "a.bmp" << "/home/u/drill/pic/a.bmp";
    QTest::newRow("root gives two separators") << "/" << "a.bmp" << "//pic/a.bmp";
    QTest::newRow("feedback picture") << "/opt/wq" << "correct.bmp" << "/opt/wq/pic/correct.bmp";
    QTest::newRow("blank and Chinese in folder")
        << "/home/u/練習 程式" << "k.bmp" << "/home/u/練習 程式/pic/k.bmp";
    QTest::newRow("trailing separator kept") << "/srv/wq/" << "y.bmp" << "/srv/wq//pic/y.bmp";
    // clang-format on
}

void TestPictures::picturePathJoinsAsText()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, path);
    QCOMPARE(picturePath(folder, file), path);
}

void TestPictures::folderNamesEachPicture_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("incorrect");
    QTest::addColumn<QString>("upperK");
    QTest::addColumn<QString>("lowerK");
    QTest::addColumn<QString>("y");

    // clang-format off
    QTest::newRow("ordinary folder")
        << "/home/u/drill" << "/home/u/drill/pic/correct.bmp" << "/home/u/drill/pic/incorrect.bmp"
        << "/home/u/drill/pic/k.bmp" << "/home/u/drill/pic/k.bmp" << "/home/u/drill/pic/y.bmp";
    QTest::newRow("root") << "/" << "//pic/correct.bmp" << "//pic/incorrect.bmp" << "//pic/k.bmp"
                          << "//pic/k.bmp" << "//pic/y.bmp";
    // clang-format on
}

void TestPictures::folderNamesEachPicture()
{
    QFETCH(QString, folder);
    QFETCH(QString, correct);
    QFETCH(QString, incorrect);
    QFETCH(QString, upperK);
    QFETCH(QString, lowerK);
    QFETCH(QString, y);

    const PictureFolder pictures(folder);
    QCOMPARE(pictures.programFolder(), folder);
    QCOMPARE(pictures.correctPath(), correct);
    QCOMPARE(pictures.incorrectPath(), incorrect);
    QCOMPARE(pictures.letterPath('K'), upperK);
    QCOMPARE(pictures.letterPath('k'), lowerK);
    QCOMPARE(pictures.letterPath('Y'), y);
}

void TestPictures::deckIsTheTwentySixFilesInOrder()
{
    const QStringList expected = {
        "/d/pic/correct.bmp", "/d/pic/incorrect.bmp", "/d/pic/a.bmp", "/d/pic/b.bmp",
        "/d/pic/c.bmp",       "/d/pic/d.bmp",         "/d/pic/e.bmp", "/d/pic/f.bmp",
        "/d/pic/g.bmp",       "/d/pic/h.bmp",         "/d/pic/i.bmp", "/d/pic/j.bmp",
        "/d/pic/k.bmp",       "/d/pic/l.bmp",         "/d/pic/m.bmp", "/d/pic/n.bmp",
        "/d/pic/o.bmp",       "/d/pic/p.bmp",         "/d/pic/q.bmp", "/d/pic/r.bmp",
        "/d/pic/s.bmp",       "/d/pic/t.bmp",         "/d/pic/u.bmp", "/d/pic/v.bmp",
        "/d/pic/w.bmp",       "/d/pic/y.bmp"};
    QCOMPARE(PictureFolder(QStringLiteral("/d")).deckPaths(), expected);
}

void TestPictures::loadReadsTheFileAnew()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pic")));
    const QString path = PictureFolder(dir.path()).letterPath('k');
    QCOMPARE(path, dir.path() + QStringLiteral("/pic/k.bmp"));

    QVERIFY(writeFile(path, encoded(filled(8, 8, Qt::red), "BMP")));
    const LoadedPicture first = loadPicture(path);
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.image.pixelColor(4, 4), QColor(Qt::red));

    // Same name, same size, same second: only reading the file again can see the change.
    QVERIFY(writeFile(path, encoded(filled(8, 8, Qt::blue), "BMP")));
    const LoadedPicture second = loadPicture(path);
    QVERIFY2(second.ok(), qPrintable(second.error));
    QCOMPARE(second.image.pixelColor(4, 4), QColor(Qt::blue));
}

void TestPictures::loadAndCheckJudgeEachFile_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QSize>("size");        // of the picture that loads
    QTest::addColumn<bool>("checkFindsIt"); // the header alone shows the fault
    QTest::addColumn<QString>("mentions");  // in the error, where it must say why

    // clang-format off
    QTest::newRow("bitmap") << "bitmap" << true << QSize(40, 30) << false << "";
    QTest::newRow("PNG under a .bmp name") << "png" << true << QSize(17, 9) << false << "";
    QTest::newRow("missing file") << "missing" << false << QSize() << true << "";
    // Only decoding it shows the fault.
    QTest::newRow("PNG whose pixels are broken") << "png pixels broken" << false << QSize() << false << "";
    QTest::newRow("folder named k.bmp") << "folder" << false << QSize() << true << "";
    QTest::newRow("zero-byte file") << "empty" << false << QSize() << true << "";
    QTest::newRow("text under a .bmp name") << "text" << false << QSize() << true << "";
    QTest::newRow("bitmap cut inside its header")
        << "header cut" << false << QSize() << true << "";
    QTest::newRow("bitmap with no pixels") << "no pixels" << false << QSize() << true << "";
    // Qt decodes this one without complaint, leaving the missing rows undefined.
    QTest::newRow("bitmap cut inside its pixels") << "pixels cut" << false << QSize() << true << "";
    // Past Qt's own limit for a bitmap (16384 x 16384), which then tells no size: still too large.
    QTest::newRow("header claims 100000 x 100000")
        << "giant" << false << QSize() << true << "圖片太大（100000 × 100000 像素";
    QTest::newRow("header claims 30000 x 30000")
        << "30000 x 30000" << false << QSize() << true << "圖片太大（30000 × 30000 像素";
    // Small enough for Qt to allocate (144 MB) had the program not refused it first.
    QTest::newRow("header claims 6000 x 6000")
        << "36 megapixels" << false << QSize() << true << "6000";
    // clang-format on
}

void TestPictures::loadAndCheckJudgeEachFile()
{
    QFETCH(QString, fixture);
    QFETCH(bool, loads);
    QFETCH(QSize, size);
    QFETCH(bool, checkFindsIt);
    QFETCH(QString, mentions);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("k.bmp"));
    QVERIFY(makeFixture(path, fixture));

    const LoadedPicture picture = loadPicture(path);
    const QString check = checkPicture(path);
    if (loads) {
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        QCOMPARE(picture.image.size(), size);
        QVERIFY2(check.isEmpty(), qPrintable(check));
        return;
    }
    QVERIFY(!picture.ok());
    QVERIFY(!picture.error.trimmed().isEmpty());
    QVERIFY(picture.image.isNull());
    if (!mentions.isEmpty())
        QVERIFY2(picture.error.contains(mentions), qPrintable(picture.error));
    if (checkFindsIt) {
        QVERIFY2(!check.isEmpty(), "the start-up check passes a file that cannot be read");
        if (!mentions.isEmpty())
            QVERIFY2(check.contains(mentions), qPrintable(check));
    }
}

// A picture whose pixels run out part way, decoded just after a whole picture of another letter
// of the same size and pixel format (whose memory it is lent), shows exactly what it shows when
// decoded on its own: what its file holds, blank where the file ends, and nothing of the picture
// before it. A file that cannot be decoded at all is refused both ways alike.
void TestPictures::shortPixelsNeverShowThePicturesBefore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("decodedRows"); // the rows at the bottom that the file does hold

    constexpr int kWidth = 433, kHeight = 481;
    const std::vector<QColor> palette = {Qt::black, Qt::blue};
    QImage blue = filled(kWidth, kHeight, Qt::blue);
    QByteArray bitmap = encoded(blue, "BMP");
    QByteArray jpeg = encoded(blue, "JPEG");

    // clang-format off
    QTest::newRow("8-bit run-length bitmap cut short")
        << runLengthBitmap(RunLength::EightBits, kWidth, kHeight, palette, 100) << true << 100;
    QTest::newRow("4-bit run-length bitmap cut short")
        << runLengthBitmap(RunLength::FourBits, kWidth, kHeight, palette, 100) << true << 100;
    QTest::newRow("uncompressed bitmap cut short") << bitmap.left(bitmap.size() / 2) << false << 0;
    QTest::newRow("PNG with damaged pixels") << pngWithBrokenPixels(blue) << false << 0;
    QTest::newRow("JPEG cut short") << jpeg.left(jpeg.size() / 2) << true << 0;
    // The yardsticks: the same files whole.
    QTest::newRow("8-bit run-length bitmap, whole")
        << runLengthBitmap(RunLength::EightBits, kWidth, kHeight, palette, kHeight) << true << kHeight;
    QTest::newRow("4-bit run-length bitmap, whole")
        << runLengthBitmap(RunLength::FourBits, kWidth, kHeight, palette, kHeight) << true << kHeight;
    // clang-format on
}

void TestPictures::shortPixelsNeverShowThePicturesBefore()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    QFETCH(int, decodedRows);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("k.bmp"));
    QVERIFY(writeFile(path, file));

    // The letter before: every pixel red, in the pixel format the file decodes to, so that the
    // file is decoded into its memory.
    QImageReader reader(path);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    QVERIFY(size.isValid());
    QVERIFY(format != QImage::Format_Invalid);
    QImage before(size, format);
    if (before.depth() <= 8 && format != QImage::Format_Grayscale8) {
        before.setColorTable(QList<QRgb>(256, qRgb(255, 0, 0)));
        before.fill(200u);
    } else {
        before.fill(Qt::red);
    }
    const uchar *lentMemory = before.constBits();

    const LoadedPicture alone = loadPicture(path);
    const LoadedPicture afterAnother = loadPicture(path, std::move(before));
    QCOMPARE(alone.ok(), loads);
    QCOMPARE(afterAnother.ok(), loads);
    QCOMPARE(afterAnother.error, alone.error);
    if (!loads)
        return;
    QCOMPARE(afterAnother.image.constBits(), lentMemory); // the memory was lent, and reused
    QCOMPARE(afterAnother.image, alone.image);

    const QImage shown = afterAnother.image.convertToFormat(QImage::Format_RGB32);
    int redPixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            redPixels += qRed(row[x]) > 200 && qGreen(row[x]) < 60 && qBlue(row[x]) < 60;
    }
    QCOMPARE(redPixels, 0);
    // The rows the file holds show its own colour; the rest are blank.
    for (int y = shown.height() - decodedRows; y < shown.height(); y += 20)
        QCOMPARE(shown.pixelColor(shown.width() / 2, y), QColor(Qt::blue));
    if (decodedRows > 0 && decodedRows < shown.height())
        QVERIFY(shown.pixelColor(shown.width() / 2, 0) != QColor(Qt::blue));
}

void TestPictures::letterPicturesReuseTheMemoryOfTheOneBefore()
{
    // The drill hands each letter's picture the memory of the one it replaces: drawing letter
    // after letter of the sample deck (one size and format) allocates no new picture.
    FakeWorld world;
    const QByteArray letters("kaky");
    world.random.values.clear();
    for (const char letter : letters)
        world.random.values << randomFor(letter);
    wq::drill::Drill drill(world.controls(), PictureFolder(QStringLiteral(WQ_BUILD_DIR)));
    drill.ChangeText();
    QCOMPARE(drill.shownLetter(), 'k');
    const uchar *memory = world.image3.picture.constBits();
    QVERIFY(memory);
    const QImage firstK = world.image3.picture.copy();
    for (const char letter : letters.mid(1)) {
        drill.ChangeText();
        QCOMPARE(drill.shownLetter(), letter);
        QCOMPARE(world.image3.picture.constBits(), memory);
        // The reused memory holds the new letter's picture, whole.
        QCOMPARE(world.image3.picture == firstK, letter == 'k');
    }
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
