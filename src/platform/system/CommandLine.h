#pragma once
// A command's arguments as the user typed them, whatever the characters (a Chinese file name, say),
// and its console output read in the same encoding it is written in (UTF-8).

#include <QStringList>

namespace wq::platform {

// The arguments after the program's name. On Linux argv is the locale's encoding (UTF-8); on
// Windows argv holds the ANSI code page, which loses what it cannot encode, so the wide command
// line is read instead.
QStringList commandArguments(int argc, char *argv[]);

// Makes the console show UTF-8 output as text (Windows); nothing elsewhere.
void useUtf8Console();

} // namespace wq::platform
