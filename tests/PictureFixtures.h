#pragma once
// Picture files for the tests, sound and broken: encoded pictures, bitmaps written byte by byte
// (uncompressed and run-length, whole or cut short), PNGs and JPEGs whose headers claim enormous
// sizes, and the named kinds that the folder tests put under a picture's name.

#include "DeckLetters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QtEndian>

#include "SystemTraits.h"

#include <functional>
#include <utility>
#include <vector>

namespace wq::test {

// What the program says of a picture it cannot use.
inline const QString kMissing = QStringLiteral("找不到檔案");
inline const QString kUnreadable = QStringLiteral("不是可讀取的圖片，或檔案已損毀");
inline const QString kCutShort = QStringLiteral("圖片檔不完整（圖片資料被截斷）");
inline const QString kFolder = QStringLiteral("這是資料夾，不是圖片檔");
inline const QString kNotAFile = QStringLiteral("不是一般檔案");
inline const QString kNoPermission = QStringLiteral("沒有讀取權限");
inline const QString kHugePngClaim =
    QStringLiteral("圖片太大（100000 × 100000 像素，最多 2500 萬像素）");

// The 26 files of a deck, as the program names them.
inline const QStringList kDeckFiles = [] {
    QStringList files = {QStringLiteral("correct.bmp"), QStringLiteral("incorrect.bmp")};
    for (const char *letter = kDeckLetters; *letter; ++letter)
        files << QLatin1Char(*letter) + QStringLiteral(".bmp");
    return files;
}();

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format) ? bytes : QByteArray();
}

inline QImage filled(int width, int height, const QColor &colour,
                     QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The file header and 40-byte information header of a bitmap whose pixels (imageBytes of them)
// follow `paletteColours` four-byte palette entries.
inline QByteArray bitmapHeaders(qint32 width, qint32 height, quint16 bitCount, quint32 compression,
                                quint32 paletteColours, quint32 imageBytes)
{
    QByteArray header(54, '\0');
    auto *p = reinterpret_cast<uchar *>(header.data());
    const quint32 pixelsStart = 54 + 4 * paletteColours;
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(pixelsStart + imageBytes, p + 2); // file size
    qToLittleEndian<quint32>(pixelsStart, p + 10);
    qToLittleEndian<quint32>(40, p + 14); // information header size
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22); // positive: bottom row first
    qToLittleEndian<quint16>(1, p + 26);     // planes
    qToLittleEndian<quint16>(bitCount, p + 28);
    qToLittleEndian<quint32>(compression, p + 30);
    qToLittleEndian<quint32>(imageBytes, p + 34);
    qToLittleEndian<quint32>(paletteColours, p + 46);
    return header;
}

// The headers of an uncompressed 24-bit bitmap of the given size; its rows are padded to four
// bytes. Nothing follows them.
inline QByteArray bitmapHeader(qint32 width, qint32 height)
{
    const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
    return bitmapHeaders(width, height, 24, 0, 0, quint32(rowBytes * height));
}

// Writes a 24-bit bitmap row by row (a 4000 x 4000 one never sits in memory whole). With
// keepBytes the file is cut after that many bytes.
inline bool writeBitmap(const QString &path, int width, int height,
                        const std::function<QColor(int x, int y)> &colour, qint64 keepBytes = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes = bitmapHeader(width, height);
    QByteArray row((width * 3 + 3) / 4 * 4, '\0');
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QColor c = colour(x, y);
            row[3 * x] = char(c.blue());
            row[3 * x + 1] = char(c.green());
            row[3 * x + 2] = char(c.red());
        }
        bytes += row;
        if (bytes.size() > (1 << 20) || y == 0) {
            if (file.write(bytes) != bytes.size())
                return false;
            bytes.clear();
        }
    }
    return keepBytes < 0 || file.resize(keepBytes);
}

enum class RunLength
{
    FourBits = 2, // the compression numbers of the bitmap header
    EightBits = 1
};

// A run-length bitmap of width x height pixels, each row one run of palette colour 1 (the palette
// is `colours`, colour 0 first), cut after keepRows of its rows: a file whose end-of-bitmap mark
// and remaining rows are missing, as when a copy stops part way.
inline QByteArray runLengthBitmap(RunLength kind, int width, int height,
                                  const std::vector<QColor> &colours, int keepRows)
{
    QByteArray pixels;
    for (int row = 0; row < keepRows; ++row) {
        for (int x = 0; x < width; x += 254) {
            pixels += char(std::min(254, width - x));
            pixels += char(kind == RunLength::EightBits ? 0x01 : 0x11); // colour 1
        }
        pixels += QByteArray("\0\0", 2); // end of row
    }
    if (keepRows >= height)
        pixels += QByteArray("\0\1", 2); // end of bitmap
    QByteArray palette;
    for (const QColor &c : colours)
        palette.append(char(c.blue())).append(char(c.green())).append(char(c.red())).append('\0');
    const quint16 bits = kind == RunLength::EightBits ? 8 : 4;
    return bitmapHeaders(width, height, bits, quint32(kind), quint32(colours.size()),
                         quint32(pixels.size())) +
           palette + pixels;
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray typed = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(typed), crc.data());
    return chunk + typed + crc;
}

