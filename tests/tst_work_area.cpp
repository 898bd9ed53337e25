// The free area of an output as a Wayland compositor tells it (sway's answer to GET_WORKSPACES,
// whose workspace areas leave out the bars), and which free area the window is sized for: the
// compositor's where it tells one, Qt's otherwise.

#include "app/WindowPlacement.h"
#include "platform/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <optional>

using wq::app::WindowPlacement;

Q_DECLARE_METATYPE(std::optional<QSize>)

class TestWorkArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workspaceOfTheOutput_data();
    void workspaceOfTheOutput();
    void windowIsSizedForTheToldArea_data();
    void windowIsSizedForTheToldArea();
};

void TestWorkArea::workspaceOfTheOutput_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("output");
    QTest::addColumn<std::optional<QSize>>("area");

    // Two outputs, a 30 px bar on each; workspace 3 is on the first output but not shown.
    const QByteArray two = R"([
        {"num": 1, "name": "1", "visible": true, "focused": false, "output": "HEADLESS-1",
         "rect": {"x": 0, "y": 30, "width": 1366, "height": 738}},
        {"num": 3, "name": "3", "visible": false, "focused": false, "output": "HEADLESS-1",
         "rect": {"x": 0, "y": 0, "width": 1366, "height": 768}},
        {"num": 2, "name": "2", "visible": true, "focused": true, "output": "HEADLESS-2",
         "rect": {"x": 1366, "y": 30, "width": 1024, "height": 570}}
    ])";
    const std::optional<QSize> none;
    QTest::newRow("the first output, less its bar")
        << two << "HEADLESS-1" << std::optional(QSize(1366, 738));
    QTest::newRow("the second output, focused")
        << two << "HEADLESS-2" << std::optional(QSize(1024, 570));
    QTest::newRow("an output with no workspace shown") << two << "HDMI-A-1" << none;
    QTest::newRow("no workspaces") << QByteArray("[]") << "HEADLESS-1" << none;
    QTest::newRow("not JSON") << QByteArray("i3-ipc\x05") << "HEADLESS-1" << none;
    QTest::newRow("an object, not a list")
        << QByteArray(R"({"output": "HEADLESS-1", "visible": true})") << "HEADLESS-1" << none;
    QTest::newRow("a workspace of no size")
        << QByteArray(R"([{"output": "HEADLESS-1", "visible": true,
                          "rect": {"width": 0, "height": 0}}])")
        << "HEADLESS-1" << none;
}

void TestWorkArea::workspaceOfTheOutput()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, output);
    QFETCH(std::optional<QSize>, area);
    QCOMPARE(wq::platform::workspaceArea(answer, output), area);
}

void TestWorkArea::windowIsSizedForTheToldArea_data()
{
    QTest::addColumn<std::optional<QSize>>("told");
    QTest::addColumn<bool>("fromQt");

    QTest::newRow("the compositor tells the area") << std::optional(QSize(1000, 700)) << false;
    QTest::newRow("the compositor tells nothing") << std::optional<QSize>() << true;
}

void TestWorkArea::windowIsSizedForTheToldArea()
{
    QFETCH(std::optional<QSize>, told);
    QFETCH(bool, fromQt);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    WindowPlacement::Desktop desktop;
    QScreen *asked = nullptr;
    desktop.workArea = [&](QScreen *of) {
        asked = of;
        return told;
    };
    const WindowPlacement placement(desktop);
    const QSize free = placement.freeArea(screen);
    QCOMPARE(asked, screen);
    QCOMPARE(free, fromQt ? screen->availableGeometry().size() : *told);
}

QTEST_MAIN(TestWorkArea)
#include "tst_work_area.moc"
