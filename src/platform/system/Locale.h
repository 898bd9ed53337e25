#pragma once
// The learner's locale, settled before Qt starts.

#include <QLocale>

namespace wq::platform {

// Makes the C library's locale, which Qt takes up when it starts, one that exists and speaks
// UTF-8, and returns the locale the learner asked for, whose language the program speaks. On
// Linux a locale named by LC_ALL, LC_MESSAGES or LANG that is not generated (or not UTF-8) makes
// Qt 6.8 print a warning of four lines; the program then runs in that language's UTF-8 locale
// where there is one, and in C.UTF-8 otherwise, and still speaks the language asked for.
// On Windows the locale is the user's settings, and nothing changes.
QLocale useUtf8Locale();

} // namespace wq::platform
