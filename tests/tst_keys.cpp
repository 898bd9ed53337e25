// The platform side of keys and boxes: Qt keys turned into virtual-key codes, the key field that
// reports every key (Tab, Enter and Space included) without moving the focus while a period runs
// and lets Tab move the focus otherwise, that takes no input method and opens no menu, the
// message and input boxes, and the feedback timer's restart.

#include "ModalWatcher.h"

#include "platform/KeyCodes.h"
#include "platform/KeyField.h"
#include "platform/QtPlatform.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace wq;
using platform::KeyField;

namespace {

// A window with the key field between two other controls that could take the focus: a button
// before it and an ordinary edit box after it, in the tab order too.
struct KeyWindow
{
    // Owns the three controls below through Qt's parent-child tree, so the raw pointers stay good
    // as long as this struct lives and need no delete.
    QWidget window;
    QPushButton *previous;
    KeyField *field;
    QLineEdit *other;

    // Creation order matters: Qt builds the default tab order as children are added, giving
    // previous, field, other. The object names are what focusName() returns and what the
    // focusAfter column is compared with.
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

    // Focus counts only in the active window, so the window is shown, activated and waited for
    // before the field is focused. The result is a bool because QVERIFY would leave only this
    // helper; callers wrap the call in QVERIFY to stop the test itself. It also has to run before
    // windowHandle() is used, since the native window comes with show().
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
    // The target does not own the counter. Qt drops an event filter when the filter object is
    // destroyed, so a counter on the stack can go before its target.
    EventCounter(QObject *target, QEvent::Type type) : m_type(type)
    {
        target->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false lets the event travel on, so counting does not change what the target
        // does with it.
        count += event->type() == m_type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type m_type;
};

// Empties the spy as well as reading it, so each call returns only the keys reported since the
// last one. Without the clear, the second check in keyFieldReportsEveryKey() would see {9, 9} for
// Tab instead of {9}.
QList<int> takeReported(QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &signal : spy)
        list << signal.at(0).toInt();
    spy.clear();
    return list;
}

// Gives a name instead of a pointer because data rows are built before any KeyWindow exists. With
// no focused widget the result is an empty string, which matches none of the expected names.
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
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and its answer can be read on the next line.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(widget, &query);
    answers.queryEvent = query.value(Qt::ImEnabled);
    // queryFocusObject() asks whichever object has the focus, so for another widget the answer
    // would belong to the wrong object. In that case byName stays an invalid QVariant; callers
    // focus the widget first.
    if (QGuiApplication::focusObject() == widget)
        answers.byName = QGuiApplication::inputMethod()->queryFocusObject(Qt::ImEnabled, {});
    return answers;
}

// Four lines of text with a doubled CR LF between them, so splitting into lines gives seven: four
// with text and three blank. The CRs are there to show that the message box drops them.
const QString kSummary = QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  25\r\n\r\n"
                                        "錯誤 :  3\r\n\r\n速度 : 0.417 字每秒");

} // namespace

// QTest calls the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Tests that need a window build their own on the stack, so no
// focus, text or mode carries over from one row to the next.
class TestKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void virtualKeyCode_data();
    void virtualKeyCode();
    void keyFieldReportsEveryKey_data();
    void keyFieldReportsEveryKey();
    void keyFieldReportsAutoRepeats();
    void keyFieldOutsideAPeriod_data();
    void keyFieldOutsideAPeriod();
    void keyFieldTakesNoInputMethod_data();
    void keyFieldTakesNoInputMethod();
    void keyFieldOpensNoMenu_data();
    void keyFieldOpensNoMenu();
    void summaryMessageShowsSevenLines();
    void informationMessage();
    void inputBoxReturnsTextOrEmpty_data();
    void inputBoxReturnsTextOrEmpty();
    void timerRestartsWhenSwitchedOnAgain();
};

