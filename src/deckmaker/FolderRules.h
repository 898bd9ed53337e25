#pragma once
// Which folders the deck maker may write into without being asked twice: a new folder, an empty
// one, or one that holds only a deck's pictures (which it replaces, and says how many). A folder
// with other files, the program's own folder and, where an upgrade puts it back (a Linux package),
// the deck installed with the program are refused with a hint; --force lets the learner write
// there all the same. Writing itself, all or nothing,
// is DeckFolder's; --force never makes it follow a symbolic link out of the folder.

#include <QString>

namespace wq::deckmaker {

// The drill's picture folder is the `pic` beside its program (platform::drillProgramFile()).
inline constexpr QLatin1StringView kPictureFolderName("pic");

enum class FolderKind
{
    New,       // not there yet; its parent is
    Empty,     // there, with nothing in it
    Deck,      // only a deck's pictures (regular files named a.bmp ... y.bmp, correct.bmp, ...)
    Other,     // other files too
    Program,   // the drill's own folder (the program and its pic), not a picture folder
    Installed, // the deck installed with the program, where it is not the learner's to replace
};

struct FolderVerdict
{
    FolderKind kind = FolderKind::New;
    int replaced = 0; // letter pictures already there, for a deck
    QString problem;  // why the folder is refused; empty when it may be written
    QString note;     // what the learner should know when it is written
    bool ok() const { return problem.isEmpty(); }
};

// installedDeck: the folder of the deck installed with the program (the sample deck), or empty.
FolderVerdict judgeFolder(const QString &folder, const QString &installedDeck, bool force);

// The one line that says how to start the drill with the deck just made in `folder`.
QString startLine(const QString &folder, const QString &programFolder);

} // namespace wq::deckmaker
