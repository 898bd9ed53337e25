// The drill's handlers driven through fakes: judging keys with the feedback pictures, the countdown
// with the status labels, the summary and the results, and the letter draw.

#include "FakePlatform.h"

#include "platform/adapters/QtPlatform.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>

using namespace wq;
using platform::MessageIcon;
using test::DrillRig;
using test::randomFor;

namespace {

// Key codes, as the key field reports them.
constexpr int kA = 65, kG = 71, kH = 72, kK = 75, kM = 77, kX = 88, kY = 89, kZ = 90;
constexpr int kEsc = 27, kF12 = 123, kShift = 16;

const QString kInformationText =
    QStringLiteral("Program Last Modified at 2006/4/4 14:10 by Quorvel");
const QString kInformationTitle = QStringLiteral("Information");

// The drill's draws give these letters in turn, over and over.
void script(DrillRig &rig, const QByteArray &letters)
{
    // Replaces the values and rewinds the index, so the next draw takes the first letter. The
    // start of a period draws once: with "gk" it shows g, a correct key then brings k, and the one
    // after that g again.
    rig.world.random.values.clear();
    for (const char letter : letters)
        rig.world.random.values << randomFor(letter);
    rig.world.random.nextIndex = 0;
}

// Starts a period of a custom number of seconds, as typed into the input box.
void startSeconds(DrillRig &rig, const QString &seconds)
{
    // Row 6 makes the drill ask for a time in the input box. The answer is queued before the click
    // because command1Click() takes it during the call. Seconds become tenths, one for each tick
    // of Timer1: "0.5" gives 5 ticks.
    rig.world.combo1.index = 6;
    rig.world.dialogs.answers.push_back(seconds);
    rig.drill.command1Click();
}

// Row 0 is the fixed minute of 600 ticks. It asks for nothing, so no answer is queued.
void startMinute(DrillRig &rig)
{
    rig.world.combo1.index = 0;
    rig.drill.command1Click();
}

// The folder whose pic subfolder holds the letter pictures, set at compile time.
QString buildDir()
{
    return QStringLiteral(WQ_BUILD_DIR);
}

// A small one-colour letter picture.
bool writePicture(const QString &path, Qt::GlobalColor colour)
{
    // The format has no alpha channel and BMP is stored without loss here, so a test can compare a
    // pixel read back with the exact fill colour.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "BMP");
}

} // namespace

// Each test builds its own DrillRig, a drill wired to fake controls, dialogs and clock, and calls
// the handlers directly: text1KeyDown() for a key, timer1Timer() for a tenth of a second,
// timer2Timer() for the end of a flash. No real time passes, so a tick comes only when a test
// gives one. Where the letters matter, script() runs before the start, because starting a period
// already draws the first one. The checks then read the drill's state and what the fakes recorded;
// tickToEnd() gives the ticks that are left and returns their number.
class TestDrill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Judging
    void expectedLetterCountsCorrect_data();
    void expectedLetterCountsCorrect();
    void otherKeyCountsOneWrong_data();
    void otherKeyCountsOneWrong();
    void escapeCountsTwoWithoutFlash();
    void escapeLeavesARunningFlashAlone();
    void f12ShowsTheInformation_data();
    void f12ShowsTheInformation();
    void keysAfterPeriodChangeNothing();
    void feedbackShowsTheLastJudgedKey_data();
    void feedbackShowsTheLastJudgedKey();
    void text1TakesEveryKeyWhileAPeriodRuns();
    void timer2HidesAfterPeriodEnd();
    void keyFloodDoesNotWrap();

    // Countdown and results
    void minutePeriodHasSixHundredTicks();
    void statusLabelsChangeOnlyOnTicks();
    void periodEndShowsSummaryAndResults_data();
    void periodEndShowsSummaryAndResults();
    void summaryOpenKeepsOldResults();
    void secondStartResetsCountsKeepsResults();
    void periodEndsWhileInformationOpen();

    // Letter draw
    void drawSelectsRow_data();
    void drawSelectsRow();
    void drawsAreUniform_data();
    void drawsAreUniform();
    void frozenClockRepeatsTheDraw();
    void changeTextLeavesTheRestAlone();
    void repeatedLetterReloadsPicture();
    void unreadableLetterPicture_data();
    void unreadableLetterPicture();
};

// ---------------------------------------------------------------------------------------------
// Judging

void TestDrill::expectedLetterCountsCorrect_data()
{
    QTest::addColumn<QByteArray>("letters");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("nextKey");

    // Upper and lower case give the same key code, so one code stands for both.
    QTest::newRow("g then k") << QByteArray("gk") << kG << kK;
    QTest::newRow("a then y") << QByteArray("ay") << kA << kY;
    QTest::newRow("y then m") << QByteArray("ym") << kY << kM;
    // A repeated letter still has to count as a new draw, although the expected key stays the
    // same.
    QTest::newRow("g then g") << QByteArray("gg") << kG << kG;
}

void TestDrill::expectedLetterCountsCorrect()
{
    QFETCH(QByteArray, letters);
    QFETCH(int, key);
    QFETCH(int, nextKey);

    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, letters);
    startMinute(rig);
    QCOMPARE(rig.state().ExpectedKey, key);
    QCOMPARE(rig.drill.shownLetter(), letters[0]);
    // The fake field receives no characters from text1KeyDown(), so the typed letter is put in by
    // hand. Otherwise the check that the handler empties the field would pass without proving
    // anything.
    w.text1.value = QStringLiteral("g");

    rig.drill.text1KeyDown(key);

    QCOMPARE(rig.state().CorrectCount, 1);
    QCOMPARE(rig.state().WrongCount, 0);
    QVERIFY(w.image1.visible);
    QVERIFY(!w.image2.visible);
    QVERIFY(w.timer2.enabled);
    QCOMPARE(w.timer2.starts, 1);
    QCOMPARE(rig.state().ExpectedKey, nextKey);
    QCOMPARE(rig.drill.shownLetter(), letters[1]);
    // One picture from the draw at the start, one from the draw that the correct key sets off.
    QCOMPARE(w.image3.pictureCount, 2);
    QCOMPARE(w.text1.value, QString());
    QVERIFY(w.dialogs.messages.isEmpty());
}

