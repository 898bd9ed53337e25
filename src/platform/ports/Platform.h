#pragma once
// The door to the window system and run-time. The drill (src/drill) sees the window's labels,
// buttons, list, key field, picture boxes and timers, the modal boxes, the clock and the random
// generator only through these small interfaces, so the same drill code runs against the real
// Qt widgets (QtPlatform.h) and against fakes in tests. Nothing here knows about the drill.

#include <QImage>
#include <QString>

#include <cstdint>

namespace wq::platform {

class Label
{
public:
    virtual ~Label() = default;
    virtual void setCaption(const QString &text) = 0;
};

class Button
{
public:
    virtual ~Button() = default;
    virtual void setEnabled(bool enabled) = 0;
};

class EditBox
{
public:
    virtual ~EditBox() = default;
    virtual void setText(const QString &text) = 0;
    virtual void setFocus() = 0;
    // While on, every key is the box's own, Tab, Shift+Tab and Menu included. While off (the
    // box starts so), Tab and Shift+Tab move the focus through the window as in any window.
    virtual void setTakesEveryKey(bool on) = 0;
};

class ChoiceList
{
public:
    virtual ~ChoiceList() = default;
    // -1 while nothing has been chosen.
    virtual int selectedIndex() const = 0;
};

class PictureBox
{
public:
    virtual ~PictureBox() = default;
    virtual void setVisible(bool visible) = 0;
    // Replaces the previous picture; the box stretches it to its own size.
    virtual void setPicture(const QImage &picture) = 0;
    // Gives up the picture shown, so that the next one can be decoded into its memory; the box
    // shows what it showed until it is given a picture or a placeholder. May be empty.
    virtual QImage takePicture() = 0;
    // Shown in place of a picture that could not be read: a plain frame with this text.
    virtual void showPlaceholder(const QString &text) = 0;
};

class Timer
{
public:
    virtual ~Timer() = default;
    // Switching on a timer that is already on restarts its interval.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

enum class MessageIcon
{
    None,
    Information,
    Warning
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Modal: returns once the box has been closed. An empty title means the program's own name.
    // Line breaks in the text are CR LF.
    virtual void message(const QString &text, MessageIcon icon = MessageIcon::None,
                         const QString &title = {}) = 0;
    // Modal text entry with OK and Cancel: the typed text, or empty text on Cancel.
    virtual QString input(const QString &prompt, const QString &title) = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;
    // Local time of day at the clock's full resolution.
    virtual std::int64_t nanosecondsSinceMidnight() const = 0;
};

class Random
{
public:
    virtual ~Random() = default;
    virtual void reseed(std::uint64_t seed) = 0;
    // A real r with 0 <= r < 1.
    virtual double next() = 0;
};

} // namespace wq::platform
