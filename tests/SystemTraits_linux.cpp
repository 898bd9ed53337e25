/*
 * Answers the tests' questions about the system for Linux: the answers are fixed, except that
 * makeFifo() and permissionsBind() ask the system on each call.
 */
#include "SystemTraits.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace wq::test {

bool systemHasFifos()
{
    return true;
}

bool makeFifo(const QString &path)
{
    // mkfifo fails on a path already taken, so this returns false there.
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

QString endlessDevice()
{
    return QStringLiteral("/dev/zero");
}

QString folderNoOneWritesIn()
{
    return QStringLiteral("/proc/self");
}

bool permissionsBind()
{
    return ::geteuid() != 0;
}

bool fontsChosenByFontconfig()
{
    return true;
}

bool linksAreSymbolic()
{
    return true;
}

bool languageFromEnvironment()
{
    return true;
}

} // namespace wq::test
