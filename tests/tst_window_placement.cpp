// Where the window is and how large it is drawn, without a widget: a window system that places
// windows in one of two ways, that tells the frame before the window is shown or does not, that
// tells the frame once the window is shown or does not, and a sequence of screens (free areas)
// the window opens on, is shown on and is told it is on; each gives the scale chosen and whether
// the window resizes in place or is mapped again.

#include "app/WindowPlacement.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

using wq::app::Placing;
using wq::app::WindowPlacement;
using Step = WindowPlacement::Step;

Q_DECLARE_METATYPE(Placing)
Q_DECLARE_METATYPE(std::optional<QMargins>)

namespace {

// An openbox-like frame: a 26 px title bar and 4 px borders.
const QMargins kFrame(4, 26, 4, 4);
// Qt's own title bar on a Wayland desktop that draws none (GNOME): inside the window's buffer.
const QMargins kOwnTitleBar(0, 30, 0, 0);

QSize sizeOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    return QSize(parts.value(0).toInt(), parts.value(1).toInt());
}

QString stepName(Step step)
{
    switch (step) {
    case Step::Keep:
        return QStringLiteral("keep");
    case Step::Resize:
        return QStringLiteral("resize");
    case Step::Remap:
        return QStringLiteral("remap");
    }
    return QString();
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scalesAndMaps_data();
    void scalesAndMaps();
};

void TestWindowPlacement::scalesAndMaps_data()
{
    QTest::addColumn<Placing>("placing");
    QTest::addColumn<std::optional<QMargins>>("told");  // before the window is shown
    QTest::addColumn<std::optional<QMargins>>("shown"); // once it is shown
    // "open WxH" (the screen it is sized for before it is shown), then "shown WxH" (the screen it
    // is on when shown), "entered WxH" (the window system tells it is on another screen) and
    // "framed WxH" (the window system tells the frame only now; until then the shown frame is
    // not known where the events have a "framed").
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<qreal>>("scales"); // after each event
    QTest::addColumn<QStringList>("steps");   // for each event after the first
    QTest::addColumn<int>("maps");

    const auto keeps = Placing::KeepsOnScreen;
    const auto mapped = Placing::OnlyWhenMapped;
    const std::optional<QMargins> none;
    // (600 - 48) / 732: a 1024 x 600 screen with the allowance for a frame.
    const qreal small = 552.0 / 732;
    // clang-format off
    QTest::newRow("x11: a large screen, then moved to a small one, resized in place")
        << keeps << none << std::optional(kFrame)
        << QStringList{"open 1280x1024", "shown 1280x1024", "entered 1024x600"}
        << QList<qreal>{1, 1, 570.0 / 732} << QStringList{"keep", "resize"} << 1;
    QTest::newRow("x11: the frame told before the window is shown: a laptop at full size")
        << keeps << std::optional(kFrame) << std::optional(kFrame)
        << QStringList{"open 1366x768", "shown 1366x768"}
        << QList<qreal>{1, 1} << QStringList{"keep"} << 1;
    QTest::newRow("x11: no frame told: the allowance, then the real frame once shown")
        << keeps << none << std::optional(kFrame)
        << QStringList{"open 1366x768", "shown 1366x768"}
        << QList<qreal>{720.0 / 732, 1} << QStringList{"resize"} << 1;
    // mutter 48 at 1366 x 768 with its top bar: a frame of nothing told before the window is
    // mapped, its 37 px title bar a moment after.
    QTest::newRow("x11: a frame of nothing told, the real one after the window is shown")
        << keeps << std::optional(QMargins()) << std::optional(QMargins(0, 37, 0, 0))
        << QStringList{"open 1366x736", "shown 1366x736", "framed 1366x736"}
        << QList<qreal>{688.0 / 732, 688.0 / 732, 699.0 / 732} << QStringList{"keep", "resize"}
        << 1;
    QTest::newRow("x11: the real frame told again once shown: kept")
        << keeps << std::optional(kFrame) << std::optional(kFrame)
        << QStringList{"open 1024x600", "shown 1024x600", "framed 1024x600"}
        << QList<qreal>{570.0 / 732, 570.0 / 732, 570.0 / 732} << QStringList{"keep", "keep"} << 1;
    QTest::newRow("x11: no frame at all: the allowance throughout")
        << keeps << none << none
        << QStringList{"open 1024x600", "shown 1024x600", "entered 1366x768", "entered 1024x600"}
        << QList<qreal>{small, small, 720.0 / 732, small}
        << QStringList{"keep", "resize", "resize"} << 1;
    QTest::newRow("a screen too small even for the smallest scale")
        << keeps << std::optional(kFrame) << std::optional(kFrame)
        << QStringList{"open 800x480", "shown 800x480"}
        << QList<qreal>{0.7, 0.7} << QStringList{"keep"} << 1;
    QTest::newRow("wayland: sized for the large output, opened on the small one: mapped again once")
        << mapped << none << none
        << QStringList{"open 1280x800", "shown 1280x800", "entered 1024x600", "entered 1280x800",
                       "entered 1024x600"}
        << QList<qreal>{1, 1, small, 1, small}
        << QStringList{"keep", "remap", "resize", "resize"} << 2;
    QTest::newRow("wayland: sized for the small output, opened on the large one: mapped again once")
        << mapped << none << none
        << QStringList{"open 1024x600", "shown 1024x600", "entered 1280x800"}
        << QList<qreal>{small, small, 1} << QStringList{"keep", "remap"} << 2;
    QTest::newRow("wayland: opened on a screen of the size it was sized for, then moved: in place")
        << mapped << none << none
        << QStringList{"open 1280x800", "shown 1280x800", "entered 1280x800", "entered 1024x600"}
        << QList<qreal>{1, 1, 1, small} << QStringList{"keep", "keep", "resize"} << 1;
    QTest::newRow("wayland: its own title bar known once shown: full size, resized in place")
        << mapped << none << std::optional(kOwnTitleBar)
        << QStringList{"open 1366x768", "shown 1366x768"}
        << QList<qreal>{720.0 / 732, 1} << QStringList{"resize"} << 1;
    QTest::newRow("wayland: its own title bar, a small output told later: mapped again once")
        << mapped << none << std::optional(kOwnTitleBar)
        << QStringList{"open 1366x768", "shown 1366x768", "entered 1024x600"}
        << QList<qreal>{720.0 / 732, 1, 570.0 / 732} << QStringList{"resize", "remap"} << 2;
    // clang-format on
}

