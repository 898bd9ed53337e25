// A shape given as a picture file: read in one format whatever the file's, and refused with the
// file's name where it is missing, not a picture, cut short or too large, without first decoding
// a huge picture.

#include "deckmaker/PictureShape.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace wq::deckmaker;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const QRgb kInk = qRgb(10, 20, 30);

QImage picture(int width, int height, QRgb colour = kInk)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(colour));
    return image;
}

// The 54-byte header of a 24-bit BMP that says it is width × height, with no pixels after it.
QByteArray bmpHeader(qint32 width, qint32 height)
{
    QByteArray header(54, '\0');
    auto put = [&](int offset, quint32 value) { qToLittleEndian(value, header.data() + offset); };
    header[0] = 'B';
    header[1] = 'M';
    put(2, 54 + quint32(width) * quint32(height) * 3); // file size, as claimed
    put(10, 54);                                       // where the pixels start
    put(14, 40);                                       // BITMAPINFOHEADER
    put(18, quint32(width));
    put(22, quint32(height));
    qToLittleEndian(quint16(1), header.data() + 26);  // planes
    qToLittleEndian(quint16(24), header.data() + 28); // bits per pixel
    return header;
}

} // namespace

class TestPictureShape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
};

void TestPictureShape::read_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file's; "folder": a folder by the name
    QTest::addColumn<QSize>("size");       // of the picture read; empty when refused
    QTest::addColumn<QString>("error");    // a part of the refusal, after the file's path
    QTest::addColumn<QRgb>("colour");      // of the picture read, at its corner

    const QImage small = picture(60, 120);
    QTest::newRow("a PNG") << encoded(small, "PNG") << QSize(60, 120) << QString() << kInk;
    QTest::newRow("a BMP") << encoded(small, "BMP") << QSize(60, 120) << QString() << kInk;
    QTest::newRow("a transparent PNG stays transparent")
        << encoded(picture(5, 7, qRgba(0, 0, 0, 0)), "PNG") << QSize(5, 7) << QString()
        << qRgba(0, 0, 0, 0);
    QTest::newRow("4096 wide, the most")
        << encoded(picture(4096, 1), "PNG") << QSize(4096, 1) << QString() << kInk;
    QTest::newRow("4097 wide") << encoded(picture(4097, 1), "PNG") << QSize()
                               << "is 4097 × 1 pixels, more than 4096 on a side" << kInk;
    QTest::newRow("4097 high") << encoded(picture(1, 4097), "PNG") << QSize()
                               << "is 1 × 4097 pixels, more than 4096 on a side" << kInk;
    QTest::newRow("a BMP that says it is 8000 × 8000, with no pixels")
        << bmpHeader(8000, 8000) << QSize() << "is 8000 × 8000 pixels, more than 4096 on a side"
        << kInk;
    QTest::newRow("text, not a picture")
        << QByteArray("not a picture") << QSize() << "cannot read the picture " << kInk;
    QTest::newRow("a PNG cut in half")
        << encoded(small, "PNG").left(encoded(small, "PNG").size() / 2) << QSize()
        << "cannot read the picture " << kInk;
    QTest::newRow("an empty file") << QByteArray() << QSize() << "cannot read the picture " << kInk;
    QTest::newRow("a folder by that name")
        << QByteArray("folder") << QSize() << "no picture file " << kInk;
    QTest::newRow("no such file") << QByteArray("missing") << QSize() << "no picture file " << kInk;
}

void TestPictureShape::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QString, error);
    QFETCH(QRgb, colour);
    QTemporaryDir dir;
    // In a folder whose name has per cent signs, which a message shows as they are; named as its
    // format is, as a learner names a picture.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("100%1 %2")));
    const QString path =
        dir.filePath(bytes.startsWith("BM") ? QStringLiteral("100%1 %2/shape.bmp")
                                            : QStringLiteral("100%1 %2/shape.png"));
    if (bytes == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (bytes != "missing") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const PictureShape shape = readPictureShape(path);
    if (error.isEmpty()) {
        QVERIFY2(shape.ok(), qPrintable(shape.error));
        QCOMPARE(shape.image.size(), size);
        // One format for drawing, whatever the file's; the colours as they were.
        QCOMPARE(shape.image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shape.image.pixel(0, 0), colour);
    } else {
        QVERIFY(!shape.ok());
        QVERIFY(shape.image.isNull());
        // The learner is told which file: the path leads the reason, or follows it.
        QVERIFY2(shape.error.contains(path) && shape.error.contains(error),
                 qPrintable(shape.error));
    }
}

QTEST_MAIN(TestPictureShape)
#include "tst_picture_shape.moc"
