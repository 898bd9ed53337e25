#include "platform/system/Installation.h"

#include <QDir>
#include <QRegularExpression>

namespace wq::platform {

QString drillProgramFile()
{
    return QStringLiteral("wq-drill.exe");
}

bool installedDeckIsLearners()
{
    return true;
}

bool hasManualPages()
{
    return false;
}

QString pathForLearner(const QString &path)
{
    // A path cannot hold a double quote on Windows, so quoting it never needs escaping.
    static const QRegularExpression special(QStringLiteral("[\\s&()\\[\\]{}^=;!'+,`~%]"));
    const QString native = QDir::toNativeSeparators(path);
    if (!special.match(native).hasMatch())
        return native;
    return QLatin1Char('"') + native + QLatin1Char('"');
}

} // namespace wq::platform
