// A deck of broken and awkward picture files, used the way the program uses its deck: checked
// when the window starts (one message naming each bad file) and read at every letter draw
// (readable pictures fill Image3, the others give a placeholder naming the file). Nothing may
// crash, hang (a FIFO or a device under a letter's name) or allocate more than a picture the
// program accepts could need (a header claiming 100,000 x 100,000 pixels costs nothing).

#include "FakePlatform.h"
#include "PictureFixtures.h"

#include "app/Form1.h"
#include "pictures/PictureFolder.h"
#include "platform/widgets/PictureView.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace wq;
using pictures::LoadedPicture;
using namespace wq::test;

namespace {

const QString kHugeJpegClaim = QStringLiteral("圖片太大（65500 × 65500 像素，最多 2500 萬像素）");
const QString kHugeBitmapClaim = QStringLiteral("圖片太大（16384 × 16384 像素，最多 2500 萬像素）");
const QString kGiantBitmapClaim =
    QStringLiteral("圖片太大（100000 × 100000 像素，最多 2500 萬像素）");

// The quadrants of the 4000 x 4000 picture, and the single pixel of the 1 x 1 one.
const QColor kTopLeft(220, 20, 20), kTopRight(20, 200, 20), kBottomLeft(20, 20, 220),
    kBottomRight(230, 220, 20);
const QColor kSinglePixel(200, 0, 200);
const QColor kPngColour(0, 160, 160);
const QColor kJpegColour(240, 120, 0);

// Peak resident memory (VmHWM) or resident memory (VmRSS) of this process, in KB.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts a new peak: afterwards VmHWM counts from the present resident size.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

using Point = std::pair<double, double>; // a place in a box, in fractions of its width and height

enum class Shows
{
    Picture,
    Placeholder
};
enum class Look
{
    Any,
    SinglePixel,
    Quadrants,
    Png,
    Jpeg
};

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestHostilePictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hugeClaimsCostNoMemory_data();
    void hugeClaimsCostNoMemory();
    void startUpMessage_data();
    void startUpMessage();
    void letterDraw_data();
    void letterDraw();
    void periodDrawsEveryLetter();

private:
    QString path(const QString &file) const
    {
        return m_dir.path() + QStringLiteral("/pic/") + file;
    }
    QString letterPath(char letter) const { return path(QChar(letter) + QStringLiteral(".bmp")); }
    std::unique_ptr<app::Form1> makeWindow();

    QTemporaryDir m_dir;
    test::FakeDialogs m_dialogs;
    test::FakeClock m_clock;
    test::ScriptedRandom m_random;
};

void TestHostilePictures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("pic")));
    const auto grey = [](int, int) { return QColor(128, 128, 128); };

    // Readable fillers for the letters that are not under test, and the feedback pictures.
    for (const char letter : QByteArray("jlpstuvwy"))
        QVERIFY(writeBitmap(letterPath(letter), 8, 8, grey));
    QVERIFY(writeBitmap(path(QStringLiteral("correct.bmp")), 8, 8, grey));
    QVERIFY(writeBitmap(path(QStringLiteral("incorrect.bmp")), 8, 8, grey));

    QVERIFY(writeFile(letterPath('a'), {}));
    // 64 x 64 pixels of 192 bytes a row, cut after the header and 10 of the 64 rows.
    QVERIFY(writeBitmap(letterPath('b'), 64, 64, grey, 54 + 10 * 192));
    QVERIFY(writeFile(letterPath('c'), bitmapHeader(100'000, 100'000) + QByteArray(300, '\x7f')));
    QVERIFY(writeFile(letterPath('d'), hugePngClaim()));
    QVERIFY(writeFile(letterPath('e'), encoded(filled(30, 20, kPngColour), "PNG")));
    QVERIFY(writeFile(letterPath('f'), encoded(filled(30, 20, kJpegColour), "JPEG")));
    QVERIFY(writeBitmap(letterPath('g'), 1, 1, [](int, int) { return kSinglePixel; }));
    QVERIFY(writeBitmap(letterPath('h'), 4000, 4000, [](int x, int y) {
        return y < 2000 ? (x < 2000 ? kTopLeft : kTopRight)
                        : (x < 2000 ? kBottomLeft : kBottomRight);
    }));
    const QByteArray jpegClaim = hugeJpegClaim();
    QVERIFY(!jpegClaim.isEmpty());
    QVERIFY(writeFile(letterPath('i'), jpegClaim));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("pic/k.bmp")));
    QVERIFY(wq::test::makeFifo(letterPath('m')));
    QVERIFY(writeBitmap(letterPath('n'), 8, 8, grey));
    QVERIFY(QFile::setPermissions(letterPath('n'), QFileDevice::Permissions()));
    QVERIFY(QFile::link(wq::test::endlessDevice(), letterPath('o')));
    QVERIFY(writeFile(letterPath('q'), "This is no picture.\n"));
    // Qt takes a bitmap of up to 16384 pixels a side, which is still too much for the program.
    QVERIFY(writeFile(letterPath('r'), bitmapHeader(16384, 16384) + QByteArray(300, '\x7f')));

    // Load the image plug-ins once, so that loading them is not counted as a picture's memory.
    QVERIFY(pictures::loadPicture(letterPath('e')).ok());
    QVERIFY(pictures::loadPicture(letterPath('f')).ok());
}

