#include "KeyField.h"

#include "KeyCodes.h"

#include <QKeyEvent>

namespace wq::platform {

KeyField::KeyField(QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool KeyField::event(QEvent *event)
{
    // QWidget::event() would turn Tab into a focus move before keyPressEvent() sees it, and a
    // shortcut could take any key away; the key field wants them all.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void KeyField::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    Q_EMIT keyDown(virtualKeyCode(*event));
}

void KeyField::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text never reaches the field: only key codes matter here.
    event->accept();
}

} // namespace wq::platform
