/*
 * Lets code written against the abstract interfaces drive real widgets. Most adapters hold one raw
 * pointer, set at construction and used without a null check, so the wrapped object must exist
 * first and outlive every call. The clock keeps no state, while the random adapter owns its
 * generator and changes it with each draw.
 */
#pragma once
// The platform interfaces of Platform.h carried out by Qt widgets, timers, boxes, the system
// clock and QRandomGenerator. Each adapter only forwards to the object it wraps and does not
// own it.

#include "platform/ports/Platform.h"

#include <QRandomGenerator>

// Pointers need only these declarations, so a file including this header does not pull in the
// widget headers.
class QAbstractButton;
class QComboBox;
class QLabel;
class QTimer;
class QWidget;

namespace wq::platform {

class KeyField;
class PictureView;

class QtLabel final : public Label
{
public:
    explicit QtLabel(QLabel *label) : m_label(label) {}
    void setCaption(const QString &text) override;

private:
    QLabel *m_label;
};

class QtButton final : public Button
{
public:
    explicit QtButton(QAbstractButton *button) : m_button(button) {}
    void setEnabled(bool enabled) override;

private:
    QAbstractButton *m_button;
};

class QtEditBox final : public EditBox
{
public:
    explicit QtEditBox(KeyField *field) : m_field(field) {}
    void setText(const QString &text) override;
    void setFocus() override;
    void setTakesEveryKey(bool on) override;

private:
    KeyField *m_field;
};

class QtChoiceList final : public ChoiceList
{
public:
    explicit QtChoiceList(QComboBox *list) : m_list(list) {}
    int selectedIndex() const override;

private:
    QComboBox *m_list;
};

class QtPictureBox final : public PictureBox
{
public:
    explicit QtPictureBox(PictureView *view) : m_view(view) {}
    void setVisible(bool visible) override;
    void setPicture(const QImage &picture) override;
    QImage takePicture() override;
    void showPlaceholder(const QString &text) override;

private:
    PictureView *m_view;
};

class QtTimer final : public Timer
{
public:
    // The adapter sets neither the interval nor what happens on timeout; both belong to the QTimer
    // passed in.
    explicit QtTimer(QTimer *timer) : m_timer(timer) {}
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

private:
    QTimer *m_timer;
};

// Boxes are modal to the given window.
class QtDialogs final : public Dialogs
{
public:
    explicit QtDialogs(QWidget *window) : m_window(window) {}
    void message(const QString &text, MessageIcon icon, const QString &title) override;
    QString input(const QString &prompt, const QString &title) override;

private:
    // Serves as parent of each box, which is what makes the box modal to it and places it over it.
    QWidget *m_window;
};

class SystemClock final : public Clock
{
public:
    std::int64_t nanosecondsSinceMidnight() const override;
};

class QtRandom final : public Random
{
public:
    void reseed(std::uint64_t seed) override;
    double next() override;

private:
    // Default-constructed with a fixed seed, so until reseed() is called each run draws the same
    // sequence.
    QRandomGenerator m_generator;
};

} // namespace wq::platform