void TestDrill::otherKeyCountsOneWrong_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("another letter, h") << kH;
    // Modifiers arrive as keys of their own, so pressing Shift before a letter costs a point by
    // itself.
    QTest::newRow("Shift alone") << kShift;
    QTest::newRow("Ctrl alone") << 17;
    QTest::newRow("Alt alone") << 18;
    QTest::newRow("digit 1") << 49;
    QTest::newRow("left arrow") << 37;
    QTest::newRow("Tab") << 9;
    QTest::newRow("Enter") << 13;
    QTest::newRow("Space") << 32;
    QTest::newRow("keypad 5") << 101;
    QTest::newRow("X, never drawn") << kX;
    QTest::newRow("Z, never drawn") << kZ;
    // Code 0 must be judged like any other wrong key, not be taken for "no key".
    QTest::newRow("key without a code") << 0;
}

void TestDrill::otherKeyCountsOneWrong()
{
    QFETCH(int, key);

    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    startMinute(rig);
    // Keeps the image as well as the count, so a different picture would be noticed by its pixels.
    const QImage shown = w.image3.picture;
    w.text1.value = QStringLiteral("h");

    rig.drill.text1KeyDown(key);

    QCOMPARE(rig.state().CorrectCount, 0);
    QCOMPARE(rig.state().WrongCount, 1);
    QVERIFY(w.image2.visible);
    QVERIFY(!w.image1.visible);
    QVERIFY(w.timer2.enabled);
    // The letter stays: no new draw, the same picture.
    QCOMPARE(rig.state().ExpectedKey, kG);
    QCOMPARE(rig.drill.shownLetter(), 'g');
    QCOMPARE(w.image3.pictureCount, 1);
    QCOMPARE(w.image3.picture, shown);
    // Only the draw at the start has taken a number; a wrong key must not use up the next one.
    QCOMPARE(w.random.nextIndex, 1);
    QCOMPARE(w.text1.value, QString());

    // The same key again counts again.
    rig.drill.text1KeyDown(key);
    QCOMPARE(rig.state().WrongCount, 2);
    // Timer2 is started anew although it is already running, so the picture stays for a full
    // second after the latest wrong key.
    QCOMPARE(w.timer2.starts, 2);
}

// Esc works as a skip: it costs two points and moves on to the next letter, while another wrong
// key costs one and keeps the letter. It shows no picture, and so has no reason to start Timer2.
void TestDrill::escapeCountsTwoWithoutFlash()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    startMinute(rig);
    w.text1.value = QStringLiteral("\x1b");

    rig.drill.text1KeyDown(kEsc);

    QCOMPARE(rig.state().WrongCount, 2);
    QCOMPARE(rig.state().CorrectCount, 0);
    QCOMPARE(rig.state().ExpectedKey, kK);
    QCOMPARE(rig.drill.shownLetter(), 'k');
    QCOMPARE(w.image3.pictureCount, 2);
    QVERIFY(!w.image1.visible);
    QVERIFY(!w.image2.visible);
    QVERIFY(!w.timer2.enabled);
    QCOMPARE(w.timer2.starts, 0);
    QCOMPARE(w.text1.value, QString());
}

void TestDrill::escapeLeavesARunningFlashAlone()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gkm");
    startMinute(rig);
    rig.drill.text1KeyDown(kH); // wrong: incorrect picture, Timer2 on
    QCOMPARE(w.timer2.starts, 1);

    rig.drill.text1KeyDown(kEsc);

    // One point for h and two for Esc.
    QCOMPARE(rig.state().WrongCount, 3);
    QCOMPARE(rig.state().ExpectedKey, kK);
    // The picture still belongs to h. Esc neither hides it nor gives it more time, so the second
    // that began with h simply runs out.
    QVERIFY(w.image2.visible);
    QVERIFY(!w.image1.visible);
    QVERIFY(w.timer2.enabled);
    QCOMPARE(w.timer2.starts, 1); // not restarted
}

// The state of the drill when F12 arrives. AfterPeriod first runs a short period to its end, so
// the summary is already among the messages and some counts are no longer zero.
enum class When
{
    Idle,
    AfterPeriod,
    DuringPeriod
};

void TestDrill::f12ShowsTheInformation_data()
{
    QTest::addColumn<When>("when");
    QTest::addColumn<bool>("countsWrong"); // one wrong point, its flash, and Text1 emptied

    QTest::newRow("idle") << When::Idle << false;
    QTest::newRow("after a period") << When::AfterPeriod << false;
    QTest::newRow("during a period: one wrong, after the box") << When::DuringPeriod << true;
}

