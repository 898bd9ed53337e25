// The drill's timers on Qt's: switched on again while on, the interval starts over.

#include "platform/adapters/QtPlatform.h"

#include <QTest>
#include <QTimer>

using namespace wq;

class TestQtTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timerRestartsWhenSwitchedOnAgain();
};

void TestQtTimer::timerRestartsWhenSwitchedOnAgain()
{
    QTimer timer;
    timer.setInterval(60'000);
    // As precise as the window's timers: a coarse one of a minute counts in whole seconds on
    // Windows, and its remaining time may come out shorter after the restart.
    timer.setTimerType(Qt::PreciseTimer);
    platform::QtTimer adapter(&timer);
    adapter.setEnabled(true);
    QVERIFY(adapter.isEnabled());
    // Half a second of the interval gone, as the timer itself tells.
    QTRY_VERIFY_WITH_TIMEOUT(timer.remainingTime() <= 59'500, 10'000);
    const int before = timer.remainingTime();

    adapter.setEnabled(true); // on again while on: the interval starts over
    QVERIFY(adapter.isEnabled());
    QVERIFY2(timer.remainingTime() > before, qPrintable(QString::number(timer.remainingTime())));

    adapter.setEnabled(false);
    QVERIFY(!adapter.isEnabled());
}

QTEST_GUILESS_MAIN(TestQtTimer)
#include "tst_qt_timer.moc"
