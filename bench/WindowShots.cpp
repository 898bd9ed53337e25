// window-shots DIR: draws the drill's real window (Form1 with the build's picture deck and fonts,
// fake message boxes, a fixed clock and fixed letters) in a few states and saves each as a PNG in
// DIR, once at the designed size and once on a small screen:
//   idle, period (a period just started, 12.3 s gone), wrong (after a wrong key), correct (after
//   a correct one), results (the period over).
// Two builds give the same files byte for byte when they draw the same pixels, so a change that
// should not change what a learner sees can be checked with `cmp` or ImageMagick's `compare`.

#include "FakePlatform.h"
#include "app/Fonts.h"
#include "app/Form1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

using namespace wq;

constexpr std::int64_t kSecond = 1'000'000'000;

bool save(QWidget &window, const QString &path)
{
    QApplication::processEvents();
    if (!window.grab().toImage().save(path)) {
        std::fprintf(stderr, "window-shots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool shoot(const QString &folder, const QString &prefix, const QSize &screen)
{
    test::FakeDialogs dialogs;
    test::FakeClock clock;
    clock.now = 9 * 3600 * kSecond;
    test::ScriptedRandom random;
    random.values = {test::randomFor('g'), test::randomFor('k'), test::randomFor('w')};
    app::Form1 form({QStringLiteral(WQ_BUILD_DIR), &dialogs, &clock, &random, [] {}}, screen);
    form.load();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    QTest::qWait(50); // start-up work after the first paint
    const auto file = [&](const char *state) {
        return folder + QLatin1Char('/') + prefix + QLatin1String(state) + QLatin1String(".png");
    };
    if (!save(form, file("idle")))
        return false;

    qobject_cast<QComboBox *>(form.control(QStringLiteral("Combo1")))->setCurrentIndex(0);
    QTest::mouseClick(qobject_cast<QPushButton *>(form.control(QStringLiteral("Command1"))),
                      Qt::LeftButton);
    // The timers keep running, so the drill sees a period under way, but their ticks are the
    // tool's own: what is drawn does not depend on how fast the machine is.
    form.timer(QStringLiteral("Timer1"))->blockSignals(true);
    form.timer(QStringLiteral("Timer2"))->blockSignals(true);
    clock.now += 12'300'000'000;
    form.drill().timer1Timer();
    if (!save(form, file("period")))
        return false;
    QWidget *keys = form.control(QStringLiteral("Text1"));
    QTest::keyClick(keys, 'h');
    if (!save(form, file("wrong")))
        return false;
    QTest::keyClick(keys, 'g');
    if (!save(form, file("correct")))
        return false;
    clock.now += 60 * kSecond;
    form.drill().timer1Timer();
    form.drill().timer2Timer();
    return save(form, file("results"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-shots DIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "window-shots: cannot make %s\n", argv[1]);
        return 1;
    }
    app::installFontSubstitutes(QStringLiteral(WQ_BUILD_DIR));
    return shoot(folder, QString(), QSize(1280, 1024)) &&
                   shoot(folder, QStringLiteral("small-"), QSize(1024, 600))
               ? 0
               : 1;
}
