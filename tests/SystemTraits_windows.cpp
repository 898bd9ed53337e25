#include "SystemTraits.h"

namespace wq::test {

// Windows' named pipes live in a namespace of their own (\\.\pipe\), never in a folder.
bool systemHasFifos()
{
    return false;
}

bool makeFifo(const QString &)
{
    return false;
}

QString endlessDevice()
{
    return {};
}

QString folderNoOneWritesIn()
{
    return {};
}

bool permissionsBind()
{
    return false;
}

bool fontsChosenByFontconfig()
{
    return false;
}

bool linksAreSymbolic()
{
    return false;
}

bool languageFromEnvironment()
{
    return false;
}

} // namespace wq::test
