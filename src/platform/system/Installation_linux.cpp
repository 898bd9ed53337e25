/*
 * Gives a Linux package's answers and quotes paths for a POSIX shell.
 */
#include "platform/system/Installation.h"

#include <QRegularExpression>

namespace wq::platform {

QString drillProgramFile()
{
    return QStringLiteral("wq-drill");
}

bool installedDeckIsLearners()
{
    return false;
}

bool hasManualPages()
{
    return true;
}

QString pathForLearner(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./~+-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString escaped = path;
    // Single quotes cannot hold one, so it's becomes 'it'\''s': close, escaped quote, reopen.
    escaped.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace wq::platform