// Values are taken before the key, while the box is open and after it has closed, which checks the
// order as well as the outcome: during a period the box comes first, and the point, the picture
// and the emptied field follow only once it is closed.
void TestDrill::f12ShowsTheInformation()
{
    QFETCH(When, when);
    QFETCH(bool, countsWrong);

    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    if (when == When::AfterPeriod) {
        // A period of 0.1 seconds is a single tick. G scores, timer2Timer() takes its picture
        // down, and the tick ends the period, so no picture is left over to disturb the checks
        // after F12.
        startSeconds(rig, QStringLiteral("0.1"));
        rig.drill.text1KeyDown(kG);
        rig.drill.timer2Timer();
        QCOMPARE(rig.tickToEnd(), 1);
    } else if (when == When::DuringPeriod) {
        startMinute(rig);
    }
    if (when != When::Idle)
        w.text1.value = QStringLiteral("F");
    const auto before = rig.state();
    const QString text1Before = w.text1.value;
    const qsizetype messagesBefore = w.dialogs.messages.size();
    const int flashesBefore = w.timer2.starts;
    const bool timer1Before = w.timer1.enabled;
    const bool command1Before = w.command1.enabled;
    const int picturesBefore = w.image3.pictureCount;
    // Both start values would fail the checks below, so a box that never opens cannot pass
    // unnoticed: -1 is no possible count, and true is the opposite of what is expected.
    qint64 wrongWhileOpen = -1;
    bool flashWhileOpen = true;
    // The hook runs inside the message call, while text1KeyDown() is still waiting for the box to
    // close.
    w.dialogs.whileOpen = [&](const test::FakeDialogs::Message &) {
        wrongWhileOpen = rig.state().WrongCount;
        flashWhileOpen = w.image2.visible;
    };

    rig.drill.text1KeyDown(kF12);

    QCOMPARE(w.dialogs.messages.size(), messagesBefore + 1);
    QCOMPARE(w.dialogs.messages.last().text, kInformationText);
    QCOMPARE(w.dialogs.messages.last().icon, MessageIcon::Information);
    QCOMPARE(w.dialogs.messages.last().title, kInformationTitle);
    QCOMPARE(wrongWhileOpen, before.WrongCount);
    QVERIFY(!flashWhileOpen);
    QCOMPARE(rig.state().WrongCount, before.WrongCount + (countsWrong ? 1 : 0));
    QCOMPARE(rig.state().CorrectCount, before.CorrectCount);
    // F12 never moves on to another letter, not even when it costs a point.
    QCOMPARE(rig.state().ExpectedKey, before.ExpectedKey);
    // Only a judged key empties the field. Outside a period the text typed there stays.
    QCOMPARE(w.text1.value, countsWrong ? QString() : text1Before);
    QCOMPARE(w.image2.visible, countsWrong);
    QVERIFY(!w.image1.visible);
    QCOMPARE(w.timer2.starts, flashesBefore + (countsWrong ? 1 : 0));
    QCOMPARE(w.timer2.enabled, countsWrong);
    QCOMPARE(w.timer1.enabled, timer1Before);
    QCOMPARE(w.command1.enabled, command1Before);
    QCOMPARE(w.image3.pictureCount, picturesBefore);
}

void TestDrill::keysAfterPeriodChangeNothing()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    startSeconds(rig, QStringLiteral("0.2"));
    // G scores and draws k, H counts as wrong, and timer2Timer() hides the last picture. That
    // leaves one correct, one wrong, K expected and two starts of Timer2, the numbers that the
    // later keys must not change.
    rig.drill.text1KeyDown(kG);
    rig.drill.text1KeyDown(kH);
    rig.drill.timer2Timer();
    QCOMPARE(rig.tickToEnd(), 2);
    w.text1.value = QStringLiteral("k");
    const QString label1 = w.label1.text;
    const QString label5 = w.label5.text;

    // K comes first because it is still the expected key: a handler that went on judging would
    // score it. Esc would add two wrong points and draw another letter.
    for (const int key : {kK, kH, kEsc, kShift, kG, kX})
        rig.drill.text1KeyDown(key);

    QCOMPARE(rig.state().CorrectCount, 1);
    QCOMPARE(rig.state().WrongCount, 1);
    QCOMPARE(rig.state().ExpectedKey, kK);
    QCOMPARE(w.image3.pictureCount, 2);
    QVERIFY(!w.image1.visible);
    QVERIFY(!w.image2.visible);
    QCOMPARE(w.timer2.starts, 2);
    QCOMPARE(w.text1.value, QStringLiteral("k"));
    // The summary only; none of these keys opens a box.
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.label1.text, label1);
    QCOMPARE(w.label5.text, label5);
    QVERIFY(w.command1.enabled);
}

void TestDrill::feedbackShowsTheLastJudgedKey_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("correctShows"); // else the incorrect picture shows
    QTest::addColumn<int>("timer2Starts");

    // g, k and m are drawn in turn, so G and then K are correct; H is always wrong. All keys come
    // within the second that Timer2 keeps a picture up.
    QTest::newRow("correct") << QList<int>{kG} << true << 1;
    QTest::newRow("wrong") << QList<int>{kH} << false << 1;
    QTest::newRow("wrong, then correct") << QList<int>{kH, kG} << true << 2;
    QTest::newRow("correct, then wrong") << QList<int>{kG, kH} << false << 2;
    // H leaves the letter alone, so after G has drawn k and H has missed it, K is still the
    // correct key.
    QTest::newRow("correct, wrong, correct") << QList<int>{kG, kH, kK} << true << 3;
    QTest::newRow("wrong, correct, wrong") << QList<int>{kH, kG, kH} << false << 3;
    // The wrong picture comes after the F12 box has closed and replaces the correct one, just as H
    // would.
    QTest::newRow("correct, then F12") << QList<int>{kG, kF12} << false << 2;
    // Esc shows no picture of its own and leaves the one showing alone.
    QTest::newRow("correct, then Esc") << QList<int>{kG, kEsc} << true << 1;
}

void TestDrill::feedbackShowsTheLastJudgedKey()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, correctShows);
    QFETCH(int, timer2Starts);

    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gkm");
    startMinute(rig);

    for (const int key : keys) {
        rig.drill.text1KeyDown(key);
        rig.drill.timer1Timer(); // a tick between keys, well within the second
        // Never both: one picture hides the other.
        QVERIFY(!(w.image1.visible && w.image2.visible));
    }

    QCOMPARE(w.image1.visible, correctShows);
    QCOMPARE(w.image2.visible, !correctShows);
    QVERIFY(w.timer2.enabled);
    QCOMPARE(w.timer2.starts, timer2Starts); // each picture restarts its second

    // The handler hides the picture and switches its own timer off, so each start gives one flash
    // rather than a repeating one.
    rig.drill.timer2Timer();

    QVERIFY(!w.image1.visible);
    QVERIFY(!w.image2.visible);
    QVERIFY(!w.timer2.enabled);
}

