// Qt's keys turned into the virtual-key codes the drill compares: one code a key, whatever Shift
// or Caps Lock says.

#include "platform/widgets/KeyCodes.h"

#include <QKeyEvent>
#include <QTest>

using namespace wq;

// Runs platform::virtualKeyCode() over a table of Qt keys and modifiers and compares the int it
// returns. virtualKeyCode_data() fills the table, and QTest then calls virtualKeyCode() once for
// each row, so covering another key takes only another row. The columns tie the two together:
// QFETCH finds a value by its column's name and type, and a row has to stream its values in column
// order. Events are built and passed straight to the function, with no window and no event loop,
// so a core application is enough.
class TestKeyCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void virtualKeyCode_data();
    void virtualKeyCode();
};

void TestKeyCodes::virtualKeyCode_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");

    // A letter key gives Qt::Key_A..Key_Z whether Shift or Caps Lock is on: one code each.
    const char *const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 26; ++i) {
        const char letter = letters[i];
        // Qt::Key_A is itself 65, so i = 6 gives key 71 and code 71, the same pair as the G row
        // below.
        QTest::addRow("%c", letter) << Qt::Key_A + i << Qt::KeyboardModifiers() << 65 + i;
        QTest::addRow("Shift+%c", letter)
            << Qt::Key_A + i << Qt::KeyboardModifiers(Qt::ShiftModifier) << 65 + i;
    }
    QTest::newRow("G is 71") << int(Qt::Key_G) << Qt::KeyboardModifiers() << 71;
    QTest::newRow("Y is 89") << int(Qt::Key_Y) << Qt::KeyboardModifiers() << 89;
    for (int i = 0; i < 10; ++i) {
        QTest::addRow("digit %d", i) << Qt::Key_0 + i << Qt::KeyboardModifiers() << 48 + i;
        // Qt gives keypad digits the same key as the top row, and the modifier alone tells them
        // apart: 7 is 55 above and 103 here.
        QTest::addRow("keypad %d", i)
            << Qt::Key_0 + i << Qt::KeyboardModifiers(Qt::KeypadModifier) << 96 + i;
    }
    // Qt names the shifted character, Key_Exclam (33), so the code has to be led back to the 1
    // key, 49.
    QTest::newRow("Shift+1 gives !")
        << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 49;
    QTest::newRow("Shift+0 gives )")
        << int(Qt::Key_ParenRight) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 48;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 27;
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << 112;
    QTest::newRow("F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers() << 123;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 16;
    QTest::newRow("Control") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier)
                             << 17;
    QTest::newRow("Alt") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << 18;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << 9;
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
    QTest::newRow("keypad left, Num Lock off")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 37;
    // Key_Asterisk comes from two keys: with KeypadModifier it is 106, with Shift it is the 8 key,
    // 56.
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << 106;
    QTest::newRow("Shift+8 gives *")
        << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 56;
    QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << Qt::KeyboardModifiers() << 20;
    // A key without a code gives 0.
    QTest::newRow("unknown key") << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << 0;
}

void TestKeyCodes::virtualKeyCode()
{
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);

    // This event has no text and no native key code, so the result must come from the Qt key and
    // modifiers.
    const QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
    QCOMPARE(platform::virtualKeyCode(event), code);
}

QTEST_GUILESS_MAIN(TestKeyCodes)
#include "tst_key_codes.moc"
