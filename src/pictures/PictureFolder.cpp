#include "PictureFolder.h"

#include "Deck.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace wq::pictures {

QString picturePath(const QString &programFolder, const QString &fileName)
{
    return programFolder + QLatin1String("/pic/") + fileName;
}

QString PictureFolder::correctPath() const
{
    return picturePath(m_programFolder, correctFileName());
}

QString PictureFolder::incorrectPath() const
{
    return picturePath(m_programFolder, incorrectFileName());
}

QString PictureFolder::letterPath(char letter) const
{
    return picturePath(m_programFolder, letterFileName(letter));
}

QStringList PictureFolder::deckPaths() const
{
    QStringList paths{correctPath(), incorrectPath()};
    for (const char letter : kDeckLetters)
        paths << letterPath(letter);
    return paths;
}

namespace {

// What the file system alone says is wrong, or empty text.
QString fileProblem(const QFileInfo &info)
{
    if (!info.exists())
        return QStringLiteral("找不到檔案");
    if (info.isDir())
        return QStringLiteral("這是資料夾，不是圖片檔");
    if (!info.isFile())
        return QStringLiteral("不是一般檔案");
    if (!info.isReadable())
        return QStringLiteral("沒有讀取權限");
    return {};
}

QString sizeProblem(const QSize &size)
{
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        return QStringLiteral("圖片太大（%1 × %2 像素，最多 %3 萬像素）")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxPixels / 10000);
    }
    return {};
}

const QString kUnreadable = QStringLiteral("不是可讀取的圖片，或檔案已損毀");

// Qt decodes a bitmap cut short in its pixels without complaint, so an uncompressed bitmap's
// header and the file's size are compared here (run-length ones are left to the decoder).
bool bitmapCutShort(QIODevice &file, const QSize &size)
{
    if (!size.isValid() || file.isSequential())
        return false; // the decoder reports it
    const qint64 position = file.pos();
    file.seek(0);
    const QByteArray head = file.read(34);
    file.seek(position);
    const auto byteAt = [&](int offset) { return qint64(quint8(head[offset])); };
    const auto word = [&](int offset) { return byteAt(offset) | byteAt(offset + 1) << 8; };
    const auto dword = [&](int offset) { return word(offset) | word(offset + 2) << 16; };
    if (head.size() < 26 || !head.startsWith("BM"))
        return false;
    const qint64 headerSize = dword(14);
    qint64 bitCount = 0;
    if (headerSize == 12) { // the old OS/2 header, never compressed
        bitCount = word(24);
    } else if (head.size() == 34) {
        bitCount = word(28);
        const qint64 compression = dword(30);
        if (compression != 0 && compression != 3 && compression != 6) // RGB, bit fields
            return false;
    } else {
        return false;
    }
    if (bitCount < 1 || bitCount > 32)
        return false; // the decoder refuses it
    // The pixels start at the offset the header gives, and never inside the header itself.
    // The size is the header's, already held below kMaxPixels, so nothing here can overflow.
    const qint64 pixelsStart = std::max(dword(10), 14 + headerSize);
    const qint64 rowBytes = (qint64(size.width()) * bitCount + 31) / 32 * 4;
    return pixelsStart + rowBytes * size.height() > file.size();
}

// The size a bitmap's header claims, read from the reader's own open file: Qt refuses a header
// past its own limit (16384 x 16384) without telling the size, which is then too large here too.
QSize bitmapClaimedSize(QIODevice &file)
{
    if (file.isSequential())
        return {};
    const qint64 position = file.pos();
    file.seek(0);
    const QByteArray head = file.read(26);
    file.seek(position);
    if (head.size() < 26 || !head.startsWith("BM"))
        return {};
    const auto byteAt = [&](int offset) { return quint32(quint8(head[offset])); };
    const auto word = [&](int offset) { return byteAt(offset) | byteAt(offset + 1) << 8; };
    const auto dword = [&](int offset) { return qint32(word(offset) | word(offset + 2) << 16); };
    if (dword(14) == 12) // the old OS/2 header: 16-bit sides
        return QSize(int(word(18)), int(word(20)));
    // A negative height is a picture stored top row first.
    const qint64 height = std::abs(qint64(dword(22)));
    return QSize(dword(18), int(std::min<qint64>(height, std::numeric_limits<int>::max())));
}

// Checks the file and the header; on success the reader is ready to decode.
QString openProblem(const QString &path, QImageReader &reader)
{
    if (QString problem = fileProblem(QFileInfo(path)); !problem.isEmpty())
        return problem;
    reader.setFileName(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return kUnreadable;
    const QByteArray format = reader.format(); // a refused header makes the reader forget it
    const QSize size = reader.size();
    // canRead() looks at the first bytes only: a format that can tell its size but does not has a
    // header that is cut short or that it refuses.
    if (!size.isValid() && reader.supportsOption(QImageIOHandler::Size)) {
        if (format == "bmp" && reader.device()) {
            if (QString problem = sizeProblem(bitmapClaimedSize(*reader.device()));
                !problem.isEmpty())
                return problem;
        }
        return kUnreadable;
    }
    if (QString problem = sizeProblem(size); !problem.isEmpty())
        return problem;
    if (format == "bmp" && reader.device() && bitmapCutShort(*reader.device(), size))
        return QStringLiteral("圖片檔不完整（圖片資料被截斷）");
    return {};
}

// The memory to decode into (the lent picture's when it fits), blanked first: a decoder that runs
// out of data part way leaves the pixels it never reached as they were.
QImage blankTarget(const QImageReader &reader, QImage reuse)
{
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || format == QImage::Format_Invalid)
        return {};
    QImage target =
        reuse.size() == size && reuse.format() == format ? std::move(reuse) : QImage(size, format);
    if (target.isNull())
        return {};
    const bool hasColourTable = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
                                format == QImage::Format_Indexed8;
    if (hasColourTable)
        target.fill(0u);
    else
        target.fill(Qt::white);
    return target;
}

} // namespace

LoadedPicture loadPicture(const QString &path, QImage reuse)
{
    QImageReader reader;
    if (QString problem = openProblem(path, reader); !problem.isEmpty())
        return {QImage(), problem};
    QImage picture = blankTarget(reader, std::move(reuse));
    if (!reader.read(&picture) || picture.isNull())
        return {QImage(), kUnreadable};
    return {std::move(picture), QString()};
}

QString checkPicture(const QString &path)
{
    QImageReader reader;
    return openProblem(path, reader);
}

} // namespace wq::pictures
