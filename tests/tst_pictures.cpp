// The picture folder: how each picture's path is formed, that every load reads the file again,
// how broken files are refused (missing, a folder, empty, cut short, a header that claims an
// enormous size) and the one message the window gives at start-up for a deck with bad files.

#include "FakePlatform.h"

#include "app/Fonts.h"
#include "app/Form1.h"
#include "pictures/PictureFolder.h"
#include "platform/PictureView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <memory>

using namespace wq::pictures;

namespace {

// The 26 files of a deck, as the program names them.
// clang-format off
const QStringList kDeckFiles = {
    "correct.bmp", "incorrect.bmp", "a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp",
    "f.bmp",       "g.bmp",         "h.bmp", "i.bmp", "j.bmp", "k.bmp", "l.bmp",
    "m.bmp",       "n.bmp",         "o.bmp", "p.bmp", "q.bmp", "r.bmp", "s.bmp",
    "t.bmp",       "u.bmp",         "v.bmp", "w.bmp", "y.bmp"};
// clang-format on

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return {};
    return bytes;
}

QImage filled(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 24-bit Windows bitmap of 40 x 30 red pixels: a 54-byte header, then 30 rows of 120 bytes.
QByteArray redBitmap()
{
    return encoded(filled(40, 30, Qt::red), "BMP");
}

// The 54-byte header of an uncompressed 24-bit bitmap of the given size, and nothing after it.
QByteArray bitmapHeader(qint32 width, qint32 height)
{
    QByteArray header(54, '\0');
    auto *p = reinterpret_cast<uchar *>(header.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(54 + quint32(width) * 3 * quint32(height), p + 2); // file size
    qToLittleEndian<quint32>(54, p + 10);                                       // pixels start
    qToLittleEndian<quint32>(40, p + 14);                                       // info header size
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);  // planes
    qToLittleEndian<quint16>(24, p + 28); // bits per pixel
    return header;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Makes a fixture at `path` as the kind says.
bool makeFixture(const QString &path, const QString &kind)
{
    if (kind == QLatin1String("missing"))
        return true;
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("empty"))
        return writeFile(path, {});
    if (kind == QLatin1String("bitmap"))
        return writeFile(path, redBitmap());
    if (kind == QLatin1String("png"))
        return writeFile(path, encoded(filled(17, 9, Qt::blue), "PNG"));
    if (kind == QLatin1String("png pixels broken")) {
        // A sound header, then compressed pixels that fail their checksum.
        QByteArray png = encoded(filled(17, 9, Qt::blue), "PNG");
        const qsizetype data = png.indexOf("IDAT") + 4;
        for (qsizetype i = data; i < data + 6 && i < png.size(); ++i)
            png[i] = char(png[i] ^ 0x5a);
        return writeFile(path, png);
    }
    if (kind == QLatin1String("header cut"))
        return writeFile(path, redBitmap().left(30));
    if (kind == QLatin1String("no pixels"))
        return writeFile(path, redBitmap().left(54));
    if (kind == QLatin1String("pixels cut"))
        return writeFile(path, redBitmap().left(1000));
    if (kind == QLatin1String("text"))
        return writeFile(path, "this is not a picture\n");
    if (kind == QLatin1String("giant"))
        return writeFile(path, bitmapHeader(100000, 100000));
    if (kind == QLatin1String("36 megapixels"))
        return writeFile(path, bitmapHeader(6000, 6000));
    return false;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void picturePathJoinsAsText_data();
    void picturePathJoinsAsText();
    void folderNamesEachPicture_data();
    void folderNamesEachPicture();
    void deckIsTheTwentySixFilesInOrder();

    void loadReadsTheFileAnew();
    void loadAndCheckJudgeEachFile_data();
    void loadAndCheckJudgeEachFile();

    void windowNamesEveryBadFileOnce_data();
    void windowNamesEveryBadFileOnce();
    void feedbackPicturesAreDecodedAfterTheFirstPaint();
    void feedbackPicturesAreReadyForAPeriodStartedBeforeAnyPaint();
};

void TestPictures::initTestCase()
{
    wq::app::installFontSubstitutes(QStringLiteral(WQ_BUILD_DIR));
}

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
    QTest::newRow("header claims 100000 x 100000") << "giant" << false << QSize() << true << "";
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

void TestPictures::windowNamesEveryBadFileOnce_data()
{
    QTest::addColumn<bool>("noPicFolder");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("unreadable"); // "kind:file"

    // clang-format off
    QTest::newRow("two missing, one corrupt")
        << false << QStringList{"correct.bmp", "m.bmp"} << QStringList{"text:q.bmp"};
    QTest::newRow("folder, empty file and oversized header")
        << false << QStringList{}
        << QStringList{"folder:a.bmp", "empty:y.bmp", "giant:incorrect.bmp"};
    QTest::newRow("bitmap cut inside its header")
        << false << QStringList{} << QStringList{"header cut:w.bmp"};
    QTest::newRow("no pic folder at all") << true << kDeckFiles << QStringList{};
    // clang-format on
}

void TestPictures::windowNamesEveryBadFileOnce()
{
    QFETCH(bool, noPicFolder);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, unreadable);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pic = dir.filePath(QStringLiteral("pic"));
    if (!noPicFolder) {
        QVERIFY(QDir().mkpath(pic));
        const QDir deck(QStringLiteral(WQ_PIC_DIR));
        for (const QString &file : kDeckFiles)
            QVERIFY2(QFile::copy(deck.filePath(file), pic + '/' + file), qPrintable(file));
        for (const QString &file : missing)
            QVERIFY(QFile::remove(pic + '/' + file));
    }
    QStringList bad = missing;
    for (const QString &entry : unreadable) {
        const QString kind = entry.section(':', 0, 0);
        const QString file = entry.section(':', 1);
        QVERIFY(QFile::remove(pic + '/' + file));
        QVERIFY(makeFixture(pic + '/' + file, kind));
        bad << file;
    }

    wq::test::FakeDialogs dialogs;
    wq::test::FakeClock clock;
    wq::test::ScriptedRandom random;
    int endCalls = 0;
    wq::app::Form1 form({dir.path(), &dialogs, &clock, &random, [&endCalls] { ++endCalls; }});
    form.load();

    QCOMPARE(dialogs.messages.size(), 1);
    const auto &message = dialogs.messages.first();
    QCOMPARE(message.icon, wq::platform::MessageIcon::Warning);
    for (const QString &file : kDeckFiles) {
        const QString path = dir.path() + QStringLiteral("/pic/") + file;
        if (bad.contains(file))
            QVERIFY2(message.text.count(path) == 1, qPrintable(path + " not named once"));
        else
            QVERIFY2(!message.text.contains(path), qPrintable(path + " is fine"));
    }
    // It says what the drill needs.
    QVERIFY(message.text.contains(QStringLiteral("pic")));
    QVERIFY(message.text.contains(QStringLiteral("26")));
    // Its lines end in CR LF, like every message of the program.
    QVERIFY(message.text.count(QStringLiteral("\r\n")) >= bad.size());
    QCOMPARE(message.text.count(QLatin1Char('\n')), message.text.count(QStringLiteral("\r\n")));

    // The feedback pictures stay hidden; one that cannot be read is a placeholder instead.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QList<std::pair<QString, QString>> feedback = {{"Image1", "correct.bmp"},
                                                         {"Image2", "incorrect.bmp"}};
    for (const auto &[name, file] : feedback) {
        auto *image = form.findChild<wq::platform::PictureView *>(name);
        QVERIFY(image);
        QVERIFY2(!image->isVisible(), qPrintable(name));
        // A sound picture is decoded after the first paint; an unusable one is a placeholder from
        // the start.
        QTRY_COMPARE(image->hasPicture(), !bad.contains(file));
        QCOMPARE(!image->placeholderText().isEmpty(), bad.contains(file));
    }

    // The window still opens as usual.
    QCOMPARE(form.size(), QSize(1018, 732));
    QVERIFY(form.findChild<QPushButton *>(QStringLiteral("Command1"))->isVisible());
    QVERIFY(form.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    QVERIFY(!form.timer(QStringLiteral("Timer1"))->isActive());
    QVERIFY(!form.timer(QStringLiteral("Timer2"))->isActive());
    QCOMPARE(endCalls, 0);
}

