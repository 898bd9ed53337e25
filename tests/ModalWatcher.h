#pragma once
// Deals with the modal boxes a widget test opens: every few milliseconds it hands the box on top
// (QApplication::activeModalWidget) to the test's handler, which reads it and closes it, or leaves
// it open for now. It runs inside the box's own event loop, so the test's call that opened the box
// returns once the handler has closed it.

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace wq::test {

class ModalWatcher : public QObject
{
public:
    using Handler = std::function<void(QWidget *box)>;

    explicit ModalWatcher(Handler handler) : m_handler(std::move(handler))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *box = QApplication::activeModalWidget(); box && box->isVisible())
                m_handler(box);
        });
        m_timer.start();
    }

private:
    Handler m_handler;
    QTimer m_timer;
};

// What a message box showed.
struct SeenMessage
{
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString okText; // the OK button's caption
};

inline SeenMessage readMessage(const QMessageBox &box)
{
    const QAbstractButton *ok = box.button(QMessageBox::Ok);
    return {box.text(), box.windowTitle(), box.icon(), box.standardButtons(),
            ok ? ok->text() : QString()};
}

// Closes a message box the way the user does: a click on its OK button.
inline void clickOk(QMessageBox &box)
{
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->click();
    else
        box.reject();
}

} // namespace wq::test
