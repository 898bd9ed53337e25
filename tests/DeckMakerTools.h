#pragma once
// What the deck maker's drawing and writing tests share: the sample deck, files and folders as
// bytes, the ink of a picture, and the command run in the test's own process.

#include "DeckMakerFixture.h"

#include "deckmaker/DeckCommand.h"
#include "deckmaker/DeckFolder.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSysInfo>
#include <QTest>
#include <QTextStream>

namespace wq::deckmaker::test {

// The drill's sample deck, built beside the tests.
inline const QString kSampleFolder = QStringLiteral(WQ_PIC_DIR);
inline const SamplePictures kSample{kSampleFolder + QLatin1String("/correct.bmp"),
                                    kSampleFolder + QLatin1String("/incorrect.bmp")};
// Windows, where the program folder is the learner's own (a zip's or the per-user installer's).
inline const bool kOnWindows = QSysInfo::productType() == QLatin1String("windows");

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every file under a folder with a digest of its bytes, hidden ones included: what "unchanged"
// means.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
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

// 24 small pictures of one colour, a.bmp to y.bmp.
inline QList<DeckPicture> plainDeck(const QColor &colour)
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
inline QRect inkBox(const QImage &image)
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

struct CommandResult
{
    int status;
    QString out;
    QString err;
};

// The command as the program runs it, in this process: its exit status and what it wrote.
inline CommandResult runCommand(const QStringList &arguments,
                                const SamplePictures &sample = kSample)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = runDeckCommand(arguments, sample, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace wq::deckmaker::test