QTEST_MAIN(TestPictures)
namespace {

// A program folder holding the sample deck, with `correct.bmp` replaced by the given fixture.
bool sampleFolderWithCorrectPicture(const QTemporaryDir &dir, const QString &kind)
{
    const QString pic = dir.filePath(QStringLiteral("pic"));
    if (!QDir().mkpath(pic))
        return false;
    const QDir deck(QStringLiteral(WQ_PIC_DIR));
    for (const QString &file : kDeckFiles) {
        if (!QFile::copy(deck.filePath(file), pic + '/' + file))
            return false;
    }
    return QFile::remove(pic + QStringLiteral("/correct.bmp")) &&
           makeFixture(pic + QStringLiteral("/correct.bmp"), kind);
}

} // namespace

// The window, loaded, over the sample deck whose correct picture is the given fixture.
struct WindowWithCorrectPicture
{
    explicit WindowWithCorrectPicture(const QString &kind)
    {
        if (dir.isValid() && sampleFolderWithCorrectPicture(dir, kind)) {
            form = std::make_unique<wq::app::Form1>(
                wq::app::Form1::Services{dir.path(), &dialogs, &clock, &random, [] {}});
            form->load();
        }
    }
    wq::platform::PictureView *picture(const char *name) const
    {
        return form->findChild<wq::platform::PictureView *>(QLatin1String(name));
    }