void TestHostilePictures::hugeClaimsCostNoMemory_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("reason"); // empty: the picture loads
    // Qt refuses this header outright (past 16384 x 16384); the program reads the size itself.
    QTest::newRow("bitmap claiming 100000 x 100000") << 'c' << kGiantBitmapClaim;
    QTest::newRow("PNG claiming 100000 x 100000") << 'd' << kHugePngClaim;
    QTest::newRow("JPEG claiming 65500 x 65500") << 'i' << kHugeJpegClaim;
    QTest::newRow("bitmap claiming 16384 x 16384") << 'r' << kHugeBitmapClaim;
    // The yardstick: a picture that is really decoded does show in the peak.
    QTest::newRow("4000 x 4000 pixels, decoded") << 'h' << QString();
}

void TestHostilePictures::hugeClaimsCostNoMemory()
{
    QFETCH(char, letter);
    QFETCH(QString, reason);

    const bool reset = resetPeakMemory();
    const qint64 before = reset ? statusKb("VmRSS") : statusKb("VmHWM");
    QVERIFY(before > 0);
    const LoadedPicture picture = pictures::loadPicture(letterPath(letter));
    const QString check = pictures::checkPicture(letterPath(letter));
    const qint64 peak = statusKb("VmHWM");

    QCOMPARE(picture.error, reason);
    QCOMPARE(check, reason);
    const qint64 growthKb = peak - before;
    qInfo("peak resident memory grew by %lld KB (%s)", growthKb,
          reset ? "peak reset before" : "process peak");
    const QString growth = QStringLiteral("grew by %1 KB").arg(growthKb);
    if (reason.isEmpty()) {
        // 4000 x 4000 pixels at four bytes each take 62,500 KB.
        QCOMPARE(picture.image.size(), QSize(4000, 4000));
        QVERIFY2(growthKb >= 50 * 1024, qPrintable(growth));
    } else {
        QVERIFY(picture.image.isNull());
        QVERIFY2(growthKb < 50 * 1024, qPrintable(growth));
    }
}

std::unique_ptr<app::Form1> TestHostilePictures::makeWindow()
{
    app::Form1::Services services;
    services.programFolder = m_dir.path();
    services.dialogs = &m_dialogs;
    services.clock = &m_clock;
    services.random = &m_random;
    services.endProgram = [] {};
    return std::make_unique<app::Form1>(std::move(services));
}

void TestHostilePictures::startUpMessage_data()
{
    QTest::addColumn<bool>("picFolder");
    QTest::addColumn<QStringList>("changes"); // "kind:file"
    QTest::addColumn<QStringList>("named");   // the files the one message names
    QTest::addColumn<bool>("paintFirst");     // else 開始 is clicked before any paint

    // clang-format off
    QTest::newRow("a sound deck") << true << QStringList{} << QStringList{} << true;
    // The header check finds the first, only decoding finds the second: one message all the same.
    QTest::newRow("correct missing, incorrect damaged behind a sound header")
        << true << QStringList{"missing:correct.bmp", "png pixels broken:incorrect.bmp", "text:q.bmp"}
        << QStringList{"correct.bmp", "incorrect.bmp", "q.bmp"} << true;
    QTest::newRow("correct damaged, a period started before any paint")
        << true << QStringList{"png pixels broken:correct.bmp", "missing:k.bmp"}
        << QStringList{"correct.bmp", "k.bmp"} << false;
    QTest::newRow("no pic folder at all") << false << QStringList{} << kDeckFiles << true;
    // clang-format on
}