void TestDrill::text1TakesEveryKeyWhileAPeriodRuns()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    QVERIFY(!w.text1.takesEveryKey);

    // A refused custom time starts nothing.
    startSeconds(rig, QStringLiteral("99999"));
    QVERIFY(!w.timer1.enabled);
    QVERIFY(!w.text1.takesEveryKey);

    startSeconds(rig, QStringLiteral("0.3"));
    QVERIFY(w.timer1.enabled);
    QVERIFY(w.text1.takesEveryKey);
    rig.drill.timer1Timer();
    QVERIFY(w.text1.takesEveryKey);

    // From the tick that ends the period on: the summary is open, keys are no longer judged.
    bool takesEveryKeyWhileOpen = true;
    // The flag starts as true, so the check after the hook fails if the summary never opens.
    w.dialogs.whileOpen = [&](const test::FakeDialogs::Message &) {
        takesEveryKeyWhileOpen = w.text1.takesEveryKey;
    };
    // Three ticks in all, one of which was given above.
    QCOMPARE(rig.tickToEnd(), 2);
    QVERIFY(!takesEveryKeyWhileOpen);
    QVERIFY(!w.text1.takesEveryKey);

    // The next period takes them again.
    startMinute(rig);
    QVERIFY(w.text1.takesEveryKey);
}

// A flash may outlive its period, because the end of the period leaves Timer2 running. Its handler
// must therefore work with no period active, or the last picture would stay on the screen.
void TestDrill::timer2HidesAfterPeriodEnd()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    startSeconds(rig, QStringLiteral("0.1"));
    rig.drill.text1KeyDown(kH);
    QCOMPARE(rig.tickToEnd(), 1);
    QVERIFY(w.image2.visible);
    QVERIFY(w.timer2.enabled);

    rig.drill.timer2Timer();

    QVERIFY(!w.image2.visible);
    QVERIFY(!w.timer2.enabled);
}

void TestDrill::keyFloodDoesNotWrap()
{
    // The longest period with far more keys than a 16-bit count could hold.
    DrillRig rig(QStringLiteral("/nonexistent")); // no pictures: quicker draws
    auto &w = rig.world;
    // With g as the only letter every draw gives g again, so G is correct each time and H is wrong
    // each time.
    script(rig, "g");
    startSeconds(rig, QStringLiteral("3276.7"));
    // 100,000 of each is above both 32,767 and 65,535, so neither a signed nor an unsigned 16-bit
    // count could hold it.
    for (int i = 0; i < 100'000; ++i) {
        rig.drill.text1KeyDown(kG);
        rig.drill.text1KeyDown(kH);
    }
    // No tick was given during the flood, so all 32767 of the 3276.7 seconds remain.
    QCOMPARE(rig.tickToEnd(), 32767);

    QCOMPARE(rig.state().CorrectCount, 100'000);
    QCOMPARE(rig.state().WrongCount, 100'000);
    // 100000 correct keys in 3276.7 seconds are 30.5185 a second, shown as 30.519 with three
    // decimals. The wrong keys do not enter the speed.
    QCOMPARE(w.dialogs.messages.last().text,
             QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  100000\r\n\r\n"
                            "錯誤 :  100000\r\n\r\n速度 : 30.519 字每秒"));
    QCOMPARE(w.label4.text, QStringLiteral("正確字數： 100000"));
    QCOMPARE(w.label5.text, QStringLiteral("錯誤字數： 100000"));
    QCOMPARE(w.label6.text, QStringLiteral("平均速度：30.519 字每秒"));
    QCOMPARE(w.label7.text, QStringLiteral("使用時間：3276.7 秒"));
}

// ---------------------------------------------------------------------------------------------
// Countdown and results

void TestDrill::minutePeriodHasSixHundredTicks()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    startMinute(rig);
    QCOMPARE(rig.state().TimeLeft, 600);

    QStringList steps;
    int ticks = 0;
    // The limit of 1000 ends the loop should Timer1 never be switched off; the count of 600 then
    // fails instead of the test hanging.
    while (w.timer1.enabled && ticks < 1000) {
        // Checked before every tick, so a summary that opens early is caught at the next one.
        QVERIFY2(w.dialogs.messages.isEmpty(), "summary before the last tick");
        QVERIFY(!w.command1.enabled);
        rig.drill.timer1Timer();
        ++ticks;
        steps << w.label3.text;
        // Each tick gives the focus back to Text1 exactly once.
        QCOMPARE(w.text1.focusCalls, ticks);
    }

    QCOMPARE(ticks, 600);
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY(w.command1.enabled);
    QCOMPARE(rig.state().TimeLeft, 0);
    QCOMPARE(steps.first(), QStringLiteral("時間尚餘 : 59.9 秒"));
    QCOMPARE(steps[1], QStringLiteral("時間尚餘 : 59.8 秒"));
    QCOMPARE(steps[9], QStringLiteral("時間尚餘 : 59 秒"));
    QCOMPARE(steps[589], QStringLiteral("時間尚餘 : 1 秒"));
    QCOMPARE(steps[598], QStringLiteral("時間尚餘 : 0.1 秒"));
    QCOMPARE(steps.last(), QStringLiteral("時間尚餘 : 0 秒"));
    // Every step between: one decimal when there are tenths, none on whole seconds.
    for (int i = 0; i < 600; ++i) {
        // steps[i] was shown after i + 1 ticks, with 599 - i tenths left. For i = 0 that is 599,
        // written 59.9; for i = 589 it is 10, written 1 and not 1.0.
        const int left = 599 - i;
        const QString seconds = left % 10 == 0
                                    ? QString::number(left / 10)
                                    : QStringLiteral("%1.%2").arg(left / 10).arg(left % 10);
        QCOMPARE(steps[i], QStringLiteral("時間尚餘 : ") + seconds + QStringLiteral(" 秒"));
    }

    // A further stray tick is never given: Timer1 is off.
    QVERIFY(!w.timer1.enabled);
}

