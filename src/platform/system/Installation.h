#pragma once
// How the drill is installed on this system, for the deck maker's hints: what its program file is
// called, whose the deck in the pic folder beside it is, and how a path is shown to the learner.

#include <QString>

namespace wq::platform {

// The drill's program file as this system names it: wq-drill, or wq-drill.exe on Windows.
QString drillProgramFile();

// Whether the deck installed beside the program is the learner's to replace. Not so for a Linux
// package: the package manager owns its files and an upgrade puts the sample deck back. So on
// Windows, where the program lives in the learner's own folder (the portable zip's, or the
// per-user installer's, which keeps pic\ as it is when it updates).
bool installedDeckIsLearners();

// Whether manual pages are read here (man wq-drill-deck): on Linux, not on Windows.
bool hasManualPages();

// A path as the learner would type or paste it here: a word for a POSIX shell (quoted when it
// holds anything but the usual) on Linux; with backslashes, in double quotes when it holds a
// blank or a character the command prompt treats specially, on Windows.
QString pathForLearner(const QString &path);

} // namespace wq::platform
