// wq-drill-deck's entry point. It opens no window: unless told otherwise, Qt runs on its
// offscreen platform, so the command works from any terminal, with or without a display.

#include "DeckCommand.h"
#include "DeckText.h"

#include "pictures/PictureFolder.h"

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
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (wq::deckmaker::asksForHelp(arguments)) {
        int coreArgc = argc > 0 ? 1 : 0;
        const QCoreApplication core(coreArgc, argv);
        wq::deckmaker::DeckText::useLanguageOf(QLocale::system());
        return wq::deckmaker::runDeckCommand(arguments, {}, out, err);
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The arguments are the command's own, not Qt's.
    int qtArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(onlyErrors);
    QGuiApplication application(qtArgc, argv);
    wq::deckmaker::DeckText::useLanguageOf(QLocale::system());
    // The sample deck beside the program (the link in bin/ leads here too).
    const wq::pictures::PictureFolder programFolder(QCoreApplication::applicationDirPath());
    return wq::deckmaker::runDeckCommand(
        arguments, {programFolder.correctPath(), programFolder.incorrectPath()}, out, err);
}