void TestDrill::statusLabelsChangeOnlyOnTicks()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    startMinute(rig);
    // The first tick writes zeros into the labels, which makes a later change, or its absence,
    // visible.
    rig.drill.timer1Timer();
    QCOMPARE(w.label1.text, QStringLiteral("正確 :  0"));
    QCOMPARE(w.label2.text, QStringLiteral("錯誤 :  0"));

    rig.drill.text1KeyDown(kG);
    rig.drill.text1KeyDown(kEsc);
    // The drill already holds one correct and two wrong here, but the key handler does not write
    // to these labels. The next tick brings them up to date.
    QCOMPARE(w.label1.text, QStringLiteral("正確 :  0"));
    QCOMPARE(w.label2.text, QStringLiteral("錯誤 :  0"));
    QCOMPARE(w.label3.text, QStringLiteral("時間尚餘 : 59.9 秒"));

    rig.drill.timer1Timer();
    QCOMPARE(w.label1.text, QStringLiteral("正確 :  1"));
    QCOMPARE(w.label2.text, QStringLiteral("錯誤 :  2"));
    QCOMPARE(w.label3.text, QStringLiteral("時間尚餘 : 59.8 秒"));
}

void TestDrill::periodEndShowsSummaryAndResults_data()
{
    QTest::addColumn<QString>("seconds"); // typed into the input box; empty: one minute
    // Keys and ticks in turn: c the expected letter, w a wrong letter, e Esc, . a tick of Timer1.
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("ticks"); // in all, to the end
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("labels"); // Label1 to Label3, then the results Label4 to Label7

    QByteArray workedExample; // 25 correct keys, a wrong letter after the 11th, Esc after the 21st
    // Each "c." is a correct key followed by a tick, so this string alone uses 25 of the 600
    // ticks.
    for (int i = 0; i < 25; ++i)
        workedExample += QByteArray("c.") + (i == 10 ? "w" : "") + (i == 20 ? "e" : "");
    // The wrong letter costs one point and Esc two, which makes 3. The speed is 25 / 60 = 0.4167,
    // shown as 0.417.
    QTest::newRow("a minute, 25 correct and 3 wrong")
        << QString() << workedExample << 600
        << QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  25\r\n\r\n"
                          "錯誤 :  3\r\n\r\n速度 : 0.417 字每秒")
        << QStringList{"正確 :  25",     "錯誤 :  3",    "時間尚餘 : 0 秒",
                       "正確字數： 25",  "錯誤字數： 3", "平均速度：0.417 字每秒",
                       "使用時間：60 秒"};
    // The shortest case: a single tick, and a speed of zero written without decimals.
    QTest::newRow("a tenth of a second, no key")
        << QStringLiteral("0.1") << QByteArray() << 1
        << QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  0\r\n\r\n"
                          "錯誤 :  0\r\n\r\n速度 : 0 字每秒")
        << QStringList{"正確 :  0",    "錯誤 :  0",          "時間尚餘 : 0 秒", "正確字數： 0",
                       "錯誤字數： 0", "平均速度：0 字每秒", "使用時間：0.1 秒"};
    // All three keys come before the first tick. Two correct ones in half a second give a speed of
    // 4, and Esc alone accounts for both wrong points.
    QTest::newRow("half a second, 2 correct and Esc")
        << QStringLiteral("0.5") << QByteArray("cce") << 5
        << QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  2\r\n\r\n"
                          "錯誤 :  2\r\n\r\n速度 : 4 字每秒")
        << QStringList{"正確 :  2",    "錯誤 :  2",          "時間尚餘 : 0 秒", "正確字數： 2",
                       "錯誤字數： 2", "平均速度：4 字每秒", "使用時間：0.5 秒"};
}

void TestDrill::periodEndShowsSummaryAndResults()
{
    QFETCH(QString, seconds);
    QFETCH(QByteArray, keys);
    QFETCH(int, ticks);
    QFETCH(QString, summary);
    QFETCH(QStringList, labels);

    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gkmay");
    if (seconds.isEmpty())
        startMinute(rig);
    else
        startSeconds(rig, seconds);
    // TotalTime is held in tenths of a second, so it equals the number of ticks to the end.
    QCOMPARE(rig.state().TotalTime, ticks);
    int ticked = 0;
    for (const char key : keys) {
        if (key == '.') {
            rig.drill.timer1Timer();
            ++ticked;
        } else {
            // The expected key is read from the state at that moment, because each correct key and
            // each Esc draws another letter. X is never drawn, so it is always a wrong key here.
            rig.drill.text1KeyDown(key == 'c' ? rig.state().ExpectedKey : key == 'w' ? kX : kEsc);
        }
    }
    QString timeLeftWhileOpen;
    w.dialogs.whileOpen = [&](const test::FakeDialogs::Message &) {
        timeLeftWhileOpen = w.label3.text;
    };
    // Adds the ticks that the key string did not give: 575 after the 25 of the first row, all 5 in
    // the last.
    ticked += rig.tickToEnd();

    QCOMPARE(ticked, ticks);
    QVERIFY(!w.timer1.enabled);
    // The last tick writes its labels before it opens the summary, so the window behind the box
    // already shows zero.
    QCOMPARE(timeLeftWhileOpen, QStringLiteral("時間尚餘 : 0 秒"));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].text, summary);
    QCOMPARE(w.dialogs.messages[0].icon, MessageIcon::None);
    QCOMPARE(w.dialogs.messages[0].title, QString());
    // Four lines of text with a blank one between each two make seven pieces, and so six line
    // breaks. This checks the expected text of the row itself.
    QCOMPARE(summary.split(QStringLiteral("\r\n")).size(), 7);
    QStringList shown;
    // The order of labels() has to match the labels column, from Label1 to Label7.
    for (const test::FakeLabel *label : w.labels())
        shown << label->text;
    QCOMPARE(shown, labels);
    QVERIFY(w.command1.enabled);
}

