// The window's background after the first paint: only the parts under see-through controls stay
// decoded, and every part, kept or decoded again, shows the same pixels as the whole picture.

#include "app/Background.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using wq::app::Background;

namespace {

const QString kResource = QStringLiteral(":/background.jpg");
const QSize kWindow(1018, 732);
const QColor kUnpainted(255, 0, 255);

QImage wholePicture()
{
    QImageReader reader(kResource);
    reader.setClipRect(QRect(QPoint(0, 0), kWindow));
    return reader.read();
}

// What the background paints inside `region` on a canvas of a colour it never has.
QImage painted(Background &background, const QRegion &region, const QSize &window = kWindow)
{
    QImage canvas(window, QImage::Format_RGB32);
    canvas.fill(kUnpainted);
    QPainter painter(&canvas);
    painter.setClipRegion(region);
    background.paint(painter, region);
    return canvas;
}

} // namespace

class TestBackground : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsOnlyTheRedrawnPartsAfterTheFirstPaint();
    void aPictureSmallerThanTheWindowLeavesTheRestToIt();
    void laterPaintsShowTheSamePixels_data();
    void laterPaintsShowTheSamePixels();
};

void TestBackground::keepsOnlyTheRedrawnPartsAfterTheFirstPaint()
{
    Background background(kResource, kWindow, kWindow);
    const QRegion redrawn = QRegion(10, 20, 100, 40) + QRegion(500, 600, 30, 30);
    background.setRedrawnParts(redrawn);
    QCOMPARE(background.heldBytes(), qsizetype(kWindow.width()) * kWindow.height() * 4);

    QImage canvas(kWindow, QImage::Format_RGB32);
    QPainter painter(&canvas);
    // The picture covers the window: nothing is left for the window to fill.
    QCOMPARE(background.paint(painter, QRect(QPoint(0, 0), kWindow)), QRegion());
    painter.end();
    QCOMPARE(canvas, wholePicture());
    // Until the first paint is on the screen, a second one is drawn from the whole picture.
    QCOMPARE(background.heldBytes(), qsizetype(kWindow.width()) * kWindow.height() * 4);
    const QRect outsideTheParts(301, 203, 57, 41);
    QCOMPARE(painted(background, outsideTheParts).copy(outsideTheParts),
             wholePicture().copy(outsideTheParts));
    background.keepOnlyRedrawnParts();
    QCOMPARE(background.heldBytes(), qsizetype(100 * 40 + 30 * 30) * 4);
}

void TestBackground::aPictureSmallerThanTheWindowLeavesTheRestToIt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("small.png"));
    QImage small(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x)
            small.setPixelColor(x, y, QColor(x % 256, y, 90));
    }
    QVERIFY(small.save(file));
    const QRect picture(0, 0, 300, 200);
    const QRegion window(QRect(QPoint(0, 0), kWindow));

    Background background(file, kWindow, kWindow);
    background.setRedrawnParts(QRegion(250, 150, 100, 100));
    QImage canvas(kWindow, QImage::Format_RGB32);
    canvas.fill(kUnpainted);
    QPainter painter(&canvas);
    QCOMPARE(background.paint(painter, window), window - picture);
    painter.end();
    QCOMPARE(canvas.copy(picture), small);
    QCOMPARE(canvas.pixelColor(300, 10), kUnpainted);
    QCOMPARE(canvas.pixelColor(10, 200), kUnpainted);

    // Later paints, from the kept part across the picture's edge and from a part decoded again.
    background.keepOnlyRedrawnParts();
    for (const QRect &across : {QRect(250, 150, 100, 100), QRect(100, 180, 400, 40)}) {
        canvas.fill(kUnpainted);
        QPainter later(&canvas);
        later.setClipRect(across);
        QCOMPARE(background.paint(later, across), QRegion(across) - picture);
        later.end();
        QCOMPARE(canvas.copy(across & picture), small.copy(across & picture));
        QCOMPARE(canvas.pixelColor(across.right(), across.bottom()), kUnpainted);
    }
}

void TestBackground::laterPaintsShowTheSamePixels_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRegion>("region");
    // At the designed size the picture is drawn as it is; in a window drawn smaller (a small
    // screen) it is scaled, and a part decoded again must be scaled to the same pixels.
    const QSize scaled(768, 552);
    for (const QSize &window : {kWindow, scaled}) {
        const QByteArray size =
            QByteArray::number(window.width()) + " x " + QByteArray::number(window.height()) + ": ";
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow((size + name).constData());
        };
        row("inside a kept part") << window << QRegion(20, 30, 50, 20);
        row("a whole kept part") << window << QRegion(10, 20, 100, 40);
        row("outside every kept part, decoded again") << window << QRegion(301, 203, 57, 41);
        row("at the far corner") << window
                                 << QRegion(window.width() - 9, window.height() - 7, 9, 7);
        row("across a kept part's edge") << window << QRegion(90, 50, 60, 30);
        row("two pieces, one kept and one not")
            << window << (QRegion(500, 500, 30, 30) + QRegion(700, 100, 20, 300));
        row("the whole window") << window << QRegion(QRect(QPoint(0, 0), window));
    }
}

void TestBackground::laterPaintsShowTheSamePixels()
{
    QFETCH(QSize, window);
    QFETCH(QRegion, region);
    Background background(kResource, kWindow, window);
    background.setRedrawnParts(QRegion(10, 20, 100, 40) + QRegion(500, 500, 30, 30));
    // The first paint draws the whole picture, at the window's scale.
    const QImage first = painted(background, QRect(QPoint(0, 0), window), window);
    if (window == kWindow)
        QVERIFY(first == wholePicture().convertToFormat(first.format()));
    background.keepOnlyRedrawnParts();

    const QImage canvas = painted(background, region, window);
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const QRgb expected =
                region.contains(QPoint(x, y)) ? first.pixel(x, y) : kUnpainted.rgb();
            if (canvas.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestBackground)
#include "tst_background.moc"