// Each row pairs a Qt key and its modifiers with the expected code. The values must follow the
// column order and types, which is why single Qt::Key values are cast to int; Key_A + i is an int
// already.
void TestKeys::virtualKeyCode_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");

    // A letter key gives Qt::Key_A..Key_Z whether Shift or Caps Lock is on: one code each.
    const char *const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 26; ++i) {
        const char letter = letters[i];
        // Key_A is 65, so the last letter, i = 25, gives 90 on both sides.
        QTest::addRow("%c", letter) << Qt::Key_A + i << Qt::KeyboardModifiers() << 65 + i;
        QTest::addRow("Shift+%c", letter)
            << Qt::Key_A + i << Qt::KeyboardModifiers(Qt::ShiftModifier) << 65 + i;
    }
    QTest::newRow("G is 71") << int(Qt::Key_G) << Qt::KeyboardModifiers() << 71;
    QTest::newRow("Y is 89") << int(Qt::Key_Y) << Qt::KeyboardModifiers() << 89;
    for (int i = 0; i < 10; ++i) {
        QTest::addRow("digit %d", i) << Qt::Key_0 + i << Qt::KeyboardModifiers() << 48 + i;
        // For i = 5 the Qt key is 53 in both rows; without the modifier the code is 53, with
        // KeypadModifier it is 101.
        QTest::addRow("keypad %d", i)
            << Qt::Key_0 + i << Qt::KeyboardModifiers(Qt::KeypadModifier) << 96 + i;
    }
    // With Shift, Qt reports the character's key, not the digit's. Key_Exclam is 33, and passing
    // that through would name another key, so the expected code is 49, the one for plain 1.
    QTest::newRow("Shift+1 gives !")
        << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 49;
    QTest::newRow("Shift+0 gives )")
        << int(Qt::Key_ParenRight) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 48;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 27;
    // The function keys run on from 112, so F12 is 112 + 11 = 123.
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << 112;
    QTest::newRow("F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers() << 123;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 16;
    QTest::newRow("Control") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier)
                             << 17;
    QTest::newRow("Alt") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << 18;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << 9;
    // Qt turns Shift+Tab into a key of its own, Key_Backtab, but it is the same physical key and
    // keeps code 9.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << 9;
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << 13;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 32;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << 8;
    QTest::newRow("left") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << 37;
    QTest::newRow("up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 38;
    QTest::newRow("right") << int(Qt::Key_Right) << Qt::KeyboardModifiers() << 39;
    QTest::newRow("down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 40;
    // KeypadModifier alone must not turn a key into a keypad digit: here the key is an arrow, so
    // the arrow's 37 stands.
    QTest::newRow("keypad left, Num Lock off")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 37;
    // The same Qt key as in the Shift+8 row below; only the modifier separates 106 from 56.
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << 106;
    QTest::newRow("Shift+8 gives *")
        << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 56;
    QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << Qt::KeyboardModifiers() << 20;
    // 0 is the answer for a key that has no code.
    QTest::newRow("unknown key") << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << 0;
}

void TestKeys::virtualKeyCode()
{
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);

    // Built without text or native key codes, so the mapping is tested on the Qt key and modifiers
    // alone.
    const QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
    QCOMPARE(platform::virtualKeyCode(event), code);
}

void TestKeys::keyFieldReportsEveryKey_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // One code per key pressed. A modifier held with another key is not a key of its own; pressed
    // and released alone it is, reported at its release.
    QTest::addColumn<QList<int>>("codes");

    // Default-constructed flags are empty, meaning no modifier is held.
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
    // QTest::keyClick() also presses and releases the modifier key around the main one, so the
    // field sees Ctrl go down and up too. The list must still be {65}, with no 17 in it.
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << QList<int>{65};
    // Ctrl+V pastes in an ordinary edit box; here it must come out as one key, 86, and leave the
    // field's text empty.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << QList<int>{86};
    QTest::newRow("Menu") << int(Qt::Key_Menu) << none << QList<int>{93};
}

// Clicks each key twice, once through the window and once directly at the field, and expects the
// same codes both ways. The first route includes Qt's choice of the focused widget, the second
// skips it.
void TestKeys::keyFieldReportsEveryKey()
{
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<int>, codes);

    KeyWindow w;
    w.field->setTakesEveryKey(true); // as while a period runs
    QVERIFY(w.showWithFocusOnField());
    // Created once the field has the focus, so nothing from showing the window is recorded.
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

