/*
 * Judges from what is on the disk, changing nothing, whether a deck may be written into a folder,
 * and words the line that says how to play it. judgeFolder() tries its cases in a fixed order and
 * the first that fits decides, so the installed deck and the program's folder are recognised
 * before the contents are looked at. A filled problem means refusal; force lifts it for every kind
 * except a path that is not a folder.
 */
#include "FolderRules.h"

#include "DeckText.h"
#include "pictures/Deck.h"
#include "platform/system/Installation.h"

#include <QDir>
#include <QFileInfo>

namespace wq::deckmaker {

namespace {

// Names are compared with their case, so a.BMP counts as another file. Five characters are one
// letter and ".bmp".
bool isDeckPictureName(const QString &name)
{
    if (name == QLatin1String("correct.bmp") || name == QLatin1String("incorrect.bmp"))
        return true;
    return name.size() == 5 && name.endsWith(QLatin1String(".bmp")) &&
           pictures::isDeckLetter(name.front().toLatin1());
}

// The length keeps out correct.bmp and incorrect.bmp, which have 11 and 13 characters.
bool isLetterPictureName(const QString &name)
{
    return isDeckPictureName(name) && name.size() == 5;
}

QString canonical(const QString &path)
{
    // Resolves links, so that two routes to one folder compare equal. The result is empty for a
    // path that does not exist; the cleaned absolute path then stands in, or two missing paths
    // would seem to be the same folder.
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : found;
}

// The drill's program in `folder`, by the name this system gives it; empty when it is not there.
QString drillProgramIn(const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + platform::drillProgramFile();
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

FolderVerdict judgeFolder(const QString &folder, const QString &installedDeck, bool force)
{
    // Made the same way as in writeDeck(), so that the folder judged is the folder written.
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo info(target);
    FolderVerdict verdict;
    if (!info.exists())
        return verdict; // DeckFolder says what is wrong with a missing parent
    if (!info.isDir()) {
        verdict.kind = FolderKind::Other;
        verdict.problem = DeckText::tr("not a folder");
        return verdict;
    }
    // Where the installed deck is the learner's (Windows), it is a deck folder like any other.
    if (!installedDeck.isEmpty() && !platform::installedDeckIsLearners() &&
        canonical(target) == canonical(installedDeck)) {
        verdict.kind = FolderKind::Installed;
        // The parent of the real deck folder, links resolved: for a deck in /opt/drill/pic the
        // hint copies /opt/drill.
        const QString programFolder = QFileInfo(canonical(installedDeck)).absolutePath();
        if (force) {
            verdict.note = DeckText::tr("this is the installed deck: the next package upgrade "
                                        "puts the sample deck back");
        } else {
            verdict.problem =
                DeckText::tr("an upgrade puts the installed deck back: copy the program (cp -r %1 "
                             "~/wq-drill) and use ~/wq-drill/pic")
                    .arg(platform::pathForLearner(programFolder));
        }
        return verdict;
    }
    // `wq-drill-deck my.txt ~/wq-drill`, with /pic forgotten, would scatter the pictures beside
    // the program.
    if (!drillProgramIn(target).isEmpty() &&
        QFileInfo(target + QLatin1Char('/') + kPictureFolderName).isDir()) {
        verdict.kind = FolderKind::Program;
        // With force the kind still says Program but no problem is set, so ok() holds. The
        // contents are not examined, and replaced stays 0.
        if (!force) {
            verdict.problem =
                DeckText::tr("this is the program's folder, not its picture folder: "
                             "did you mean %1?")
                    .arg(QDir::cleanPath(folder) + QLatin1Char('/') + kPictureFolderName);
        }
        return verdict;
    }
    // Hidden and system entries count as well, so a folder with only a hidden file is not empty.
    // The dot entries are left out, or no folder would ever be. Sorting by name makes the file
    // named in the refusal the same each time.
    const QFileInfoList entries = QDir(target).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (entries.isEmpty()) {
        verdict.kind = FolderKind::Empty;
        return verdict;
    }
    verdict.kind = FolderKind::Deck;
    QString other;
    for (const QFileInfo &entry : entries) {
        // A link is the learner's, wherever it leads: never taken for a deck's picture.
        if (entry.isSymLink() || !entry.isFile() || !isDeckPictureName(entry.fileName())) {
            // The first such name is enough for the message; the loop goes on, to count the letter
            // pictures.
            if (other.isEmpty())
                other = entry.fileName();
        } else if (isLetterPictureName(entry.fileName())) {
            ++verdict.replaced;
        }
    }
    if (!other.isEmpty()) {
        verdict.kind = FolderKind::Other;
        if (!force) {
            verdict.problem = DeckText::tr("the folder holds other files (%1): name a new or "
                                           "empty folder, or add --force to write among them")
                                  .arg(QStringLiteral("「%1」").arg(other));
        }
        return verdict;
    }
    // Reached only when nothing but deck pictures was found. A folder with just correct.bmp or
    // incorrect.bmp gets no note, because writeDeck() keeps those two instead of replacing them.
    if (verdict.replaced > 0) {
        verdict.note = DeckText::tr("replaced %1 letter picture(s) of the deck that was there")
                           .arg(verdict.replaced);
    }
    return verdict;
}

QString startLine(const QString &folder, const QString &programFolder)
{
    const QFileInfo target(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const QString drill = drillProgramIn(target.absolutePath());
    // The deck can be played at once only from a folder named pic with an executable drill program
    // beside it. For a deck made elsewhere, the lines below say where to make it instead.
    if (target.fileName() == kPictureFolderName && !drill.isEmpty() &&
        QFileInfo(drill).isExecutable())
        return DeckText::tr("to drill with this deck, start: %1")
            .arg(platform::pathForLearner(drill));
    if (platform::installedDeckIsLearners()) {
        return DeckText::tr("to play it: make the deck in %1, the pic folder beside %2")
            .arg(platform::pathForLearner(programFolder + QLatin1Char('/') + kPictureFolderName),
                 platform::drillProgramFile());
    }
    return DeckText::tr("to play it: cp -r %1 ~/wq-drill; make the deck in ~/wq-drill/pic; "
                        "run ~/wq-drill/wq-drill")
        .arg(platform::pathForLearner(programFolder));
}

} // namespace wq::deckmaker