void TestDrill::summaryOpenKeepsOldResults()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    // The bare headings the window starts with.
    w.label4.text = QStringLiteral("正確字數：");
    w.label5.text = QStringLiteral("錯誤字數：");
    w.label6.text = QStringLiteral("平均速度：");
    w.label7.text = QStringLiteral("使用時間：");
    script(rig, "gk");
    startSeconds(rig, QStringLiteral("1"));
    rig.drill.text1KeyDown(kG);

    bool command1WhileOpen = true;
    bool timer1WhileOpen = true;
    QStringList resultsWhileOpen;
    // Looks at the window while the last tick is still waiting for the summary to close. Label4 to
    // Label7 get the new results, and Command1 is enabled, only after that, so no new period can
    // begin behind the box.
    w.dialogs.whileOpen = [&](const test::FakeDialogs::Message &) {
        command1WhileOpen = w.command1.enabled;
        timer1WhileOpen = w.timer1.enabled;
        for (const test::FakeLabel *label : {&w.label4, &w.label5, &w.label6, &w.label7})
            resultsWhileOpen << label->text;
    };
    QCOMPARE(rig.tickToEnd(), 10);

    QVERIFY(!command1WhileOpen);
    // Timer1 goes off before the box opens, not after: an open box does not stop a running timer,
    // so further ticks could arrive behind it.
    QVERIFY(!timer1WhileOpen);
    QCOMPARE(resultsWhileOpen,
             (QStringList{QStringLiteral("正確字數："), QStringLiteral("錯誤字數："),
                          QStringLiteral("平均速度："), QStringLiteral("使用時間：")}));
    QVERIFY(w.command1.enabled);
    QCOMPARE(w.label4.text, QStringLiteral("正確字數： 1"));
    QCOMPARE(w.label6.text, QStringLiteral("平均速度：1 字每秒"));
    QCOMPARE(w.label7.text, QStringLiteral("使用時間：1 秒"));
}

void TestDrill::secondStartResetsCountsKeepsResults()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gkm");
    startSeconds(rig, QStringLiteral("0.5"));
    // Two correct keys in half a second give a speed of 4, and Esc adds two wrong points. These
    // become the old results that the second period must leave standing.
    rig.drill.text1KeyDown(kG);
    rig.drill.text1KeyDown(kK);
    rig.drill.text1KeyDown(kEsc);
    QCOMPARE(rig.tickToEnd(), 5);
    const QStringList firstResults{QStringLiteral("正確字數： 2"), QStringLiteral("錯誤字數： 2"),
                                   QStringLiteral("平均速度：4 字每秒"),
                                   QStringLiteral("使用時間：0.5 秒")};
    // Reads the labels afresh on each call, so the same comparison serves at the start, after a
    // tick and while the summary is open.
    const auto results = [&] {
        return QStringList{w.label4.text, w.label5.text, w.label6.text, w.label7.text};
    };
    QCOMPARE(results(), firstResults);

    // Second period: two seconds, one wrong key.
    const int picturesBefore = w.image3.pictureCount;
    startSeconds(rig, QStringLiteral("2"));
    // The counts of the first period survive its end and are cleared by the next start.
    QCOMPARE(rig.state().CorrectCount, 0);
    QCOMPARE(rig.state().WrongCount, 0);
    QCOMPARE(rig.state().TimeLeft, 20);
    QCOMPARE(rig.state().TotalTime, 20);
    QCOMPARE(w.image3.pictureCount, picturesBefore + 1); // a new draw
    QCOMPARE(results(), firstResults);
    QCOMPARE(w.label1.text, QStringLiteral("正確 :  2")); // the start leaves the labels alone

    rig.drill.text1KeyDown(kH);
    // The first tick of the new period replaces the old counts in Label1 and Label2, but not the
    // results below them.
    rig.drill.timer1Timer();
    QCOMPARE(w.label1.text, QStringLiteral("正確 :  0"));
    QCOMPARE(w.label2.text, QStringLiteral("錯誤 :  1"));
    QCOMPARE(results(), firstResults);

    QStringList resultsWhileOpen;
    w.dialogs.whileOpen = [&](const test::FakeDialogs::Message &) { resultsWhileOpen = results(); };
    // One of the 20 ticks was given above. The results of the first period still stand while the
    // second summary is open and give way once it is closed.
    QCOMPARE(rig.tickToEnd(), 19);
    QCOMPARE(resultsWhileOpen, firstResults);
    QCOMPARE(results(),
             (QStringList{QStringLiteral("正確字數： 0"), QStringLiteral("錯誤字數： 1"),
                          QStringLiteral("平均速度：0 字每秒"), QStringLiteral("使用時間：2 秒")}));
    QCOMPARE(w.dialogs.messages.last().text,
             QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  0\r\n\r\n"
                            "錯誤 :  1\r\n\r\n速度 : 0 字每秒"));
}