// Holds H down: one real press and four repeats make five reports of 72. The release must add
// none, or the count would be 6. The field is left in its starting mode, so this holds outside a
// period.
void TestKeys::keyFieldReportsAutoRepeats()
{
    KeyWindow w;
    QVERIFY(w.showWithFocusOnField());
    QSignalSpy spy(w.field, &KeyField::keyDown);

    QTest::keyPress(w.field, Qt::Key_H);
    for (int i = 0; i < 4; ++i) {
        // The last argument marks the press as an auto-repeat.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), true);
        QApplication::sendEvent(w.field, &repeat);
    }
    QTest::keyRelease(w.field, Qt::Key_H);

    QCOMPARE(spy.size(), 5);
    for (const QList<QVariant> &signal : spy)
        QCOMPARE(signal.at(0).toInt(), 72);
}

void TestKeys::keyFieldOutsideAPeriod_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The object name of the control that should have the focus after the key, as set by
    // KeyWindow.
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
    // For a key that is reported, the focus stays on the field and the code is the same as during
    // a period.
    QTest::newRow("F12") << int(Qt::Key_F12) << none << "field" << QList<int>{123};
    QTest::newRow("g") << int(Qt::Key_G) << none << "field" << QList<int>{71};
    QTest::newRow("Space") << int(Qt::Key_Space) << none << "field" << QList<int>{32};
    QTest::newRow("Menu") << int(Qt::Key_Menu) << none << "field" << QList<int>{93};
}

// Tries each key in both modes on one field: first as it starts, where Tab may move the focus,
// then with setTakesEveryKey(true), where the focus has to stay.
void TestKeys::keyFieldOutsideAPeriod()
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
    // Also empties the spy, so the count at the end covers only the second click.
    QCOMPARE(takeReported(spy), codes);
    QVERIFY(w.field->text().isEmpty());
    QVERIFY(w.other->text().isEmpty());

    // Once a period runs, the same key is the field's own again.
    w.field->setFocus(Qt::OtherFocusReason);
    // The Tab rows left the focus on another control, and the second click goes to whichever
    // widget has it.
    QCOMPARE(QApplication::focusWidget(), w.field);
    w.field->setTakesEveryKey(true);
    QTest::keyClick(w.window.windowHandle(), Qt::Key(qtKey), modifiers);
    QCOMPARE(QApplication::focusWidget(), w.field);
    // Only the number is checked, because codes describes the first mode: for Tab it is empty, yet
    // one key is due now.
    QCOMPARE(takeReported(spy).size(), 1);
}

void TestKeys::keyFieldTakesNoInputMethod_data()
{
    QTest::addColumn<bool>("periodRuns");
    QTest::addColumn<bool>("focusAwayAndBack");

    QTest::newRow("outside a period") << false << false;
    QTest::newRow("during a period") << true << false;
    // Repeats the questions after the focus has left the field and returned, in case gaining the
    // focus switches the input method on again.
    QTest::newRow("focus away and back") << true << true;
}

// Asks the field in three ways whether it takes an input method, then sends it composed text. In
// the last row the neighbouring edit box is asked first and must say yes, which proves that a no
// from the field means something.
void TestKeys::keyFieldTakesNoInputMethod()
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
    // Has to hold before askImEnabled() and the queries below, since the by-name route asks the
    // focus object.
    QCOMPARE(QGuiApplication::focusObject(), w.field);

    const InputMethodAnswers field = askImEnabled(w.field);
    QCOMPARE(field.direct, QVariant(false));
    QCOMPARE(field.queryEvent, QVariant(false));
    QCOMPARE(field.byName, QVariant(false));
    QVERIFY(!w.field->testAttribute(Qt::WA_InputMethodEnabled));
    // Nothing that would place a candidate window or offer text around the cursor.
    for (const Qt::InputMethodQuery query :
         {Qt::ImCursorRectangle, Qt::ImSurroundingText, Qt::ImCursorPosition, Qt::ImHints}) {
        // The answer must be an invalid QVariant: even an empty string or a zero position would
        // count as an answer and fail.
        QVERIFY2(!w.field->inputMethodQuery(query).isValid(), qPrintable(QString::number(query)));
        QVERIFY2(!QGuiApplication::inputMethod()->queryFocusObject(query, {}).isValid(),
                 qPrintable(QString::number(query)));
    }

    // Composed text that reaches it anyway is dropped.
    QSignalSpy spy(w.field, &KeyField::keyDown);
    QInputMethodEvent composed;
    // A commit string is finished text, which an ordinary edit box would insert.
    composed.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(w.field, &composed);
    QVERIFY(w.field->text().isEmpty());
    // The text must not come out as a key report either.
    QCOMPARE(spy.size(), 0);
}

