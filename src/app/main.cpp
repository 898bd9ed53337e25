// The drill's entry point. It takes no command line and keeps no settings: it opens the one
// window and runs until the window is closed or 離開 is clicked.

#include "Fonts.h"
#include "Form1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Without a display Qt would stop with a message about platform plugins; say it plainly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("wq-drill: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "start it from a desktop session.\n",
                   stderr);
        return EXIT_FAILURE;
    }
    // Arguments are not for Qt either: only the program name is passed on.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("wq-drill"));
    wq::app::installFontSubstitutes();

    wq::app::Form1 window;
    window.load();
    window.show();
    return QApplication::exec();
}
