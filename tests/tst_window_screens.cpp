// The window on a desktop of two screens side by side (offscreen platform, two-screens.json): a
// 1280 x 1024 screen and a 1024 x 600 one to its right. The window is sized for the screen it
// opens on, the one under the mouse pointer, and takes the scale of the other screen when it
// turns out to be there or is moved there: its controls placed and its text laid out anew, to the
// pixel what a window opened on that screen shows.

#include "FakePlatform.h"

#include "app/Fonts.h"
#include "app/Form1.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

using wq::app::Form1;

class TestWindowScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scaleIsThatOfTheScreenUnderThePointer_data();
    void scaleIsThatOfTheScreenUnderThePointer();
    void scaleFollowsTheWindowToTheOtherScreen_data();
    void scaleFollowsTheWindowToTheOtherScreen();

private:
    std::unique_ptr<Form1> makeForm();

    wq::test::FakeDialogs m_dialogs;
    wq::test::FakeClock m_clock;
    wq::test::ScriptedRandom m_random;
};

void TestWindowScreens::initTestCase()
{
    wq::app::installFontSubstitutes(QStringLiteral(WQ_BUILD_DIR));
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[1]->availableGeometry(), QRect(1280, 0, 1024, 600));
}

std::unique_ptr<Form1> TestWindowScreens::makeForm()
{
    auto form = std::make_unique<Form1>(
        Form1::Services{QStringLiteral(WQ_BUILD_DIR), &m_dialogs, &m_clock, &m_random, [] {}});
    form->load();
    return form;
}

void TestWindowScreens::scaleIsThatOfTheScreenUnderThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("client");
    QTest::newRow("pointer on the large screen")
        << QPoint(640, 512) << QStringLiteral("Large") << QSize(1018, 732);
    QTest::newRow("pointer on the small screen")
        << QPoint(1800, 300) << QStringLiteral("Small") << QSize(768, 552);
}

void TestWindowScreens::scaleIsThatOfTheScreenUnderThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(QString, screen);
    QFETCH(QSize, client);

    QCursor::setPos(pointer);
    QCOMPARE(QCursor::pos(), pointer);
    const std::unique_ptr<Form1> form = makeForm();
    QCOMPARE(form->screen()->name(), screen);
    QCOMPARE(form->size(), client);
}

void TestWindowScreens::scaleFollowsTheWindowToTheOtherScreen_data()
{
    QTest::addColumn<QPoint>("pointer"); // where the window is sized for at first
    QTest::addColumn<QPoint>("movedTo");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("picture"); // Image3

    // The offscreen platform frames its windows with 2 pixels all round: once shown, the window
    // is sized for its real frame.
    // clang-format off
    QTest::newRow("sized for the small screen, moved to the large one")
        << QPoint(1800, 300) << QPoint(100, 100) << QStringLiteral("Large") << QSize(1018, 732)
        << QSize(433, 481);
    QTest::newRow("sized for the large screen, moved to the small one")
        << QPoint(640, 512) << QPoint(1300, 20) << QStringLiteral("Small") << QSize(829, 596)
        << QSize(353, 391);
    // The window system put it on the other screen than the pointer's.
    QTest::newRow("sized for the large screen, shown on the small one")
        << QPoint(640, 512) << QPoint() << QStringLiteral("Small") << QSize(829, 596)
        << QSize(353, 391);
    // clang-format on
}

void TestWindowScreens::scaleFollowsTheWindowToTheOtherScreen()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, movedTo);
    QFETCH(QString, screen);
    QFETCH(QSize, client);
    QFETCH(QSize, picture);

    QCursor::setPos(pointer);
    const std::unique_ptr<Form1> form = makeForm();
    QVERIFY(form->size() != client);
    if (movedTo.isNull()) {
        form->move(screen == QLatin1String("Small") ? QPoint(1300, 20) : QPoint(100, 100));
        form->show();
    } else {
        form->move(pointer - QPoint(100, 100));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY(form->screen()->name() != screen);
        form->move(movedTo);
    }
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_COMPARE(form->screen()->name(), screen);
    QTRY_COMPARE(form->size(), client);
    QCOMPARE(form->control(QStringLiteral("Image3"))->size(), picture);
    const QSize room = form->screen()->availableGeometry().size();
    const QSize framed = form->frameGeometry().size();
    QVERIFY(framed.width() <= room.width() && framed.height() <= room.height());

    // The same pixels as a window opened on that screen: every control placed, every caption laid
    // out and the background drawn at that screen's scale, not a stretched picture of the first.
    QCursor::setPos(form->pos() + QPoint(50, 50));
    const std::unique_ptr<Form1> opened = makeForm();
    opened->move(form->pos());
    opened->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.get()));
    QTRY_COMPARE(opened->size(), client);
    QCOMPARE(opened->scale(), form->scale());
    const QImage moved = form->grab().toImage();
    const QImage fresh = opened->grab().toImage();
    QCOMPARE(moved.size(), fresh.size());
    QVERIFY(moved == fresh);
}

QTEST_MAIN(TestWindowScreens)
#include "tst_window_screens.moc"