void TestKeys::keyFieldOpensNoMenu_data()
{
    // Held as an int and turned back into QContextMenuEvent::Reason when the event is built.
    QTest::addColumn<int>("reason");

    // The Menu key makes the window system ask the focused widget for its menu.
    QTest::newRow("Menu key") << int(QContextMenuEvent::Keyboard);
    QTest::newRow("right mouse button") << int(QContextMenuEvent::Mouse);
}

void TestKeys::keyFieldOpensNoMenu()
{
    QFETCH(int, reason);

    KeyWindow w;
    w.field->setTakesEveryKey(true);
    QVERIFY(w.showWithFocusOnField());
    const EventCounter windowAsked(&w.window, QEvent::ContextMenu);
    const QPoint centre = w.field->rect().center();
    // The event needs the same point twice, in the field's own coordinates and in screen
    // coordinates.
    QContextMenuEvent ask(QContextMenuEvent::Reason(reason), centre, w.field->mapToGlobal(centre));
    QApplication::sendEvent(w.field, &ask);

    // QLineEdit's own menu would now be open (it does not wait for a choice).
    QWidget *menu = QApplication::activePopupWidget();
    // Closed before the check, because a failing QVERIFY2 returns at once and would leave the
    // popup open. The pointer itself still tells whether there was one.
    if (menu)
        menu->close();
    QVERIFY2(!menu, menu ? menu->metaObject()->className() : "");
    QCOMPARE(windowAsked.count, 0); // not passed on to the window behind it either
    QCOMPARE(QApplication::focusWidget(), w.field);
}

// The box has to be answered while dialogs.message() is running, so the watcher is set up first;
// its callback records the box and clicks OK. The checks then work on that record. seen and parent
// are declared before the watcher because the callback holds them by reference and they must
// outlive it.
void TestKeys::summaryMessageShowsSevenLines()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::QtDialogs dialogs(&window);

    QList<test::SeenMessage> seen;
    QWidget *parent = nullptr;
    test::ModalWatcher watcher([&](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            // Read before OK is clicked, while the box is still open.
            seen << test::readMessage(*message);
            parent = message->parentWidget();
            test::clickOk(*message);
        }
    });
    // An empty title asks for the default, checked below against the application name.
    dialogs.message(kSummary, platform::MessageIcon::None, QString());

    // Exactly one box, which also makes seen.first() valid.
    QCOMPARE(seen.size(), 1);
    const test::SeenMessage &box = seen.first();
    QVERIFY2(!box.text.contains(QLatin1Char('\r')), qPrintable(box.text));
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    QCOMPARE(lines,
             (QStringList{QStringLiteral("---------- TIME OVER ----------"), QString(),
                          QStringLiteral("正確 :  25"), QString(), QStringLiteral("錯誤 :  3"),
                          QString(), QStringLiteral("速度 : 0.417 字每秒")}));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.okText, QStringLiteral("確定"));
    // No title of its own: the program's name.
    QVERIFY(!box.title.isEmpty());
    // The check for a non-empty title comes first because two empty strings would compare equal
    // here.
    QCOMPARE(box.title, QCoreApplication::applicationName());
    QCOMPARE(parent, &window);
}

