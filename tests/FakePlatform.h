#pragma once
// Fakes of the platform interfaces: they record what the drill does to them, and the test moves
// time, picks list items and answers boxes. FakeWorld bundles one of each with a drill over them.

#include "drill/Drill.h"
#include "pictures/PictureFolder.h"
#include "platform/ports/Platform.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <utility>

namespace wq::test {

struct FakeLabel final : platform::Label
{
    QString text;
    void setCaption(const QString &caption) override { text = caption; }
};

struct FakeButton final : platform::Button
{
    bool enabled = true;
    void setEnabled(bool on) override { enabled = on; }
};

struct FakeEditBox final : platform::EditBox
{
    QString value = QStringLiteral("Text1");
    int focusCalls = 0;
    bool takesEveryKey = false;
    void setText(const QString &text) override { value = text; }
    void setFocus() override { ++focusCalls; }
    void setTakesEveryKey(bool on) override { takesEveryKey = on; }
};

struct FakeChoiceList final : platform::ChoiceList
{
    int index = -1;
    int selectedIndex() const override { return index; }
};

struct FakePictureBox final : platform::PictureBox
{
    bool visible = true;
    QImage picture;
    QString placeholder;
    int pictureCount = 0; // pictures given so far
    void setVisible(bool on) override { visible = on; }
    void setPicture(const QImage &image) override
    {
        picture = image;
        placeholder.clear();
        ++pictureCount;
    }
    QImage takePicture() override { return std::exchange(picture, QImage()); }
    void showPlaceholder(const QString &text) override
    {
        picture = QImage();
        placeholder = text;
    }
};

struct FakeTimer final : platform::Timer
{
    bool enabled = false;
    int starts = 0; // times switched on, including restarts
    void setEnabled(bool on) override
    {
        starts += on ? 1 : 0;
        enabled = on;
    }
    bool isEnabled() const override { return enabled; }
};

struct FakeDialogs final : platform::Dialogs
{
    struct Message
    {
        QString text;
        platform::MessageIcon icon;
        QString title;
    };
    QList<Message> messages;
    QStringList prompts;
    std::deque<QString> answers; // input box answers, in order; empty text when none is left
    // Runs while a message box is "open", after it was recorded: lets a test tick timers then.
    std::function<void(const Message &)> whileOpen;

    void message(const QString &text, platform::MessageIcon icon, const QString &title) override
    {
        messages.append({text, icon, title});
        if (whileOpen)
            whileOpen(messages.last());
    }
    QString input(const QString &prompt, const QString &title) override
    {
        prompts << prompt + QLatin1Char('|') + title;
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Moves on by `step` nanoseconds every time it is read.
struct FakeClock final : platform::Clock
{
    mutable std::int64_t now = 0;
    std::int64_t step = 0;
    std::int64_t nanosecondsSinceMidnight() const override
    {
        const std::int64_t value = now;
        now += step;
        return value;
    }
};

// Returns the given values in turn (cycling), ignoring seeds; records the seeds.
struct ScriptedRandom final : platform::Random
{
    QList<double> values{0.0};
    qsizetype nextIndex = 0;
    QList<std::uint64_t> seeds;
    void reseed(std::uint64_t seed) override { seeds << seed; }
    double next() override { return values[nextIndex++ % values.size()]; }
};

// r for a wanted letter (a..w, y): the middle of its 1/24 slice.
inline double randomFor(char letter)
{
    const int row = letter < 'x' ? letter - 'a' : 23;
    return (row + 0.5) / 24.0;
}

struct FakeWorld
{
    FakeLabel label1, label2, label3, label4, label5, label6, label7;
    FakeButton command1;
    FakeEditBox text1;
    FakeChoiceList combo1;
    FakePictureBox image1, image2, image3;
    FakeTimer timer1, timer2;
    FakeDialogs dialogs;
    FakeClock clock;
    ScriptedRandom random;

    // The seven labels in the window's order, Label1 to Label7.
    QList<FakeLabel *> labels()
    {
        return {&label1, &label2, &label3, &label4, &label5, &label6, &label7};
    }

    drill::DrillControls controls(platform::Random &randomSource)
    {
        return {.label1 = label1,
                .label2 = label2,
                .label3 = label3,
                .label4 = label4,
                .label5 = label5,
                .label6 = label6,
                .label7 = label7,
                .command1 = command1,
                .text1 = text1,
                .combo1 = combo1,
                .image1 = image1,
                .image2 = image2,
                .image3 = image3,
                .timer1 = timer1,
                .timer2 = timer2,
                .dialogs = dialogs,
                .clock = clock,
                .random = randomSource};
    }
    drill::DrillControls controls() { return controls(random); }
};

// A drill over a FakeWorld, as the window's load() leaves it: the feedback pictures hidden. The
// letter pictures come from <programFolder>/pic. With no random source given, the world's
// ScriptedRandom is used.
struct DrillRig
{
    FakeWorld world;
    drill::Drill drill;

    explicit DrillRig(const QString &programFolder, platform::Random *randomSource = nullptr)
        : drill(randomSource ? world.controls(*randomSource) : world.controls(),
                pictures::PictureFolder(programFolder))
    {
        world.image1.visible = false;
        world.image2.visible = false;
    }
    DrillRig(const DrillRig &) = delete;
    DrillRig &operator=(const DrillRig &) = delete;

    const drill::DrillState &state() const { return drill.state(); }

    // Ticks Timer1 while it is on (at most `limit` ticks); returns the ticks given.
    int tickToEnd(int limit = 1'000'000)
    {
        int ticks = 0;
        while (world.timer1.enabled && ticks < limit) {
            drill.timer1Timer();
            ++ticks;
        }
        return ticks;
    }
};

} // namespace wq::test