    QTemporaryDir dir;
    wq::test::FakeDialogs dialogs;
    wq::test::FakeClock clock;
    wq::test::ScriptedRandom random;
    std::unique_ptr<wq::app::Form1> form;
};

void TestPictures::feedbackPicturesAreDecodedAfterTheFirstPaint()
{
    // The correct picture's header is sound, so the start-up check passes it; decoding it, once
    // the window is on the screen, fails. It is then named in a message of its own and its box
    // shows the word instead. The incorrect picture is decoded then too.
    WindowWithCorrectPicture window(QStringLiteral("png pixels broken"));
    QVERIFY(window.form);
    QVERIFY(window.dialogs.messages.isEmpty());
    auto *correct = window.picture("Image1");
    auto *incorrect = window.picture("Image2");
    QVERIFY(correct && incorrect);
    QVERIFY(!correct->hasPicture() && !incorrect->hasPicture());

    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    QTRY_COMPARE(window.dialogs.messages.size(), 1);
    const auto &message = window.dialogs.messages.first();
    QCOMPARE(message.icon, wq::platform::MessageIcon::Warning);
    const QString pic = window.dir.path() + QStringLiteral("/pic/");
    QCOMPARE(message.text.count(pic + QStringLiteral("correct.bmp")), 1);
    QVERIFY(!message.text.contains(pic + QStringLiteral("incorrect.bmp")));
    QVERIFY(!correct->hasPicture());
    QCOMPARE(correct->placeholderText().isEmpty(), false);
    QVERIFY(incorrect->hasPicture());
    QVERIFY(!correct->isVisible() && !incorrect->isVisible());

    // Later paints decode nothing again and report nothing more.
    window.form->update();
    QTest::qWait(50);
    QCOMPARE(window.dialogs.messages.size(), 1);
}

void TestPictures::feedbackPicturesAreReadyForAPeriodStartedBeforeAnyPaint()
{
    WindowWithCorrectPicture window(QStringLiteral("bitmap"));
    QVERIFY(window.form);
    auto *correct = window.picture("Image1");
    QVERIFY(correct && !correct->hasPicture());
    QTest::mouseClick(window.form->findChild<QPushButton *>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    QVERIFY(window.form->timer(QStringLiteral("Timer1"))->isActive());
    QVERIFY(correct->hasPicture());
    QVERIFY(window.dialogs.messages.isEmpty());
}

#include "tst_pictures.moc"
