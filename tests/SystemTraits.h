#pragma once
// For the tests: the files and folders a system has that no ordinary file behaves like (a named
// pipe, an endless device, a folder no one may write in), and whether file permissions stop
// this process. Where a system has no such thing, the answer says so and the test skips it.

#include <QString>

namespace wq::test {

// Whether named pipes (FIFOs) can be made in a folder; makeFifo() makes one at `path`.
bool systemHasFifos();
bool makeFifo(const QString &path);

// A device that reads forever (/dev/zero); empty where there is none to name.
QString endlessDevice();

// A folder that exists and that no one, root included, can create anything in (/proc/self);
// empty where there is none.
QString folderNoOneWritesIn();

// Whether taking read or write permission from a file or folder stops this process (not so for
// root on Linux, nor for folders on Windows, whose read-only mark binds files only).
bool permissionsBind();

// Whether fontconfig chooses the fonts Qt draws with, and so FONTCONFIG_FILE changes them (Linux);
// Windows has its own font list.
bool fontsChosenByFontconfig();

// Whether QFile::link makes a symbolic link (Linux); on Windows it makes a shortcut (.lnk), an
// ordinary file to every other program.
bool linksAreSymbolic();

// Whether a program takes its language from the environment (LC_ALL, LC_MESSAGES, LANG: Linux),
// rather than from the user's settings, which the environment does not change (Windows).
bool languageFromEnvironment();

} // namespace wq::test
