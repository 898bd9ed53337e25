/*
 * Decodes each argument after argv[0] into a QString; the console needs no setup here.
 */
#include "platform/system/CommandLine.h"

namespace wq::platform {

QStringList commandArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void useUtf8Console() {}

} // namespace wq::platform
