// The drill's entry point. It takes no command line and keeps no settings: it opens the one
// window and runs until the window is closed or 離開 is clicked.

#include "AccessibleRoles.h"
#include "Fonts.h"
#include "Form1.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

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

// With no session bus named in the environment, the D-Bus library would start one itself
// (dbus-launch, for Qt's accessibility bridge): a daemon that outlives the program and files
// written under ~/.dbus. The program writes nothing, so it uses the user's bus when there is one
// and otherwise does without.
void noSessionBusLaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray userBus = runtime + "/bus";
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(userBus)).exists())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + userBus.toPercentEncoding("/*", "~"));
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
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
    noSessionBusLaunch();
    qInstallMessageHandler(startupMessages);
    QApplication application(qtArgc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationName(QStringLiteral("wq-drill"));
    QApplication::setDesktopFileName(QStringLiteral("example.c_seed_65e4dd22.wqdrill"));
    wq::app::installFontSubstitutes(QCoreApplication::applicationDirPath());
    wq::app::installAccessibleRoles();

    wq::app::Form1 window;
    // Adding an icon file decodes it: the window's icon waits until the window has been drawn.
    QObject::connect(&window, &wq::app::Form1::firstPaintDone, &window, [] {
        QIcon icon;
        icon.addFile(QStringLiteral(":/icon-48.png"));
        icon.addFile(QStringLiteral(":/icon-256.png"));
        QApplication::setWindowIcon(icon);
    });
    window.load();
    window.show();
    return QApplication::exec();
}
