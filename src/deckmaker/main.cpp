// wq-drill-deck's entry point. It opens no window: unless told otherwise, Qt runs on a platform
// that needs no display, so the command works from any terminal, with or without one.

#include "DeckCommand.h"
#include "DeckText.h"

#include "pictures/PictureFolder.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Desktop.h"
#include "platform/system/Locale.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's own remarks while it loads fonts ("OpenType support missing for ...") mean nothing to the
// learner; the command says what it has to say itself. Errors still go through.
void onlyErrors(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "wq-drill-deck: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    const QLocale learner = wq::platform::useUtf8Locale();
    const QStringList arguments = wq::platform::commandArguments(argc, argv);
    wq::platform::useUtf8Console();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (wq::deckmaker::asksForHelp(arguments)) {
        int coreArgc = argc > 0 ? 1 : 0;
        const QCoreApplication core(coreArgc, argv);
        wq::deckmaker::DeckText::useLanguageOf(learner);
        return wq::deckmaker::runDeckCommand(arguments, {}, out, err);
    }

    wq::platform::preferNoDisplay();
    // The arguments are the command's own, not Qt's.
    int qtArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(onlyErrors);
    QGuiApplication application(qtArgc, argv);
    wq::deckmaker::DeckText::useLanguageOf(learner);
    // The sample deck beside the program (the link in bin/ leads here too).
    const wq::pictures::PictureFolder programFolder(QCoreApplication::applicationDirPath());
    return wq::deckmaker::runDeckCommand(
        arguments, {programFolder.correctPath(), programFolder.incorrectPath()}, out, err);
}
