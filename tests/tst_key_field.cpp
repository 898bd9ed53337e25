// The key field: it reports every key (Tab, Enter and Space included) without moving the focus
// while a period runs, lets Tab move the focus otherwise, takes no input method and opens no menu.

#include "platform/widgets/KeyCodes.h"
#include "platform/widgets/KeyField.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace wq;
using platform::KeyField;

namespace {

// A window with the key field between two other controls that could take the focus: a button
// before it and an ordinary edit box after it, in the tab order too.
struct KeyWindow
{
    QWidget window;
    QPushButton *previous;
    KeyField *field;
    QLineEdit *other;

    KeyWindow()
    {
        auto *layout = new QHBoxLayout(&window);
        previous = new QPushButton(QStringLiteral("previous"), &window);
        previous->setObjectName(QStringLiteral("previous"));
        field = new KeyField(&window);
        field->setObjectName(QStringLiteral("field"));
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(previous);
        layout->addWidget(field);
        layout->addWidget(other);
    }

    bool showWithFocusOnField()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        field->setFocus(Qt::OtherFocusReason);
        return QApplication::focusWidget() == field;
    }
};

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *target, QEvent::Type type) : m_type(type)
    {
        target->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == m_type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type m_type;
};

QList<int> takeReported(QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &signal : spy)
        list << signal.at(0).toInt();
    spy.clear();
    return list;
}

QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// What the focused object answers when an input method asks whether it takes one, asked the
// three ways Qt and the input-method plugins ask.
struct InputMethodAnswers
{
    QVariant direct;     // the widget's inputMethodQuery()
    QVariant queryEvent; // a QInputMethodQueryEvent, as QInputMethod decides acceptance
    QVariant byName;     // QInputMethod::queryFocusObject(), which calls the method by name
};

InputMethodAnswers askImEnabled(QWidget *widget)
{
    InputMethodAnswers answers;
    answers.direct = widget->inputMethodQuery(Qt::ImEnabled);
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(widget, &query);
    answers.queryEvent = query.value(Qt::ImEnabled);
    if (QGuiApplication::focusObject() == widget)
        answers.byName = QGuiApplication::inputMethod()->queryFocusObject(Qt::ImEnabled, {});
    return answers;
}

} // namespace

class TestKeyField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyFieldReportsEveryKey_data();
    void keyFieldReportsEveryKey();
    void keyFieldReportsAutoRepeats();
    void keyFieldOutsideAPeriod_data();
    void keyFieldOutsideAPeriod();
    void keyFieldTakesNoInputMethod_data();
    void keyFieldTakesNoInputMethod();
    void keyFieldOpensNoMenu_data();
    void keyFieldOpensNoMenu();
};

void TestKeyField::keyFieldReportsEveryKey_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // One code per key pressed. A modifier held with another key is not a key of its own; pressed
    // and released alone it is, reported at its release.
    QTest::addColumn<QList<int>>("codes");

    const Qt::KeyboardModifiers none;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << QList<int>{9};
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << QList<int>{9};
    QTest::newRow("Return") << int(Qt::Key_Return) << none << QList<int>{13};
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << QList<int>{13};
    QTest::newRow("Space") << int(Qt::Key_Space) << none << QList<int>{32};
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << QList<int>{27};
    QTest::newRow("g") << int(Qt::Key_G) << none << QList<int>{71};
    QTest::newRow("Shift+G") << int(Qt::Key_G) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << QList<int>{71};
    QTest::newRow("F12") << int(Qt::Key_F12) << none << QList<int>{123};
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << none << QList<int>{16};
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << none << QList<int>{17};
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << none << QList<int>{18};
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << QList<int>{65};
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << QList<int>{86};
    QTest::newRow("Menu") << int(Qt::Key_Menu) << none << QList<int>{93};
}

void TestKeyField::keyFieldReportsEveryKey()
{
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<int>, codes);

    KeyWindow w;
    w.field->setTakesEveryKey(true); // as while a period runs
    QVERIFY(w.showWithFocusOnField());
    QSignalSpy spy(w.field, &KeyField::keyDown);

    // Through the window, as the window system delivers it: to the widget with the focus.
    QTest::keyClick(w.window.windowHandle(), Qt::Key(qtKey), modifiers);
    QCOMPARE(takeReported(spy), codes);
    // Straight at the field.
    QTest::keyClick(w.field, Qt::Key(qtKey), modifiers);
    QCOMPARE(takeReported(spy), codes);

    // Tab and Shift+Tab did not move the focus; nothing was typed anywhere.
    QCOMPARE(QApplication::focusWidget(), w.field);
    QVERIFY(w.field->text().isEmpty());
    QVERIFY(w.other->text().isEmpty());
}

void TestKeyField::keyFieldReportsAutoRepeats()
{
    KeyWindow w;
    QVERIFY(w.showWithFocusOnField());
    QSignalSpy spy(w.field, &KeyField::keyDown);

    QTest::keyPress(w.field, Qt::Key_H);
    for (int i = 0; i < 4; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), true);
        QApplication::sendEvent(w.field, &repeat);
    }
    QTest::keyRelease(w.field, Qt::Key_H);

    QCOMPARE(spy.size(), 5);
    for (const QList<QVariant> &signal : spy)
        QCOMPARE(signal.at(0).toInt(), 72);
}