void TestHostilePictures::startUpMessage()
{
    QFETCH(bool, picFolder);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, named);
    QFETCH(bool, paintFirst);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeDeckFolder(dir.path(), picFolder, changes));
    test::FakeDialogs dialogs;
    int endCalls = 0;
    app::Form1 form({dir.path(), &dialogs, &m_clock, &m_random, [&endCalls] { ++endCalls; }});
    form.load();
    // The window comes first; the message waits until the feedback pictures are decoded.
    QVERIFY(dialogs.messages.isEmpty());

    if (paintFirst) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (!named.isEmpty())
            QTRY_COMPARE(dialogs.messages.size(), 1);
    } else {
        auto *start = qobject_cast<QPushButton *>(form.control(QStringLiteral("Command1")));
        QVERIFY(start);
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(form.timer(QStringLiteral("Timer1"))->isActive());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    // Later paints decode nothing again and report nothing more.
    form.update();
    QTest::qWait(50);
    QCOMPARE(dialogs.messages.size(), named.isEmpty() ? 0 : 1);
    if (!named.isEmpty()) {
        const test::FakeDialogs::Message &message = dialogs.messages.first();
        QCOMPARE(message.icon, platform::MessageIcon::Warning);
        QCOMPARE(message.title, QStringLiteral("圖片檔有問題"));
        for (const QString &file : kDeckFiles) {
            const QString path = dir.path() + QStringLiteral("/pic/") + file;
            QVERIFY2(message.text.count(path + QStringLiteral("：")) == named.contains(file),
                     qPrintable(path));
        }
    }

    // The feedback pictures stay hidden: decoded where they can be, their words where not.
    const QList<std::pair<QString, QString>> feedback = {{"Image1", "correct.bmp"},
                                                         {"Image2", "incorrect.bmp"}};
    for (const auto &[name, file] : feedback) {
        auto *view = qobject_cast<platform::PictureView *>(form.control(name));
        QVERIFY(view);
        QVERIFY2(view->isHidden(), qPrintable(name));
        QCOMPARE(view->hasPicture(), !named.contains(file));
        QCOMPARE(view->placeholderText().isEmpty(), !named.contains(file));
    }
    // The window still opens as usual.
    QCOMPARE(form.size(), QSize(1018, 732));
    QCOMPARE(endCalls, 0);
}

void TestHostilePictures::letterDraw_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<Shows>("shows");
    QTest::addColumn<QString>("reason"); // for a placeholder
    QTest::addColumn<Look>("look");

    QTest::newRow("zero bytes") << 'a' << Shows::Placeholder << kUnreadable << Look::Any;
    QTest::newRow("bitmap cut short") << 'b' << Shows::Placeholder << kCutShort << Look::Any;
    QTest::newRow("bitmap claiming 100000 x 100000")
        << 'c' << Shows::Placeholder << kGiantBitmapClaim << Look::Any;
    QTest::newRow("PNG claiming 100000 x 100000")
        << 'd' << Shows::Placeholder << kHugePngClaim << Look::Any;
    QTest::newRow("PNG under a .bmp name") << 'e' << Shows::Picture << QString() << Look::Png;
    QTest::newRow("JPEG under a .bmp name") << 'f' << Shows::Picture << QString() << Look::Jpeg;
    QTest::newRow("1 x 1 pixels") << 'g' << Shows::Picture << QString() << Look::SinglePixel;
    QTest::newRow("4000 x 4000 pixels") << 'h' << Shows::Picture << QString() << Look::Quadrants;
    QTest::newRow("JPEG claiming 65500 x 65500")
        << 'i' << Shows::Placeholder << kHugeJpegClaim << Look::Any;
    QTest::newRow("folder named k.bmp") << 'k' << Shows::Placeholder << kFolder << Look::Any;
    QTest::newRow("FIFO named m.bmp") << 'm' << Shows::Placeholder << kNotAFile << Look::Any;
    QTest::newRow("no read permission") << 'n' << Shows::Placeholder << kNoPermission << Look::Any;
    QTest::newRow("link to /dev/zero") << 'o' << Shows::Placeholder << kNotAFile << Look::Any;
    QTest::newRow("text under a .bmp name")
        << 'q' << Shows::Placeholder << kUnreadable << Look::Any;
    QTest::newRow("bitmap claiming 16384 x 16384")
        << 'r' << Shows::Placeholder << kHugeBitmapClaim << Look::Any;
    QTest::newRow("ordinary bitmap") << 'y' << Shows::Picture << QString() << Look::Any;
}

