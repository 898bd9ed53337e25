#include "DeckFolder.h"

#include "DeckText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace wq::deckmaker {

namespace {

namespace fs = std::filesystem;

// From UTF-16, which the library turns into the system's own form: UTF-8 names on Linux, wide
// names on Windows (where an 8-bit name would be in the ANSI code page and lose what it lacks).
fs::path nativePath(const QString &path)
{
    return fs::path(path.toStdU16String());
}

QString errorText(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

// The moves into an existing folder, each undone in reverse when a later one fails.
class Mover
{
public:
    Mover(QString folder, QString staging)
        : m_folder(std::move(folder)), m_staging(std::move(staging))
    {
    }

    QString moveIn(const QStringList &names)
    {
        const fs::path backup = nativePath(m_staging + QLatin1String("/.before"));
        std::error_code error;
        fs::create_directory(backup, error);
        for (const QString &name : names) {
            const fs::path source = nativePath(m_staging + QLatin1Char('/') + name);
            const fs::path target = nativePath(m_folder + QLatin1Char('/') + name);
            const bool existed = fs::exists(fs::symlink_status(target));
            if (!error && existed) {
                // A second name for the old file, so that the rename below replaces it in one
                // step and it can still be put back.
                fs::create_hard_link(target, backup / target.filename(), error);
                if (error) {
                    error.clear();
                    fs::copy_file(target, backup / target.filename(), error);
                }
            }
            if (!error)
                fs::rename(source, target, error);
            if (error) {
                undo();
                return DeckText::tr("cannot put %1 in place: %2; the folder is unchanged")
                    .arg(name, errorText(error));
            }
            m_done.append({target, existed ? backup / target.filename() : fs::path()});
        }
        return {};
    }

private:
    struct Move
    {
        fs::path target;
        fs::path before; // empty when there was no file
    };

    void undo()
    {
        for (auto move = m_done.crbegin(); move != m_done.crend(); ++move) {
            std::error_code ignored;
            if (move->before.empty())
                fs::remove(move->target, ignored);
            else
                fs::rename(move->before, move->target, ignored);
        }
    }

    QString m_folder;
    QString m_staging;
    QList<Move> m_done;
};

} // namespace

QString writePicture(const QString &path, const QImage &image, const char *format)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QImageWriter writer(&file, format);
        if (writer.write(image) && file.commit())
            return {};
        if (file.error() == QFileDevice::NoError)
            return writer.errorString();
    }
    return file.errorString();
}

QString writeDeck(const QString &folder, const QList<DeckPicture> &pictures,
                  const SamplePictures &sample, QStringList *notes)
{
    // Cleaned, so that a name given with a trailing slash names the folder itself.
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo info(target);
    const bool exists = info.exists();
    if (exists && !info.isDir())
        return DeckText::tr("not a folder");
    const QString parent = info.absolutePath();
    if (!exists && !QFileInfo(parent).isDir())
        return DeckText::tr("its parent folder %1 does not exist").arg(parent);

    QTemporaryDir staging((exists ? target : parent) + QLatin1String("/.wq-drill-deck-XXXXXX"));
    if (!staging.isValid() && !exists)
        return DeckText::tr("cannot create the folder in its parent folder %1: %2")
            .arg(parent, staging.errorString());
    if (!staging.isValid())
        return DeckText::tr("cannot write in it: %1").arg(staging.errorString());

    QStringList names;
    for (const DeckPicture &picture : pictures) {
        if (const QString problem =
                writePicture(staging.filePath(picture.fileName), picture.image, "bmp");
            !problem.isEmpty())
            return DeckText::tr("cannot write %1: %2").arg(picture.fileName, problem);
        names << picture.fileName;
    }
    for (const QString &samplePath : {sample.correctPath, sample.incorrectPath}) {
        const QString name = QFileInfo(samplePath).fileName();
        if (exists && QFileInfo::exists(target + QLatin1Char('/') + name))
            continue; // the folder's own
        if (!QFileInfo::exists(samplePath)) {
            if (notes) {
                notes->append(DeckText::tr("the sample picture %1 is missing, so there is no "
                                           "%2; the drill shows a word in its place")
                                  .arg(samplePath, name));
            }
            continue;
        }
        QFile source(samplePath);
        if (!source.copy(staging.filePath(name)))
            return DeckText::tr("cannot copy %1 from the sample picture %2: %3")
                .arg(name, samplePath, source.errorString());
        names << name;
    }

    if (exists)
        return Mover(target, staging.path()).moveIn(names);

    // A new folder: the temporary one, complete, takes its name. It was made for this program
    // alone (owner only); a picture folder is readable by all, like one made by mkdir.
    QFile::setPermissions(staging.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    std::error_code error;
    fs::rename(nativePath(staging.path()), nativePath(target), error);
    if (error)
        return DeckText::tr("cannot create it: %1").arg(errorText(error));
    staging.setAutoRemove(false);
    return {};
}

} // namespace wq::deckmaker
