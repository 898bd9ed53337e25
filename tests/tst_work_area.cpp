// The free area of an output and the output a new window opens on, as a Wayland compositor tells
// them (sway's answer to GET_WORKSPACES, whose workspace areas leave out the bars), and which the
// window takes: the compositor's where it tells them, Qt's otherwise.

#include "app/WindowPlacement.h"
#include "platform/window/WorkArea.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <optional>

using wq::app::WindowPlacement;

// Qt Test keeps column values by metatype, so the optional needs one to be a column. An optional
// lets a row say "nothing told", which a plain QSize could only hint at.
Q_DECLARE_METATYPE(std::optional<QSize>)

class TestWorkArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workspaceOfTheOutput_data();
    void workspaceOfTheOutput();
    void windowIsSizedForTheToldArea_data();
    void windowIsSizedForTheToldArea();
    void windowOpensOnTheToldScreen_data();
    void windowOpensOnTheToldScreen();
};

// An area counts only where the output name matches, the workspace is visible and its rect has a
// size. Hidden workspace 3 is 768 high and visible workspace 1 is 738, so taking the wrong one on
// HEADLESS-1 shows in the height.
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
    // Typed like the column: Qt Test checks the type of each value streamed into a row, and a bare
    // std::nullopt would not match.
    const std::optional<QSize> none;
    QTest::newRow("the first output, less its bar")
        << two << "HEADLESS-1" << std::optional(QSize(1366, 738));
    QTest::newRow("the second output, focused")
        << two << "HEADLESS-2" << std::optional(QSize(1024, 570));
    QTest::newRow("an output with no workspace shown") << two << "HDMI-A-1" << none;
    QTest::newRow("no workspaces") << QByteArray("[]") << "HEADLESS-1" << none;
    // Bytes that do not parse must end as no area, just like an empty list.
    QTest::newRow("not JSON") << QByteArray("i3-ipc\x05") << "HEADLESS-1" << none;
    QTest::newRow("an object, not a list")
        << QByteArray(R"({"output": "HEADLESS-1", "visible": true})") << "HEADLESS-1" << none;
    // The expected result is an empty optional and not QSize(0, 0), so a caller can tell from the
    // optional alone that there is no area to use.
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

    // 1000 x 700 is the size of neither test screen (1280 x 1024 and 1024 x 600), so it can only
    // have come from the callback.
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
    // The lambda holds references to locals declared before the placement, so they outlive it. It
    // also records which screen it was asked about.
    desktop.workArea = [&](QScreen *of) {
        asked = of;
        return told;
    };
    const WindowPlacement placement(desktop);
    const QSize free = placement.freeArea(screen);
    // Still null if the callback was never called, so this fails too when Qt's area is used
    // without asking.
    QCOMPARE(asked, screen);
    // The optional is dereferenced only when fromQt is false; a row with nothing told must
    // therefore set fromQt to true.
    QCOMPARE(free, fromQt ? screen->availableGeometry().size() : *told);
}

// Two screens side by side (two-screens.json): "Large" at the left, "Small" at its right; the
// pointer is on the large one.
void TestWorkArea::windowOpensOnTheToldScreen_data()
{
    QTest::addColumn<QByteArray>("workspaces"); // the compositor's answer; empty: no compositor
    QTest::addColumn<QString>("screen");

    // The focus and the pointer disagree here, which proves that the focus wins. Both workspaces
    // are visible, so visibility cannot decide it.
    QTest::newRow("the compositor's focus on the small screen")
        << QByteArray(R"([{"output": "Large", "focused": false, "visible": true},
                         {"output": "Small", "focused": true, "visible": true}])")
        << "Small";
    QTest::newRow("the compositor's focus on the large screen")
        << QByteArray(R"([{"output": "Large", "focused": true, "visible": true},
                         {"output": "Small", "focused": false, "visible": true}])")
        << "Large";
    QTest::newRow("the focus on an output Qt does not list: the pointer's screen")
        << QByteArray(R"([{"output": "HDMI-A-9", "focused": true, "visible": true}])") << "Large";
    QTest::newRow("no compositor to ask: the pointer's screen") << QByteArray() << "Large";
}

void TestWorkArea::windowOpensOnTheToldScreen()
{
    QFETCH(QByteArray, workspaces);
    QFETCH(QString, screen);
    // Inside the large screen, which spans x 0 to 1279. Set before openingScreen() is called,
    // because the fallback rows depend on where the pointer is.
    QCursor::setPos(QPoint(640, 512));
    QCOMPARE(QGuiApplication::screens().size(), 2);
    WindowPlacement::Desktop desktop;
    // With an empty answer the callback stays unset, so that row covers a desktop without one, not
    // a callback that returns nothing.
    if (!workspaces.isEmpty())
        desktop.openingOutput = [&] { return wq::platform::focusedOutput(workspaces); };
    WindowPlacement placement(desktop);
    QScreen *opening = placement.openingScreen();
    QVERIFY(opening);
    QCOMPARE(opening->name(), screen);
}

// Screens and the cursor need a GUI application object, so the guiless main would not do here.
QTEST_MAIN(TestWorkArea)
#include "tst_work_area.moc"
