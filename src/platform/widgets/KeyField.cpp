#include "platform/widgets/KeyField.h"

#include "platform/widgets/KeyCodes.h"

#include <QKeyEvent>

namespace wq::platform {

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

// The keys with which QWidget moves the focus to the next or previous control.
bool movesFocus(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

} // namespace

KeyField::KeyField(QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Neither this field nor the window behind it opens a menu, whether asked by the Menu key
    // or by the mouse.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QVariant KeyField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant KeyField::inputMethodQuery(Qt::InputMethodQuery query, QVariant) const
{
    // Input methods ask the focused widget whether it takes them; QLineEdit would say yes
    // whatever WA_InputMethodEnabled says. With a no, the input method never sees the keys.
    // Nothing else about the field is theirs to know.
    if (query == Qt::ImEnabled)
        return false;
    return {};
}

bool KeyField::event(QEvent *event)
{
    // QWidget::event() would turn Tab into a focus move before keyPressEvent() sees it, and a
    // shortcut could take any key away; the key field wants them all, but lets Tab and
    // Shift+Tab move on when it is not taking every key.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!m_takesEveryKey && movesFocus(*key))
            return QLineEdit::event(event);
        keyPressEvent(key);
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        keyReleaseEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QLineEdit::event(event);
}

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