void TestWindowPlacement::scalesAndMaps()
{
    QFETCH(Placing, placing);
    QFETCH(std::optional<QMargins>, told);
    QFETCH(std::optional<QMargins>, shown);
    QFETCH(QStringList, events);
    QFETCH(QList<qreal>, scales);
    QFETCH(QStringList, steps);
    QFETCH(int, maps);
    QCOMPARE(scales.size(), events.size());
    QCOMPARE(steps.size(), events.size() - 1);

    bool isShown = false;
    int frameAsked = 0;
    WindowPlacement::Desktop desktop;
    desktop.placing = placing;
    desktop.toldFrame = [&] {
        ++frameAsked;
        return told;
    };
    const bool framedLater = events.filter(QStringLiteral("framed ")).size() > 0;
    bool frameKnown = false;
    desktop.shownFrame = [&] {
        return isShown && (frameKnown || !framedLater) ? shown.value_or(QMargins()) : QMargins();
    };
    WindowPlacement placement(desktop);

    int mapCount = 0;
    QStringList stepsTaken;
    QList<qreal> scalesChosen;
    static const QRegularExpression kEvent(
        QStringLiteral("^(open|shown|entered|framed) (\\d+x\\d+)$"));
    for (const QString &event : std::as_const(events)) {
        const QRegularExpressionMatch match = kEvent.match(event);
        QVERIFY2(match.hasMatch(), qPrintable(event));
        const QString kind = match.captured(1);
        const QSize available = sizeOf(match.captured(2));
        if (kind == QLatin1String("open")) {
            scalesChosen << placement.opening(available);
            continue;
        }
        Step step;
        if (kind == QLatin1String("shown")) {
            isShown = true;
            ++mapCount;
            step = placement.shown(available);
        } else if (kind == QLatin1String("framed")) {
            frameKnown = true;
            step = placement.shown(available);
        } else {
            step = placement.entered(available);
        }
        if (step == Step::Remap)
            ++mapCount;
        stepsTaken << stepName(step);
        scalesChosen << placement.scale();
    }

    QCOMPARE(stepsTaken, steps);
    QCOMPARE(mapCount, maps);
    for (qsizetype i = 0; i < scales.size(); ++i) {
        QVERIFY2(qAbs(scalesChosen[i] - scales[i]) < 1e-9,
                 qPrintable(QStringLiteral("after %1: %2, expected %3")
                                .arg(events[i])
                                .arg(scalesChosen[i])
                                .arg(scales[i])));
    }
    QVERIFY2(frameAsked <= 1, "the window system is asked for the frame at most once");
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