void TestHostilePictures::letterDraw()
{
    QFETCH(char, letter);
    QFETCH(Shows, shows);
    QFETCH(QString, reason);
    QFETCH(Look, look);
    if (letter == 'n' && runningAsRoot())
        QSKIP("root reads a file whatever its permissions say; run the test as an ordinary user");
    const QString file = letterPath(letter);
    const QString placeholder = QStringLiteral("無法讀取圖片\n") + file + QStringLiteral("\n（") +
                                reason + QStringLiteral("）");

    // The drill alone, over fakes.
    test::FakeWorld world;
    world.random.values = {test::randomFor(letter)};
    drill::Drill drill(world.controls(), pictures::PictureFolder(m_dir.path()));
    drill.ChangeText();
    QCOMPARE(drill.shownLetter(), letter);
    if (shows == Shows::Picture) {
        QVERIFY(!world.image3.picture.isNull());
        QCOMPARE(world.image3.placeholder, QString());
    } else {
        QVERIFY(world.image3.picture.isNull());
        QCOMPARE(world.image3.placeholder, placeholder);
    }

    // The real window: Image3 draws the picture stretched to its whole box, or the placeholder.
    const auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<platform::PictureView *>(window->control(QStringLiteral("Image3")));
    QVERIFY(view);
    m_random.values = {test::randomFor(letter)};
    m_random.nextIndex = 0;
    window->drill().ChangeText();
    QCOMPARE(window->drill().shownLetter(), letter);

    const QImage drawn = view->grab().toImage();
    const int w = drawn.width(), h = drawn.height();
    QCOMPARE(QSize(w, h), view->size() * view->devicePixelRatioF());
    if (shows == Shows::Placeholder) {
        QVERIFY(!view->hasPicture());
        QCOMPARE(view->placeholderText(), placeholder);
        // The placeholder's dark red frame runs round the box.
        QCOMPARE(drawn.pixelColor(1, h / 2), QColor(160, 0, 0));
        QCOMPARE(drawn.pixelColor(w - 2, h / 2), QColor(160, 0, 0));
        return;
    }
    QVERIFY(view->hasPicture());
    QCOMPARE(view->placeholderText(), QString());
    const auto at = [&](double fx, double fy) {
        return drawn.pixelColor(qBound(0, int(fx * w), w - 1), qBound(0, int(fy * h), h - 1));
    };
    switch (look) {
    case Look::Any:
        break;
    case Look::SinglePixel:
        for (const Point &p : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}, Point{0.5, 0.5}})
            QCOMPARE(at(p.first, p.second), kSinglePixel);
        break;
    case Look::Quadrants:
        // The corners show the picture's corners, and the quadrants meet in the box's middle.
        QCOMPARE(at(0.0, 0.0), kTopLeft);
        QCOMPARE(at(1.0, 0.0), kTopRight);
        QCOMPARE(at(0.0, 1.0), kBottomLeft);
        QCOMPARE(at(1.0, 1.0), kBottomRight);
        QCOMPARE(at(0.47, 0.47), kTopLeft);
        QCOMPARE(at(0.53, 0.47), kTopRight);
        QCOMPARE(at(0.47, 0.53), kBottomLeft);
        QCOMPARE(at(0.53, 0.53), kBottomRight);
        break;
    case Look::Png:
    case Look::Jpeg: {
        const QColor expected = look == Look::Png ? kPngColour : kJpegColour;
        for (const Point &p : {Point{0, 0}, Point{1, 1}, Point{0.5, 0.5}})
            QVERIFY2(near(at(p.first, p.second), expected, look == Look::Png ? 0 : 8),
                     qPrintable(at(p.first, p.second).name()));
        break;
    }
    }
}

void TestHostilePictures::periodDrawsEveryLetter()
{
    // A period in the real window in which every letter comes up once, each answered with its
    // key: the broken pictures neither stop the drill nor lose a key.
    const QByteArray letters(test::kDeckLetters);
    m_random.values.clear();
    for (const char letter : letters)
        m_random.values << test::randomFor(letter);
    m_random.nextIndex = 0;
    m_dialogs.messages.clear();

    const auto window = makeWindow();
    window->load();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<platform::PictureView *>(window->control(QStringLiteral("Image3")));
    auto *start = qobject_cast<QPushButton *>(window->control(QStringLiteral("Command1")));
    QWidget *keys = window->control(QStringLiteral("Text1"));
    QVERIFY(view && start && keys);

    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(window->timer(QStringLiteral("Timer1"))->isActive());
    QStringList placeholders;
    for (const char letter : letters) {
        QCOMPARE(window->drill().shownLetter(), letter);
        QVERIFY(view->hasPicture() != !view->placeholderText().isEmpty());
        if (!view->hasPicture())
            placeholders << QString(QLatin1Char(letter));
        (void)view->grab(); // paints whatever is on show
        QTest::keyClick(keys, Qt::Key(Qt::Key_A + (letter - 'a')));
    }
    QCOMPARE(window->drill().state().CorrectCount, 24);
    QCOMPARE(window->drill().state().WrongCount, 0);
    const QStringList expected =
        runningAsRoot() ? QStringList{"a", "b", "c", "d", "i", "k", "m", "o", "q", "r"}
                        : QStringList{"a", "b", "c", "d", "i", "k", "m", "n", "o", "q", "r"};
    QCOMPARE(placeholders, expected);
    QTRY_COMPARE(m_dialogs.messages.size(), 1); // the start-up message, nothing more
}

QTEST_MAIN(TestHostilePictures)
#include "tst_hostile_pictures.moc"
