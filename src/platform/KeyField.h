#pragma once

#include <QLineEdit>

namespace wq::platform {

// A one-line edit box that only reports keys: every key press, auto-repeats included, comes out
// as keyDown() with its virtual-key code. Tab, Enter and Space are reported like any other key
// rather than moving the focus or being typed, and input methods are off so that a learner whose
// Chinese input method is active still has every key reported.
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
    void inputMethodEvent(QInputMethodEvent *event) override;
};

} // namespace wq::platform
