/*
 * Takes the arguments from the UTF-16 command line, so characters outside argv's code page
 * survive.
 */
#include "platform/system/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

namespace wq::platform {

QStringList commandArguments(int, char *[])
{
    QStringList arguments;
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return arguments;
    // Word 0 is the program itself.
    for (int i = 1; i < count; ++i)
        arguments << QString::fromWCharArray(words[i]);
    LocalFree(words);
    return arguments;
}

void useUtf8Console()
{
    SetConsoleOutputCP(CP_UTF8);
}

} // namespace wq::platform
