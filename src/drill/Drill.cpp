/*
 * Runs one timed typing period at a time. A start click turns the list choice into tenths of a
 * second, starts the countdown and draws a letter; keys are then judged against ExpectedKey, and
 * each countdown tick refreshes the live labels until TimeLeft runs out and the results appear.
 * Whether timer1 is enabled is the sole record that a period is running, so the key handler asks
 * the timer itself.
 */
#include "Drill.h"

#include "LetterTable.h"
#include "NumberText.h"
#include "PracticeTime.h"

#include <algorithm>
#include <cmath>

namespace wq::drill {
namespace {

using platform::MessageIcon;

const QString kInformationText =
    QStringLiteral("Program Last Modified at 2006/4/4 14:10 by Quorvel");
const QString kInformationTitle = QStringLiteral("Information");
const QString kCustomPrompt = QStringLiteral("請輸入時間單位 (秒)：");
const QString kCustomTitle = QStringLiteral("請輸入時間");
const QString kCrLf = QStringLiteral("\r\n");

QString tooLongText()
{
    // Dividing by 10.0 keeps the tenth: 32767 reads as 3276.7, where whole-number division would
    // give 3276.
    return QStringLiteral("練習時間最長為 %1 秒，請輸入較短的時間。")
        .arg(plainForm(kMaxTenths / 10.0));
}

QString seconds(int tenths)
{
    return plainForm(tenths / 10.0);
}

} // namespace

Drill::Drill(const DrillControls &controls, pictures::PictureFolder folder)
    : m_controls(controls), m_folder(std::move(folder))
{
}

void Drill::ChangeText()
{
    // Re-seeded from the clock before every draw, at the clock's full resolution.
    m_controls.random.reseed(std::uint64_t(m_controls.clock.nanosecondsSinceMidnight()));
    const double r = m_controls.random.next();
    // An r of 0.5 gives floor(12.0) + 1 = 13, the letter m. The clamp matters because
    // letterForDraw indexes its table unchecked.
    const int draw = std::clamp(int(std::floor(r * kLetterCount)) + 1, 1, kLetterCount);
    const Letter &letter = letterForDraw(draw);
    m_state.ExpectedKey = letter.keyCode;
    m_shownLetter = letter.name;

    const QString path = m_folder.letterPath(letter.name);
    // Decoded into the memory of the picture shown so far, which it replaces.
    const pictures::LoadedPicture picture =
        pictures::loadPicture(path, m_controls.image3.takePicture());
    // ExpectedKey is already set, so the period goes on without the picture; the file name in the
    // placeholder's path still tells the learner which letter to type.
    if (picture.ok())
        m_controls.image3.setPicture(picture.image);
    else
        m_controls.image3.showPlaceholder(
            QStringLiteral("無法讀取圖片\n%1\n（%2）").arg(path, picture.error));
}

void Drill::command1Click()
{
    const int choice = m_controls.combo1.selectedIndex();
    // The custom choice lies outside the table and gives the default here, which the typed entry
    // then replaces.
    int chosen = tenthsForChoice(choice);
    if (choice == kCustomChoice) {
        const std::optional<int> custom =
            customTenths(m_controls.dialogs.input(kCustomPrompt, kCustomTitle));
        if (!custom) {
            // Longer than a period can be: say so and stay idle with nothing changed.
            m_controls.dialogs.message(tooLongText(), MessageIcon::Warning, kCustomTitle);
            return;
        }
        chosen = *custom;
    }
    // A custom 0.04 seconds is 0.4 tenths, rounds to 0 and so starts the default minute. This also
    // keeps TotalTime at 1 or more, as speed() requires.
    m_state.ChosenTime = chosen < 1 ? kDefaultTenths : chosen;

    m_controls.timer1.setEnabled(true);
    m_controls.text1.setTakesEveryKey(true);
    // TimeLeft is counted down, while TotalTime keeps the full length for the speed and the
    // results.
    m_state.TimeLeft = m_state.ChosenTime;
    m_state.TotalTime = m_state.ChosenTime;
    m_state.CorrectCount = 0;
    m_state.WrongCount = 0;
    // Stays off until finishPeriod, so that a running period cannot be started over.
    m_controls.command1.setEnabled(false);
    ChangeText();
}

void Drill::text1KeyDown(int keyCode)
{
    // F12 opens the box at any time; during a period it is then judged too and, matching no
    // letter's code, counts as one wrong key.
    if (keyCode == kF12Key)
        m_controls.dialogs.message(kInformationText, MessageIcon::Information, kInformationTitle);
    // Checked after the box above has closed: a period may have ended while it was open.
    if (!m_controls.timer1.isEnabled())
        return;

    m_controls.text1.setText(QString());
    if (keyCode == m_state.ExpectedKey) {
        ++m_state.CorrectCount;
        flash(m_controls.image1, m_controls.image2);
        ChangeText();
    } else if (keyCode == kEscapeKey) {
        // Escape gives up the letter for two wrong counts; any other wrong key costs one and
        // leaves the same letter to be typed.
        m_state.WrongCount += 2;
        ChangeText();
    } else {
        ++m_state.WrongCount;
        flash(m_controls.image2, m_controls.image1);
    }
}

void Drill::flash(platform::PictureBox &shown, platform::PictureBox &other)
{
    // Only the last judged key's picture may show: a correct picture still up from the key
    // before would say "correct" after a wrong key.
    other.setVisible(false);
    shown.setVisible(true);
    m_controls.timer2.setEnabled(true);
}

void Drill::timer1Timer()
{
    m_controls.text1.setFocus();
    // Counted down before the labels are written, so that the last tick shows 0 seconds left.
    --m_state.TimeLeft;
    showCounts();
    if (m_state.TimeLeft > 0)
        return;
    finishPeriod();
}

void Drill::showCounts()
{
    m_controls.label1.setCaption(QStringLiteral("正確 : ") + signedForm(m_state.CorrectCount));
    m_controls.label2.setCaption(QStringLiteral("錯誤 : ") + signedForm(m_state.WrongCount));
    m_controls.label3.setCaption(QStringLiteral("時間尚餘 : ") + seconds(m_state.TimeLeft) +
                                 QStringLiteral(" 秒"));
}

void Drill::finishPeriod()
{
    // Stopped before the box opens, so that ticks cannot take TimeLeft below zero or end the
    // period twice while it is up.
    m_controls.timer1.setEnabled(false);
    m_controls.text1.setTakesEveryKey(false);
    // 25 correct keys in 600 tenths give 0.417.
    const QString speedText = plainForm(speed(m_state.CorrectCount, m_state.TotalTime));
    const QString correct = signedForm(m_state.CorrectCount);
    const QString wrong = signedForm(m_state.WrongCount);

    m_controls.dialogs.message(QStringLiteral("---------- TIME OVER ----------") + kCrLf + kCrLf +
                               QStringLiteral("正確 : ") + correct + kCrLf + kCrLf +
                               QStringLiteral("錯誤 : ") + wrong + kCrLf + kCrLf +
                               QStringLiteral("速度 : ") + speedText + QStringLiteral(" 字每秒"));

    m_controls.label4.setCaption(QStringLiteral("正確字數：") + correct);
    m_controls.label5.setCaption(QStringLiteral("錯誤字數：") + wrong);
    m_controls.label6.setCaption(QStringLiteral("平均速度：") + speedText +
                                 QStringLiteral(" 字每秒"));
    m_controls.label7.setCaption(QStringLiteral("使用時間：") + seconds(m_state.TotalTime) +
                                 QStringLiteral(" 秒"));
    // Comes last, so that no new period starts before these results are written.
    m_controls.command1.setEnabled(true);
}

void Drill::timer2Timer()
{
    // Hides both, since nothing records which one flash() showed; switching the timer off makes it
    // fire once per flash.
    m_controls.image1.setVisible(false);
    m_controls.image2.setVisible(false);
    m_controls.timer2.setEnabled(false);
}

} // namespace wq::drill
