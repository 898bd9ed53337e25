#pragma once

#include <QLineEdit>

namespace wq::platform {

// A one-line edit box that only reports keys: every key press, auto-repeats included, comes out
// as keyDown() with its virtual-key code. Enter and Space are reported like any other key rather
// than being typed. Tab and Shift+Tab are reported too while the field takes every key;
// otherwise they move the focus along the window's tab order, so that a learner without a mouse
// can leave the field.
//
// It is no text entry to an input method: it tells Qt it takes no input method, so that a learner
// whose Chinese input method is switched on still has every key reported, with no preedit and no
// candidate window. It has no context menu either: Menu is a key like any other.
//
// Shift, Ctrl, Alt and the logo key are keys of their own only when pressed on their own: such a
// key is reported when it is released, and only if no other key was pressed while it was held.
// So Shift+G reports G alone, and Shift pressed and released reports Shift.
class KeyField : public QLineEdit
{
    Q_OBJECT
public:
    explicit KeyField(QWidget *parent = nullptr);

    void setTakesEveryKey(bool on) { m_takesEveryKey = on; }
    bool takesEveryKey() const { return m_takesEveryKey; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // QLineEdit's own two-argument query is what QInputMethod::queryFocusObject() calls by name;
    // this one hides it so that both give the same answer.
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

Q_SIGNALS:
    void keyDown(int keyCode);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QList<int> m_heldModifiers; // pressed on their own so far, not yet released
    bool m_takesEveryKey = false;
};

} // namespace wq::platform