// The counterpart of the summary test: a title and an icon are given, and both must reach the box
// unchanged, still with a single OK button.
void TestKeys::informationMessage()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::QtDialogs dialogs(&window);

    QList<test::SeenMessage> seen;
    test::ModalWatcher watcher([&](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            seen << test::readMessage(*message);
            test::clickOk(*message);
        }
    });
    dialogs.message(QStringLiteral("Program Last Modified at 2006/4/4 14:10 by Quorvel"),
                    platform::MessageIcon::Information, QStringLiteral("Information"));

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("Program Last Modified at 2006/4/4 14:10 by Quorvel"));
    QCOMPARE(seen[0].title, QStringLiteral("Information"));
    QCOMPARE(seen[0].icon, QMessageBox::Information);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen[0].okText, QStringLiteral("確定"));
}

// An empty result has two causes, OK with nothing typed and Cancel, so a caller cannot tell them
// apart by the text.
void TestKeys::inputBoxReturnsTextOrEmpty_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");

    // The text comes back exactly as typed, with no check that it is a number: 45s keeps its s.
    QTest::newRow("OK") << QStringLiteral("45s") << true << QStringLiteral("45s");
    QTest::newRow("OK with nothing typed") << QString() << true << QString();
    QTest::newRow("Cancel") << QStringLiteral("30") << false << QString();
}

// Answers the box from the watcher's callback while dialogs.input() is running, then compares what
// the callback saw and what the call returned. The captured variables are declared before the
// watcher so that they outlive it.
void TestKeys::inputBoxReturnsTextOrEmpty()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, result);

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::QtDialogs dialogs(&window);

    QString label, title, initialText;
    QStringList buttonTexts;
    int boxes = 0;
    // Stays invalid if the dialog has no line edit, so the comparison with true also requires that
    // one was found.
    QVariant takesInputMethod;
    test::ModalWatcher watcher([&](QWidget *box) {
        if (auto *input = qobject_cast<QInputDialog *>(box)) {
            ++boxes;
            // The seconds may be typed with an input method.
            if (auto *edit = input->findChild<QLineEdit *>())
                takesInputMethod = edit->inputMethodQuery(Qt::ImEnabled);
            label = input->labelText();
            title = input->windowTitle();
            // Has to be read before setTextValue(), or it would hold the typed text instead of
            // what the box opened with.
            initialText = input->textValue();
            buttonTexts = {input->okButtonText(), input->cancelButtonText()};
            // Done for Cancel too: that row types 30 and expects an empty result, which shows that
            // the text is thrown away.
            input->setTextValue(typed);
            if (ok)
                input->accept();
            else
                input->reject();
        }
    });
    const QString answer =
        dialogs.input(QStringLiteral("請輸入時間單位 (秒)："), QStringLiteral("請輸入時間"));

    QCOMPARE(boxes, 1);
    QCOMPARE(label, QStringLiteral("請輸入時間單位 (秒)："));
    QCOMPARE(title, QStringLiteral("請輸入時間"));
    QCOMPARE(initialText, QString());
    QCOMPARE(buttonTexts, (QStringList{QStringLiteral("確定"), QStringLiteral("取消")}));
    QCOMPARE(takesInputMethod, QVariant(true));
    QCOMPARE(answer, result);
}

// Shows the restart through the time left. After 1500 ms of a 60,000 ms interval about 58,500 ms
// remain; switching on again must lift that figure above the earlier reading. The interval is far
// longer than the test, so the timer does not run out in between.
void TestKeys::timerRestartsWhenSwitchedOnAgain()
{
    QTimer timer;
    timer.setInterval(60'000);
    platform::QtTimer adapter(&timer);
    adapter.setEnabled(true);
    QVERIFY(adapter.isEnabled());
    QTest::qWait(1500);
    const int before = timer.remainingTime();
    // Makes sure time has really passed, with 1000 ms to spare; otherwise the later comparison
    // would prove nothing.
    QVERIFY2(before <= 59'500, qPrintable(QString::number(before)));

    adapter.setEnabled(true); // on again while on: the interval starts over
    QVERIFY(adapter.isEnabled());
    // A call that did nothing on a running timer would leave this at or below the earlier reading.
    QVERIFY2(timer.remainingTime() > before, qPrintable(QString::number(timer.remainingTime())));

    adapter.setEnabled(false);
    QVERIFY(!adapter.isEnabled());
}

// Creates a QApplication, which the widgets, focus and dialogs in these tests need.
QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
