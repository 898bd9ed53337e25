#include "PictureFolder.h"

#include <QFileInfo>
#include <QImageReader>

namespace wq::pictures {

QString picturePath(const QString &programFolder, const QString &fileName)
{
    return programFolder + QLatin1String("/pic/") + fileName;
}

QString PictureFolder::correctPath() const
{
    return picturePath(m_programFolder, QStringLiteral("correct.bmp"));
}

QString PictureFolder::incorrectPath() const
{
    return picturePath(m_programFolder, QStringLiteral("incorrect.bmp"));
}

QString PictureFolder::letterPath(char letter) const
{
    return picturePath(m_programFolder, QChar(letter).toLower() + QLatin1String(".bmp"));
}

QStringList PictureFolder::deckPaths() const
{
    QStringList paths{correctPath(), incorrectPath()};
    for (char letter = 'a'; letter <= 'y'; ++letter) {
        if (letter != 'x')
            paths << letterPath(letter);
    }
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

// Checks the file and the header; on success the reader is ready to decode.
QString openProblem(const QString &path, QImageReader &reader)
{
    if (QString problem = fileProblem(QFileInfo(path)); !problem.isEmpty())
        return problem;
    reader.setFileName(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return kUnreadable;
    return sizeProblem(reader.size());
}

} // namespace

LoadedPicture loadPicture(const QString &path)
{
    QImageReader reader;
    if (QString problem = openProblem(path, reader); !problem.isEmpty())
        return {QImage(), problem};
    QImage image = reader.read();
    if (image.isNull())
        return {QImage(), kUnreadable};
    return {image, QString()};
}

QString checkPicture(const QString &path)
{
    QImageReader reader;
    return openProblem(path, reader);
}

} // namespace wq::pictures
