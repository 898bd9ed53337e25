/*
 * Carries calls from the platform interfaces to Qt objects, mostly one call for one. The dialogs,
 * the clock and the random generator do more: they adapt text and buttons for Qt's boxes, turn the
 * system time into a local time of day, and split a 64-bit seed. Dialog calls block in a nested
 * event loop, so timers and other events can still run before they return.
 */
#include "platform/adapters/QtPlatform.h"

#include "platform/widgets/KeyField.h"
#include "platform/widgets/PictureView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>

namespace wq::platform {

void QtLabel::setCaption(const QString &text)
{
    m_label->setText(text);
}

void QtButton::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void QtEditBox::setText(const QString &text)
{
    m_field->setText(text);
}

void QtEditBox::setFocus()
{
    m_field->setFocus(Qt::OtherFocusReason);
}

void QtEditBox::setTakesEveryKey(bool on)
{
    m_field->setTakesEveryKey(on);
}

int QtChoiceList::selectedIndex() const
{
    // QComboBox gives -1 when no entry is current, which is the value the interface promises.
    return m_list->currentIndex();
}

void QtPictureBox::setVisible(bool visible)
{
    m_view->setVisible(visible);
}

void QtPictureBox::setPicture(const QImage &picture)
{
    m_view->setPicture(picture);
}

QImage QtPictureBox::takePicture()
{
    return m_view->takePicture();
}

void QtPictureBox::showPlaceholder(const QString &text)
{
    m_view->showPlaceholder(text);
}

void QtTimer::setEnabled(bool enabled)
{
    // QTimer::start() on a running timer stops and restarts it, so a repeated enable begins a full
    // interval again.
    if (enabled)
        m_timer->start();
    else
        m_timer->stop();
}

bool QtTimer::isEnabled() const
{
    return m_timer->isActive();
}

void QtDialogs::message(const QString &text, MessageIcon icon, const QString &title)
{
    const QMessageBox::Icon boxIcon = icon == MessageIcon::Information ? QMessageBox::Information
                                      : icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                                       : QMessageBox::NoIcon;
    QMessageBox box(boxIcon, title.isEmpty() ? QCoreApplication::applicationName() : title,
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::Ok, m_window);
    // Without this Qt guesses the format, and text that looks like HTML would be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    // The window speaks Traditional Chinese; so do its boxes' buttons.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("確定"));
    box.exec();
}

QString QtDialogs::input(const QString &prompt, const QString &title)
{
    QInputDialog box(m_window);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(QString());
    box.setOkButtonText(QStringLiteral("確定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    // Accepting an empty field and cancelling both give empty text, so a caller cannot tell them
    // apart.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

std::int64_t SystemClock::nanosecondsSinceMidnight() const
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
    // Widened before multiplying: an offset of 28,800 s (UTC+8) is 28.8 trillion ns, far beyond 32
    // bits.
    const std::int64_t offset =
        std::int64_t(QDateTime::currentDateTime().offsetFromUtc()) * 1'000'000'000;
    constexpr std::int64_t day = std::int64_t(86'400) * 1'000'000'000;
    // At 20:00 UTC with UTC+8, 72,000 + 28,800 = 100,800 s, which leaves 14,400 s, or 04:00. The
    // remainder takes the dividend's sign, so a time before 1970 comes out negative and needs a
    // day added.
    const std::int64_t local = (sinceEpoch + offset) % day;
    return local < 0 ? local + day : local;
}

void QtRandom::reseed(std::uint64_t seed)
{
    // Both halves go in, low word first, so seeds that differ only in their upper 32 bits still
    // differ; equal seeds replay the same sequence.
    const quint32 words[2] = {quint32(seed), quint32(seed >> 32)};
    m_generator = QRandomGenerator(words, 2);
}

double QtRandom::next()
{
    return m_generator.generateDouble();
}

} // namespace wq::platform
