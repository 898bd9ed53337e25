#pragma once
// The drill: its state, the letter draw and the four handlers (a click of Command1, a key in
// Text1, the ticks of Timer1 and Timer2). It reaches the window only through the platform
// interfaces, so tests drive it with fakes and the window wires it to real widgets. It may call
// src/platform's interfaces and src/pictures; nothing here touches a widget.

#include "pictures/PictureFolder.h"
#include "platform/ports/Platform.h"

#include <cstdint>

namespace wq::drill {

inline constexpr int kEscapeKey = 27;
inline constexpr int kF12Key = 123;

// The controls and services the drill works with; the window owns them all.
struct DrillControls
{
    platform::Label &label1; // live status: correct
    platform::Label &label2; // live status: wrong
    platform::Label &label3; // live status: time left
    platform::Label &label4; // results: correct
    platform::Label &label5; // results: wrong
    platform::Label &label6; // results: speed
    platform::Label &label7; // results: time used
    platform::Button &command1;
    platform::EditBox &text1; // takes every key exactly while a period runs
    platform::ChoiceList &combo1;
    platform::PictureBox &image1; // correct picture
    platform::PictureBox &image2; // incorrect picture
    platform::PictureBox &image3; // the letter to type
    platform::Timer &timer1;      // countdown; on exactly while a period runs
    platform::Timer &timer2;      // hides the feedback picture
    platform::Dialogs &dialogs;
    platform::Clock &clock;
    platform::Random &random;
};

// Times are in tenths of a second. The counts are 64-bit: even a key flood for the longest
// period cannot come near their limit.
struct DrillState
{
    int TimeLeft = 0;
    int ChosenTime = 0;
    int TotalTime = 0;
    std::int64_t CorrectCount = 0;
    std::int64_t WrongCount = 0;
    int ExpectedKey = 0;
};

class Drill
{
public:
    Drill(const DrillControls &controls, pictures::PictureFolder folder);

    // Draws the next letter, records its key code and shows its picture in Image3.
    void ChangeText();

    void command1Click();
    void text1KeyDown(int keyCode);
    void timer1Timer();
    void timer2Timer();

    const DrillState &state() const { return m_state; }
    // The letter now on show, or 0 before the first draw.
    char shownLetter() const { return m_shownLetter; }

private:
    void showCounts();
    void finishPeriod();
    // Shows one feedback picture, hides the other and starts the second after which Timer2
    // hides it.
    void flash(platform::PictureBox &shown, platform::PictureBox &other);

    DrillControls m_controls;
    pictures::PictureFolder m_folder;
    DrillState m_state;
    char m_shownLetter = 0;
};

} // namespace wq::drill