void TestDrill::periodEndsWhileInformationOpen()
{
    // The countdown goes on while the F12 box is open; here it runs out before the box is closed.
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    startSeconds(rig, QStringLiteral("0.3"));
    rig.drill.text1KeyDown(kH); // one wrong point before F12
    // Takes down the picture for h, so that a picture found at the end could only come from F12.
    rig.drill.timer2Timer();
    rig.drill.timer1Timer();
    w.text1.value = QStringLiteral("F");
    int ticksWhileOpen = 0;
    // The hook runs for both boxes, because the ticks it gives open the summary while the F12 box
    // is still open. The icon test keeps it from calling tickToEnd() a second time from inside the
    // summary.
    w.dialogs.whileOpen = [&](const test::FakeDialogs::Message &box) {
        if (box.icon == MessageIcon::Information)
            ticksWhileOpen = rig.tickToEnd();
    };

    // F12 is pressed during a period, but its point would be due only when the box closes. The
    // handler must look again at that moment whether the period is still running; here it has
    // ended, so there is no point, no picture and no emptied field.
    rig.drill.text1KeyDown(kF12);

    // One of the three ticks came before F12.
    QCOMPARE(ticksWhileOpen, 2);
    // Messages are recorded in the order in which the boxes open: the information first, then the
    // summary above it.
    QCOMPARE(w.dialogs.messages.size(), 2);
    QCOMPARE(w.dialogs.messages[0].text, kInformationText);
    QCOMPARE(w.dialogs.messages[1].text,
             QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  0\r\n\r\n"
                            "錯誤 :  1\r\n\r\n速度 : 0 字每秒"));
    // Closing the F12 box after the end adds nothing.
    QCOMPARE(rig.state().WrongCount, 1);
    QCOMPARE(w.label5.text, QStringLiteral("錯誤字數： 1"));
    QVERIFY(!w.image2.visible);
    QCOMPARE(w.timer2.starts, 1);
    QCOMPARE(w.text1.value, QStringLiteral("F"));
    QVERIFY(!w.timer1.enabled);
    QVERIFY(w.command1.enabled);
}

// ---------------------------------------------------------------------------------------------
// Letter draw

void TestDrill::drawSelectsRow_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("key");
    QTest::addColumn<char>("letter");

    // The range from 0 to 1 is cut into 24 equal parts for the letters a to y without x. The
    // zero-based row is r times 24, rounded down: 6.5 / 24 gives row 6, the seventh letter, g.
    // Because x is left out, 23 / 24 gives row 23, which is y.
    QTest::newRow("0 gives a") << 0.0 << 65 << 'a';
    // The closest double below the boundary must still give a, while the boundary itself, in the
    // next row, already belongs to b.
    QTest::newRow("just below 1/24 gives a") << std::nextafter(1.0 / 24, 0.0) << 65 << 'a';
    QTest::newRow("1/24 gives b") << 1.0 / 24 << 66 << 'b';
    QTest::newRow("middle of row 7 gives g") << 6.5 / 24 << 71 << 'g';
    QTest::newRow("middle of row 23 gives w") << 22.5 / 24 << 87 << 'w';
    QTest::newRow("23/24 gives y") << 23.0 / 24 << 89 << 'y';
    // The largest value a draw can give has to land on the last row and not one past the end.
    QTest::newRow("just below 1 gives y") << std::nextafter(1.0, 0.0) << 89 << 'y';
}

void TestDrill::drawSelectsRow()
{
    QFETCH(double, r);
    QFETCH(int, key);
    QFETCH(char, letter);

    DrillRig rig(buildDir());
    // Sets the number directly instead of going through script(), since the exact boundary value
    // is what matters here.
    rig.world.random.values = {r};
    rig.drill.ChangeText();
    QCOMPARE(rig.state().ExpectedKey, key);
    QCOMPARE(rig.drill.shownLetter(), letter);
}

void TestDrill::drawsAreUniform_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("step");

    // The clock counts nanoseconds from midnight, so noon is 43,200,000,000,000. Beginning with a
    // qint64 keeps the whole product in 64 bits; plain int arithmetic would overflow.
    const qint64 noon = qint64(12) * 3600 * 1'000'000'000;
    QTest::newRow("1 ms apart, from midnight") << qint64(0) << qint64(1'000'000);
    // 1/128 of a second is exactly 7,812,500 nanoseconds, so 24,000 draws cover 187.5 seconds.
    QTest::newRow("1/128 s apart, from noon") << noon << qint64(7'812'500);
    // 24,000 draws within 24 microseconds: a seed coarser than the clock would repeat one letter.
    QTest::newRow("1 ns apart, from noon") << noon << qint64(1);
}

void TestDrill::drawsAreUniform()
{
    QFETCH(qint64, start);
    QFETCH(qint64, step);

    // The real generator; no picture folder, so a draw costs only the generator.
    platform::QtRandom random;
    // The rig is given a pointer to the generator, which is declared first so that it outlives the
    // rig.
    DrillRig rig(QStringLiteral("/nonexistent"), &random);
    // Start and step fix every seed, so a row gives the same letters on each run and the limit
    // below cannot fail now and then by chance.
    rig.world.clock.now = start;
    rig.world.clock.step = step;

    constexpr int kDraws = 24'000;
    // Indexed by the key code itself, so 91 elements are needed to reach Z at 90.
    std::array<int, 91> byKey{};
    for (int i = 0; i < kDraws; ++i) {
        rig.drill.ChangeText();
        const int key = rig.state().ExpectedKey;
        // Has to come before the count: QVERIFY2 leaves the test on a code out of range, which
        // could otherwise write outside the array.
        QVERIFY2(key >= 65 && key <= 89, qPrintable(QString::number(key)));
        ++byKey[std::size_t(key)];
    }

    // X lies within the range checked above, so only this line rules it out.
    QCOMPARE(byKey[kX], 0);
    QCOMPARE(byKey[kZ], 0);
    // 24,000 draws over 24 letters make 1,000 expected for each.
    const double expected = double(kDraws) / 24;
    double chiSquare = 0;
    for (int key = 65; key <= 89; ++key) {
        // Leaving out X, which is expected zero times, avoids spoiling the sum and leaves 24
        // letters, hence the 23 degrees of freedom.
        if (key == kX)
            continue;
        QVERIFY2(byKey[std::size_t(key)] > 0,
                 qPrintable(QStringLiteral("key %1 never came").arg(key)));
        const double difference = byKey[std::size_t(key)] - expected;
        // A letter that came 1,030 times adds 30 * 30 / 1000 = 0.9 to the sum.
        chiSquare += difference * difference / expected;
    }
    // 23 degrees of freedom: 49.73 is exceeded by chance once in a thousand.
    QVERIFY2(chiSquare < 49.73, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));
}

