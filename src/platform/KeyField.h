#pragma once

#include <QLineEdit>

namespace wq::platform {

// A one-line edit box that only reports keys: every key press, auto-repeats included, comes out
// as keyDown() with its virtual-key code. Tab, Enter and Space are reported like any other key
// rather than moving the focus or being typed, and input methods are off so that a learner whose
// Chinese input method is active still has every key reported.
//
// Shift, Ctrl, Alt and the logo key are keys of their own only when pressed on their own: such a
// key is reported when it is released, and only if no other key was pressed while it was held.
// So Shift+G reports G alone, and Shift pressed and released reports Shift.
class KeyField : public QLineEdit
{
    Q_OBJECT
public:
    explicit KeyField(QWidget *parent = nullptr);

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
};

} // namespace wq::platform
