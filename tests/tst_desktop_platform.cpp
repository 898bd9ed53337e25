// Which platform plugin the drill asks Qt for, from the session's environment: a learner's own
// choice always wins; GNOME and KDE Wayland sessions with XWayland get the X11 plugin; every
// other session keeps Qt's own choice.

#include "platform/window/DesktopPlatform.h"

#include <QHash>
#include <QTest>

using wq::platform::preferredPlatform;

// Qt Test runs chosenPlatform() once for each row that chosenPlatform_data() adds, pairing the two
// by the _data suffix. A row holds an environment and the platform name expected for it. The
// variables reach preferredPlatform() through a lookup function, so a row can describe a session
// without touching the environment of the test process.
class TestDesktopPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chosenPlatform_data();
    void chosenPlatform();
};

void TestDesktopPlatform::chosenPlatform_data()
{
    // "NAME=value" for each variable that is set.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("platform"); // empty: Qt's own choice

    const QString wayland = QStringLiteral("XDG_SESSION_TYPE=wayland");
    const QString display = QStringLiteral("DISPLAY=:0");
    const QString waylandDisplay = QStringLiteral("WAYLAND_DISPLAY=wayland-0");
    // clang-format off
    QTest::newRow("GNOME on Wayland with XWayland")
        << QStringList{wayland, display, waylandDisplay, "XDG_CURRENT_DESKTOP=GNOME"} << QByteArray("xcb");
    QTest::newRow("Ubuntu's GNOME")
        << QStringList{wayland, display, waylandDisplay, "XDG_CURRENT_DESKTOP=ubuntu:GNOME"} << QByteArray("xcb");
    QTest::newRow("KDE Plasma on Wayland with XWayland")
        << QStringList{wayland, display, waylandDisplay, "XDG_CURRENT_DESKTOP=KDE"} << QByteArray("xcb");
    // Differs from the first row only by QT_QPA_PLATFORM, so that variable alone must turn xcb
    // into an empty answer.
    QTest::newRow("the learner chose Wayland on GNOME")
        << QStringList{wayland, display, waylandDisplay, "XDG_CURRENT_DESKTOP=GNOME", "QT_QPA_PLATFORM=wayland"}
        << QByteArray();
    QTest::newRow("tests draw offscreen on GNOME")
        << QStringList{wayland, display, "XDG_CURRENT_DESKTOP=GNOME", "QT_QPA_PLATFORM=offscreen"} << QByteArray();
    // Drops only DISPLAY from the first row: without it there is no X server for xcb to reach.
    QTest::newRow("GNOME on Wayland without XWayland")
        << QStringList{wayland, waylandDisplay, "XDG_CURRENT_DESKTOP=GNOME"} << QByteArray();
    QTest::newRow("GNOME on X11")
        << QStringList{"XDG_SESSION_TYPE=x11", display, "XDG_CURRENT_DESKTOP=GNOME"} << QByteArray();
    QTest::newRow("sway with XWayland")
        << QStringList{wayland, display, waylandDisplay, "XDG_CURRENT_DESKTOP=sway"} << QByteArray();
    // Guards against a substring match. In ubuntu:GNOME above, GNOME is a whole entry between
    // colons; here it is only part of one.
    QTest::newRow("a desktop whose name only contains GNOME")
        << QStringList{wayland, display, waylandDisplay, "XDG_CURRENT_DESKTOP=GNOME-Flashback-Like"} << QByteArray();
    // WAYLAND_DISPLAY alone must not make the session count as Wayland.
    QTest::newRow("no session type")
        << QStringList{display, waylandDisplay, "XDG_CURRENT_DESKTOP=KDE"} << QByteArray();
    // clang-format on
}

void TestDesktopPlatform::chosenPlatform()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, platform);

    QHash<QByteArray, QByteArray> variables;
    for (const QString &entry : std::as_const(environment)) {
        // Splits at the first equals sign, so a value may contain further ones.
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        variables.insert(entry.left(equals).toUtf8(), entry.mid(equals + 1).toUtf8());
    }
    // A name the row does not set gives an empty QByteArray, as the lookup's default.
    QCOMPARE(preferredPlatform([&](const char *name) { return variables.value(name); }), platform);
}

// Creates no QGuiApplication, so the test itself loads no platform plugin.
QTEST_GUILESS_MAIN(TestDesktopPlatform)
#include "tst_desktop_platform.moc"
