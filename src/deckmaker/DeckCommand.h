#pragma once
// wq-drill-deck's command line: wq-drill-deck SHAPE_FILE FOLDER, or --help. Reads and checks the
// whole shape file, draws the 24 letter pictures and puts them into the folder, or says what is
// wrong (at most kMaxMessages lines) and changes nothing. Drawing needs a QGuiApplication.

#include "DeckFolder.h"

#include <QStringList>
#include <QTextStream>

namespace wq::deckmaker {

enum ExitStatus
{
    kExitDone = 0,
    kExitRefused = 1, // the shape file or the folder
    kExitUsage = 2,   // the command line
};

inline constexpr int kMaxMessages = 30;

QString helpText();

// arguments: without the program name.
int runDeckCommand(const QStringList &arguments, const SamplePictures &sample, QTextStream &out,
                   QTextStream &err);

// Whether the arguments ask for nothing but the help, which needs no fonts.
bool asksForHelp(const QStringList &arguments);

} // namespace wq::deckmaker
