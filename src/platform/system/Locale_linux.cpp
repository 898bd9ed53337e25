#include "platform/system/Locale.h"

#include <QByteArray>
#include <QByteArrayList>

#include <clocale>
#include <cstdlib>
#include <langinfo.h>

namespace wq::platform {

namespace {

// The locale the C library would take from the environment, with every category in UTF-8.
bool environmentLocaleWorks()
{
    if (!std::setlocale(LC_ALL, ""))
        return false;
    const QByteArray codeset(nl_langinfo(CODESET));
    return codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           codeset.compare("utf8", Qt::CaseInsensitive) == 0;
}

// What the learner's environment names for messages, as the C library reads it.
QByteArray askedLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

QLocale useUtf8Locale()
{
    if (environmentLocaleWorks())
        return QLocale::system();
    const QByteArray asked = askedLocaleName();
    // zh_TW.Big5@variant → zh_TW.UTF-8, where that is generated.
    QByteArray language = asked;
    for (const char end : {'.', '@'}) {
        if (const qsizetype at = language.indexOf(end); at >= 0)
            language.truncate(at);
    }
    QByteArrayList candidates{"C.UTF-8"};
    if (!language.isEmpty() && language != "C" && language != "POSIX")
        candidates.prepend(language + ".UTF-8");
    for (const QByteArray &candidate : std::as_const(candidates)) {
        // LC_ALL outranks every other variable, for the C library and for Qt alike.
        qputenv("LC_ALL", candidate);
        if (environmentLocaleWorks())
            break;
    }
    return language.isEmpty() ? QLocale::c() : QLocale(QString::fromLatin1(language));
}

} // namespace wq::platform
