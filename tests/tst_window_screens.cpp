// The window on a desktop of two screens side by side (offscreen platform, two-screens.json): a
// 1280 x 1024 screen and a 1024 x 600 one to its right. The window is drawn at the scale of the
// screen it opens on, the one under the mouse pointer, and keeps that scale when it is moved to
// the other screen.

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
    void scaleStaysWhenTheWindowMovesToTheOtherScreen();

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

void TestWindowScreens::scaleStaysWhenTheWindowMovesToTheOtherScreen()
{
    QCursor::setPos(1800, 300);
    const std::unique_ptr<Form1> form = makeForm();
    const qreal scale = form->scale();
    QVERIFY(scale < 1);
    form->move(1300, 20);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_COMPARE(form->screen()->name(), QStringLiteral("Small"));

    form->move(100, 100);
    QTRY_COMPARE(form->screen()->name(), QStringLiteral("Large"));
    QCOMPARE(form->scale(), scale);
    QCOMPARE(form->size(), QSize(768, 552));
    QCOMPARE(form->control(QStringLiteral("Image3"))->size(), QSize(327, 363));
}

QTEST_MAIN(TestWindowScreens)
#include "tst_window_screens.moc"
