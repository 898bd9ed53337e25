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
    if (event->type() == QEvent::KeyRelease) {
        keyReleaseEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QLineEdit::event(event);
}

namespace {

bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

void KeyField::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (isModifierKey(event->key())) {
        if (!event->isAutoRepeat() && !m_heldModifiers.contains(event->key()))
            m_heldModifiers.append(event->key());
        return;
    }
    // The held modifiers were used with this key, not pressed on their own.
    m_heldModifiers.clear();
    Q_EMIT keyDown(virtualKeyCode(*event));
}

void KeyField::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (event->isAutoRepeat() || !m_heldModifiers.removeOne(event->key()))
        return;
    Q_EMIT keyDown(virtualKeyCode(*event));
}

void KeyField::focusOutEvent(QFocusEvent *event)
{
    // A modifier still held when the focus leaves was never pressed on its own here.
    m_heldModifiers.clear();
    QLineEdit::focusOutEvent(event);
}

void KeyField::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text never reaches the field: only key codes matter here.
    event->accept();
}

} // namespace wq::platform
