#pragma once
// wq-drill-deck's command line: wq-drill-deck [--force] [--font FACE] SHAPE_FILE FOLDER,
// wq-drill-deck [--font FACE] --preview FILE.png SHAPE_FILE, or --help. Reads and checks the whole
// shape file, draws the 24 letter pictures and puts them into the folder (or onto one preview
// sheet), or says what is wrong (at most kMaxMessages lines) and changes nothing. Drawing needs a
// QGuiApplication; the messages are in the language DeckText::useLanguageOf() chose.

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

// arguments: without the program name. sample: the deck installed with the program, beside it.
int runDeckCommand(const QStringList &arguments, const SamplePictures &sample, QTextStream &out,
                   QTextStream &err);

// Whether the arguments ask for nothing but the help, which needs no fonts.
bool asksForHelp(const QStringList &arguments);

} // namespace wq::deckmaker