void TestDrill::frozenClockRepeatsTheDraw()
{
    // The generator is re-seeded from the clock before every draw: a clock that stands still
    // gives the same letter every time.
    platform::QtRandom random;
    DrillRig rig(QStringLiteral("/nonexistent"), &random);
    // A time with digits down to the nanosecond. No step is set, so each draw is seeded from this
    // same reading.
    rig.world.clock.now = qint64(9) * 3600 * 1'000'000'000 + 123'456'789;
    rig.drill.ChangeText();
    const int first = rig.state().ExpectedKey;
    for (int i = 0; i < 50; ++i) {
        rig.drill.ChangeText();
        QCOMPARE(rig.state().ExpectedKey, first);
    }
}

void TestDrill::changeTextLeavesTheRestAlone()
{
    DrillRig rig(buildDir());
    auto &w = rig.world;
    script(rig, "gk");
    startMinute(rig);
    rig.drill.text1KeyDown(kH);
    rig.drill.timer1Timer();
    const QString label1 = w.label1.text;

    // Called directly, without a key, to separate what the draw does from what the key handler
    // adds. The period is running, with one wrong point and its picture showing, so there is
    // something that a careless draw could reset.
    rig.drill.ChangeText();

    QCOMPARE(rig.state().ExpectedKey, kK);
    QCOMPARE(rig.state().CorrectCount, 0);
    QCOMPARE(rig.state().WrongCount, 1);
    QCOMPARE(rig.state().TimeLeft, 599);
    QVERIFY(w.timer1.enabled);
    QVERIFY(w.timer2.enabled);
    QCOMPARE(w.timer2.starts, 1);
    QVERIFY(w.image2.visible);
    QVERIFY(!w.image1.visible);
    QCOMPARE(w.label1.text, label1);
    // One re-seed per draw, from the clock.
    QCOMPARE(w.random.seeds.size(), 2);
}

void TestDrill::repeatedLetterReloadsPicture()
{
    // A folder of its own, because this test changes a picture on disk and the ones in the build
    // folder also serve other tests. It is removed when the object goes out of scope.
    QTemporaryDir deck;
    QVERIFY(deck.isValid());
    // QImage::save() does not create folders, so pic must exist before the first picture is
    // written.
    QVERIFY(QDir(deck.path()).mkdir(QStringLiteral("pic")));
    const QString gPath = deck.path() + QStringLiteral("/pic/g.bmp");
    QVERIFY(writePicture(gPath, Qt::red));

    DrillRig rig(deck.path());
    auto &w = rig.world;
    script(rig, "g");
    startMinute(rig);
    QCOMPARE(w.image3.picture.pixelColor(0, 0), QColor(Qt::red));

    // The file changes on disk; the next draw of the same letter reads it again.
    QVERIFY(QFile::remove(gPath));
    QVERIFY(writePicture(gPath, Qt::blue));
    // The script holds only g, so this correct key draws g once more.
    rig.drill.text1KeyDown(kG);

    QCOMPARE(rig.state().CorrectCount, 1);
    QCOMPARE(rig.state().ExpectedKey, kG);
    // The count shows that a picture was set again, and the colour that it came from the file and
    // not from memory.
    QCOMPARE(w.image3.pictureCount, 2);
    QCOMPARE(w.image3.picture.pixelColor(0, 0), QColor(Qt::blue));
}

void TestDrill::unreadableLetterPicture_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all

    QTest::newRow("missing") << QByteArray();
    // Here the file can be opened but not decoded. The outcome must be the same as for a missing
    // file.
    QTest::newRow("not a picture") << QByteArray("this is not a bitmap");
}

void TestDrill::unreadableLetterPicture()
{
    QFETCH(QByteArray, contents);

    QTemporaryDir deck;
    QVERIFY(deck.isValid());
    QVERIFY(QDir(deck.path()).mkdir(QStringLiteral("pic")));
    // g stays readable in both rows, so the test can tell a single bad picture from a folder that
    // does not work at all.
    QVERIFY(writePicture(deck.path() + QStringLiteral("/pic/g.bmp"), Qt::green));
    const QString kPath = deck.path() + QStringLiteral("/pic/k.bmp");
    if (!contents.isEmpty()) {
        // The file is closed, and its contents written out, when it leaves this block, before the
        // drill tries to read the picture.
        QFile file(kPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    DrillRig rig(deck.path());
    auto &w = rig.world;
    script(rig, "gkg");
    startMinute(rig);
    QVERIFY(!w.image3.picture.isNull());

    rig.drill.text1KeyDown(kG); // draws k, whose picture cannot be read

    QCOMPARE(rig.state().ExpectedKey, kK);
    QVERIFY(w.image3.picture.isNull());
    // The placeholder names the full path, so whoever sees it knows which file to look at.
    QVERIFY2(w.image3.placeholder.contains(kPath), qPrintable(w.image3.placeholder));

    // The drill goes on: k is judged as usual, and the next letter shows its picture again.
    rig.drill.text1KeyDown(kK);
    QCOMPARE(rig.state().CorrectCount, 2);
    QCOMPARE(rig.state().ExpectedKey, kG);
    QVERIFY(!w.image3.picture.isNull());
    // The next readable picture has to clear the placeholder, or it would stay for a letter that
    // has a picture.
    QVERIFY(w.image3.placeholder.isEmpty());
    // Neither key gave a tick, so the whole minute is still left and runs to its normal end.
    QCOMPARE(rig.tickToEnd(), 600);
    QVERIFY(w.command1.enabled);
}

// QImage reads and writes BMP files without a QGuiApplication, and fakes take the place of the
// controls, so none is created.
QTEST_GUILESS_MAIN(TestDrill)
#include "tst_drill.moc"