void TestKeyField::keyFieldOutsideAPeriod_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QList<int>>("codes");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    // Tab and Shift+Tab walk the tab order as in any window, and are not reported.
    QTest::newRow("Tab moves on") << int(Qt::Key_Tab) << none << "other" << QList<int>{};
    QTest::newRow("Shift+Tab moves back")
        << int(Qt::Key_Backtab) << shift << "previous" << QList<int>{};
    // Every other key is still reported (F12 brings up the information box at any time).
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << "field" << QList<int>{9};
    QTest::newRow("F12") << int(Qt::Key_F12) << none << "field" << QList<int>{123};
    QTest::newRow("g") << int(Qt::Key_G) << none << "field" << QList<int>{71};
    QTest::newRow("Space") << int(Qt::Key_Space) << none << "field" << QList<int>{32};
    QTest::newRow("Menu") << int(Qt::Key_Menu) << none << "field" << QList<int>{93};
}

void TestKeyField::keyFieldOutsideAPeriod()
{
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focusAfter);
    QFETCH(QList<int>, codes);

    KeyWindow w;
    QVERIFY(!w.field->takesEveryKey()); // a field starts outside a period
    QVERIFY(w.showWithFocusOnField());
    QSignalSpy spy(w.field, &KeyField::keyDown);

    QTest::keyClick(w.window.windowHandle(), Qt::Key(qtKey), modifiers);

    QCOMPARE(focusName(), focusAfter);
    QCOMPARE(takeReported(spy), codes);
    QVERIFY(w.field->text().isEmpty());
    QVERIFY(w.other->text().isEmpty());

    // Once a period runs, the same key is the field's own again.
    w.field->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), w.field);
    w.field->setTakesEveryKey(true);
    QTest::keyClick(w.window.windowHandle(), Qt::Key(qtKey), modifiers);
    QCOMPARE(QApplication::focusWidget(), w.field);
    QCOMPARE(takeReported(spy).size(), 1);
}

void TestKeyField::keyFieldTakesNoInputMethod_data()
{
    QTest::addColumn<bool>("periodRuns");
    QTest::addColumn<bool>("focusAwayAndBack");

    QTest::newRow("outside a period") << false << false;
    QTest::newRow("during a period") << true << false;
    QTest::newRow("focus away and back") << true << true;
}

void TestKeyField::keyFieldTakesNoInputMethod()
{
    QFETCH(bool, periodRuns);
    QFETCH(bool, focusAwayAndBack);

    KeyWindow w;
    w.field->setTakesEveryKey(periodRuns);
    QVERIFY(w.showWithFocusOnField());
    if (focusAwayAndBack) {
        w.other->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QGuiApplication::focusObject(), w.other);
        // An ordinary edit box takes the input method, asked in each way: the questions below
        // can tell the two apart.
        const InputMethodAnswers other = askImEnabled(w.other);
        QCOMPARE(other.direct, QVariant(true));
        QCOMPARE(other.queryEvent, QVariant(true));
        QCOMPARE(other.byName, QVariant(true));
        w.field->setFocus(Qt::OtherFocusReason);
    }
    QCOMPARE(QGuiApplication::focusObject(), w.field);

    const InputMethodAnswers field = askImEnabled(w.field);
    QCOMPARE(field.direct, QVariant(false));
    QCOMPARE(field.queryEvent, QVariant(false));
    QCOMPARE(field.byName, QVariant(false));
    QVERIFY(!w.field->testAttribute(Qt::WA_InputMethodEnabled));
    // Nothing that would place a candidate window or offer text around the cursor.
    for (const Qt::InputMethodQuery query :
         {Qt::ImCursorRectangle, Qt::ImSurroundingText, Qt::ImCursorPosition, Qt::ImHints}) {
        QVERIFY2(!w.field->inputMethodQuery(query).isValid(), qPrintable(QString::number(query)));
        QVERIFY2(!QGuiApplication::inputMethod()->queryFocusObject(query, {}).isValid(),
                 qPrintable(QString::number(query)));
    }

    // Composed text that reaches it anyway is dropped.
    QSignalSpy spy(w.field, &KeyField::keyDown);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(w.field, &composed);
    QVERIFY(w.field->text().isEmpty());
    QCOMPARE(spy.size(), 0);
}

void TestKeyField::keyFieldOpensNoMenu_data()
{
    QTest::addColumn<int>("reason");

    // The Menu key makes the window system ask the focused widget for its menu.
    QTest::newRow("Menu key") << int(QContextMenuEvent::Keyboard);
    QTest::newRow("right mouse button") << int(QContextMenuEvent::Mouse);
}

void TestKeyField::keyFieldOpensNoMenu()
{
    QFETCH(int, reason);

    KeyWindow w;
    w.field->setTakesEveryKey(true);
    QVERIFY(w.showWithFocusOnField());
    const EventCounter windowAsked(&w.window, QEvent::ContextMenu);
    const QPoint centre = w.field->rect().center();
    QContextMenuEvent ask(QContextMenuEvent::Reason(reason), centre, w.field->mapToGlobal(centre));
    QApplication::sendEvent(w.field, &ask);

    // QLineEdit's own menu would now be open (it does not wait for a choice).
    QWidget *menu = QApplication::activePopupWidget();
    if (menu)
        menu->close();
    QVERIFY2(!menu, menu ? menu->metaObject()->className() : "");
    QCOMPARE(windowAsked.count, 0); // not passed on to the window behind it either
    QCOMPARE(QApplication::focusWidget(), w.field);
}

QTEST_MAIN(TestKeyField)
#include "tst_key_field.moc"
