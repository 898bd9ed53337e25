// The drill's entry point. It takes no command line and keeps no settings: it opens the one
// window and runs until the window is closed or 離開 is clicked.

#include "Fonts.h"
#include "Form1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

void sayNoDisplay()
{
    std::fputs("wq-drill: cannot open a window: no usable display "
               "(start it from a desktop session).\n",
               stderr);
}

// While the application object is being made, Qt's complaints about a missing display end in a
// long message about platform plugins; one plain line says it better.
void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        sayNoDisplay();
        std::_Exit(EXIT_FAILURE);
    }
    if (QLatin1String(context.category ? context.category : "").startsWith(QLatin1String("qt.qpa")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        sayNoDisplay();
        return EXIT_FAILURE;
    }
    // Arguments are not for Qt either: only the program name is passed on.
    int qtArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(startupMessages);
    QApplication application(qtArgc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationName(QStringLiteral("wq-drill"));
    wq::app::installFontSubstitutes();

    wq::app::Form1 window;
    window.load();
    window.show();
    return QApplication::exec();
}