// A PNG whose header says 100,000 x 100,000 RGB pixels, followed by a few bytes of "pixels".
inline QByteArray hugePngClaim()
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(100'000, header.data());
    qToBigEndian<quint32>(100'000, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray(16, '\x55')) + pngChunk("IEND", {});
}

// A small JPEG whose frame header is changed to claim 65,500 x 65,500 pixels, the most Qt takes.
inline QByteArray hugeJpegClaim()
{
    QByteArray jpeg = encoded(filled(16, 16, QColor(240, 120, 0)), "JPEG");
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return {};
    qToBigEndian<quint16>(65'500, jpeg.data() + frame + 5); // height
    qToBigEndian<quint16>(65'500, jpeg.data() + frame + 7); // width
    return jpeg;
}

// A PNG with a sound header whose compressed pixels fail their checksum.
inline QByteArray pngWithBrokenPixels(const QImage &image)
{
    QByteArray png = encoded(image, "PNG");
    const qsizetype data = png.indexOf("IDAT") + 4;
    for (qsizetype i = data; i < data + 6 && i < png.size(); ++i)
        png[i] = char(png[i] ^ 0x5a);
    return png;
}

// A 24-bit Windows bitmap of 40 x 30 red pixels: a 54-byte header, then 30 rows of 120 bytes.
inline QByteArray redBitmap()
{
    return encoded(filled(40, 30, Qt::red), "BMP");
}

// Makes a file (or a folder, a FIFO, a link, or nothing) at `path` as the kind says; false for an
// unknown kind.
inline bool makeFixture(const QString &path, const QString &kind)
{
    const std::pair<const char *, std::function<QByteArray()>> files[] = {
        {"empty", [] { return QByteArray(); }},
        {"bitmap", [] { return redBitmap(); }},
        {"png", [] { return encoded(filled(17, 9, Qt::blue), "PNG"); }},
        {"png pixels broken", [] { return pngWithBrokenPixels(filled(17, 9, Qt::blue)); }},
        {"header cut", [] { return redBitmap().left(30); }},
        {"no pixels", [] { return redBitmap().left(54); }},
        {"pixels cut", [] { return redBitmap().left(1000); }},
        {"text", [] { return QByteArray("this is not a picture\n"); }},
        {"giant", [] { return bitmapHeader(100000, 100000); }},
        {"30000 x 30000", [] { return bitmapHeader(30000, 30000); }},
        {"36 megapixels", [] { return bitmapHeader(6000, 6000); }},
        {"huge png claim", [] { return hugePngClaim(); }},
    };
    if (kind == QLatin1String("missing"))
        return !QFile::exists(path) || QFile::remove(path);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("fifo"))
        return wq::test::makeFifo(path);
    if (kind == QLatin1String("link to /dev/zero"))
        return !wq::test::endlessDevice().isEmpty() && QFile::link(wq::test::endlessDevice(), path);
    if (kind == QLatin1String("no permission"))
        // Where permissions do not bind this process (root; Windows, which may refuse to take
        // them) the file is simply there to be read.
        return writeFile(path, redBitmap()) &&
               (QFile::setPermissions(path, {}) || !wq::test::permissionsBind());
    for (const auto &[name, bytes] : files) {
        if (kind == QLatin1String(name))
            return writeFile(path, bytes());
    }
    return false;
}

// A program folder whose pic folder holds a deck of sound 8 x 8 grey bitmaps, then each file of
// `changes` ("kind:file") made as its kind says; no pic folder at all without picFolder.
inline bool makeDeckFolder(const QString &folder, bool picFolder, const QStringList &changes = {})
{
    if (!picFolder)
        return true;
    const QString pic = folder + QStringLiteral("/pic/");
    if (!QDir().mkpath(pic))
        return false;
    for (const QString &file : kDeckFiles) {
        if (!writeBitmap(pic + file, 8, 8, [](int, int) { return QColor(128, 128, 128); }))
            return false;
    }
    for (const QString &change : changes) {
        const QString path = pic + change.section(':', 1);
        if (!QFile::remove(path) || !makeFixture(path, change.section(':', 0, 0)))
            return false;
    }
    return true;
}

// Whether this process reads a file whatever its permissions say.
inline bool runningAsRoot()
{
    return !wq::test::permissionsBind();
}

} // namespace wq::test
