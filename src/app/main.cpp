// The drill's entry point. It takes no command line and keeps no settings: it opens the one
// window and runs until the window is closed or 離開 is clicked.

#include "AccessibleRoles.h"
#include "Fonts.h"
#include "Form1.h"

#include "platform/system/Desktop.h"
#include "platform/window/DesktopPlatform.h"
#include "platform/system/Locale.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void sayNoDisplay()
{
    std::fputs("wq-drill: cannot open a window: no usable display "
               "(start it from a desktop session).\n",
               stderr);
}

// A Wayland session without an X11 display, where Qt has no Wayland platform plugin to offer
// (Debian ships it apart, in qt6-wayland): the learner needs to know what to install.
void sayNoWaylandSupport()
{
    std::fputs("wq-drill: cannot open a window: no usable display (this is a Wayland session and "
               "Qt's Wayland support is missing: install the qt6-wayland package, or start the "
               "drill from an X11 session).\n",
               stderr);
}

// Qt's last word when no platform plugin could start lists the ones it has, if any ("Available
// platform plugins are: ..., xcb."). Where a Wayland display is named but no X11 display is, and
// no wayland plugin is listed, that plugin is what is missing.
bool waylandPluginMissing(const QString &fatalMessage)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    const qsizetype listed = fatalMessage.indexOf(QLatin1String("Available platform plugins are:"));
    return listed < 0 || !fatalMessage.mid(listed).contains(QLatin1String("wayland"));
}

// What Qt says while the application object is being made, held back until it is made: where
// no display can be used, Qt's complaints (a Wayland connection that failed, say) end in a long
// message about platform plugins, and one plain line says it all better.
QStringList &startupWords()
{
    static QStringList words;
    return words;
}

void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        if (waylandPluginMissing(message))
            sayNoWaylandSupport();
        else
            sayNoDisplay();
        std::_Exit(EXIT_FAILURE);
    }
    if (QLatin1String(context.category ? context.category : "").startsWith(QLatin1String("qt.qpa")))
        return;
    startupWords().append(message);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!wq::platform::displayNamed()) {
        sayNoDisplay();
        return EXIT_FAILURE;
    }
    // Arguments are not for Qt either: only the program name is passed on.
    int qtArgc = argc > 0 ? 1 : 0;
    // The window speaks Traditional Chinese whatever the locale; the locale must only be usable.
    wq::platform::useUtf8Locale();
    wq::platform::noSessionBusLaunch();
    wq::platform::preferDesktopPlatform();
    wq::platform::preferFreeTypeGlyphs();
    qInstallMessageHandler(startupMessages);
    QApplication application(qtArgc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString &words : std::as_const(startupWords()))
        std::fprintf(stderr, "%s\n", qPrintable(words));
    QApplication::setApplicationName(QStringLiteral("wq-drill"));
    QApplication::setDesktopFileName(QStringLiteral("example.c_seed_65e4dd22.wqdrill"));
    wq::app::installFontSubstitutes(QCoreApplication::applicationDirPath());
    wq::app::installAccessibleRoles();

    // Set before the window is shown, so that the start-up message's window has it too.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icon-48.png"));
    icon.addFile(QStringLiteral(":/icon-256.png"));
    QApplication::setWindowIcon(icon);

    wq::app::Form1 window;
    window.load();
    window.show();
    return QApplication::exec();
}
