// Starting a practice period: the list's choices, the custom entry read as seconds and rounded to
// tenths, the fall-back to one minute, and the refusal of a time longer than a period can be.

#include "FakePlatform.h"

#include "drill/PracticeTime.h"

#include <QTest>

using namespace wq;
using wq::test::DrillRig;

namespace {

// The fake dialogs keep each request as one string, prompt and title joined by a bar, so one
// comparison checks both texts.
const QString kPromptAndTitle = QStringLiteral("請輸入時間單位 (秒)：|請輸入時間");
// Stands in for an empty result of customTenths. It cannot be taken for a real time, since
// negative entries come out as 0.
constexpr int kRefused = -1;

} // namespace

// The rules are checked at two levels: first customTenths and tenthsForChoice called directly,
// then the same kinds of values sent through command1Click on a drill with fake controls, where
// the state, the timer, the button and the picture show what a start did. Times in the state are
// tenths of a second.
class TestPracticeTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listHoldsSevenItems();
    void customEntryGivesTenths_data();
    void customEntryGivesTenths();
    void startWithCustomEntry_data();
    void startWithCustomEntry();
    void startWithListChoice_data();
    void startWithListChoice();
    void tooLongEntryIsRefused_data();
    void tooLongEntryIsRefused();
    void refusedEntryKeepsThePreviousPeriod();
};

// The order matters as much as the texts: the tests below choose by index, 0 to 5 for the fixed
// times and 6 for the custom entry.
void TestPracticeTime::listHoldsSevenItems()
{
    const QStringList expected{QStringLiteral("一分鐘"),    QStringLiteral("五分鐘"),
                               QStringLiteral("十分鐘"),    QStringLiteral("十五分鐘"),
                               QStringLiteral("二十分鐘"),  QStringLiteral("三十分鐘"),
                               QStringLiteral("自訂\u2026")};
    QCOMPARE(drill::practiceTimeItems(), expected);
}

void TestPracticeTime::customEntryGivesTenths_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("tenths"); // kRefused: too long

    QTest::newRow("30") << QStringLiteral("30") << 300;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("abc") << QStringLiteral("abc") << 0;
    QTest::newRow("-5") << QStringLiteral("-5") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("0.03: 0.3 rounds to 0") << QStringLiteral("0.03") << 0;
    QTest::newRow("0.05: 0.5 rounds to the even 0") << QStringLiteral("0.05") << 0;
    QTest::newRow("0.25: 2.5 rounds to the even 2") << QStringLiteral("0.25") << 2;
    QTest::newRow("0.75: 7.5 rounds to the even 8") << QStringLiteral("0.75") << 8;
    QTest::newRow("0.1") << QStringLiteral("0.1") << 1;
    // The number at the front counts and the text after it is dropped.
    QTest::newRow("45s") << QStringLiteral("45s") << 450;
    QTest::newRow("12.5") << QStringLiteral("12.5") << 125;
    QTest::newRow("90") << QStringLiteral("90") << 900;
    QTest::newRow("1E2") << QStringLiteral("1E2") << 1000;
    // Blanks are skipped even between digits, so this reads as 30 and not as 3.
    QTest::newRow("blanks inside") << QStringLiteral(" 3 0 ") << 300;
    QTest::newRow("full-width 30") << QStringLiteral("３０") << 300;
    // 32767 tenths is the limit, the largest value of a signed 16-bit integer.
    QTest::newRow("3276.7, the longest") << QStringLiteral("3276.7") << 32767;
    QTest::newRow("3276.8, too long") << QStringLiteral("3276.8") << kRefused;
    // Rounding comes before the limit is tested: 32767.5 becomes 32768 and is refused, while
    // 3276.74 gives 32767.4, rounds down to 32767 and is accepted.
    QTest::newRow("3276.75: 32767.5 rounds to the even 32768")
        << QStringLiteral("3276.75") << kRefused;
    QTest::newRow("3276.74") << QStringLiteral("3276.74") << 32767;
    QTest::newRow("a year") << QStringLiteral("31536000") << kRefused;
    // Overflow keeps its sign: a huge positive entry is refused as too long, a huge negative one
    // gives 0 like any other negative.
    QTest::newRow("1e400, too large for a double") << QStringLiteral("1e400") << kRefused;
    QTest::newRow("-1e400") << QStringLiteral("-1e400") << 0;
}

void TestPracticeTime::customEntryGivesTenths()
{
    QFETCH(QString, entry);
    QFETCH(int, tenths);
    QCOMPARE(drill::customTenths(entry).value_or(kRefused), tenths);
}

// An entry that comes to 0 tenths starts a one-minute period of 600 instead. That is judged after
// rounding: 0.03 gives 0.3, then 0, then 600, while 0.1 gives 1 and is kept.
void TestPracticeTime::startWithCustomEntry_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("chosenTime");

    QTest::newRow("30") << false << QStringLiteral("30") << 300;
    QTest::newRow("0") << false << QStringLiteral("0") << 600;
    QTest::newRow("abc") << false << QStringLiteral("abc") << 600;
    QTest::newRow("-5") << false << QStringLiteral("-5") << 600;
    QTest::newRow("empty") << false << QString() << 600;
    QTest::newRow("Cancel") << true << QString() << 600;
    QTest::newRow("0.03") << false << QStringLiteral("0.03") << 600;
    QTest::newRow("0.25") << false << QStringLiteral("0.25") << 2;
    QTest::newRow("0.75") << false << QStringLiteral("0.75") << 8;
    QTest::newRow("45s") << false << QStringLiteral("45s") << 450;
    QTest::newRow("12.5") << false << QStringLiteral("12.5") << 125;
    QTest::newRow("90") << false << QStringLiteral("90") << 900;
    QTest::newRow("1E2") << false << QStringLiteral("1E2") << 1000;
    QTest::newRow("0.1") << false << QStringLiteral("0.1") << 1;
    QTest::newRow("3276.7") << false << QStringLiteral("3276.7") << 32767;
    QTest::newRow("full-width 30") << false << QStringLiteral("３０") << 300;
}

void TestPracticeTime::startWithCustomEntry()
{
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(int, chosenTime);

    DrillRig rig(QStringLiteral(WQ_BUILD_DIR));
    auto &w = rig.world;
    w.combo1.index = 6;
    if (!cancel) // the fake answers Cancel (empty text) when it has no answer left
        w.dialogs.answers.push_back(answer);
    // Set before the click, because the start itself draws the first letter; Q is then the
    // expected key, code 81.
    w.random.values = {test::randomFor('q')};

    rig.drill.command1Click();

    QCOMPARE(w.dialogs.prompts, QStringList{kPromptAndTitle});
    // Falling back to one minute is silent: no message, and no second prompt.
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(rig.state().ChosenTime, chosenTime);
    QCOMPARE(rig.state().TimeLeft, chosenTime);
    QCOMPARE(rig.state().TotalTime, chosenTime);
    QCOMPARE(rig.state().CorrectCount, 0);
    QCOMPARE(rig.state().WrongCount, 0);
    QVERIFY(w.timer1.enabled);
    QVERIFY(!w.command1.enabled);
    QCOMPARE(rig.state().ExpectedKey, 81);
    QCOMPARE(w.image3.pictureCount, 1);
    QVERIFY(!w.image3.picture.isNull());
}

// The expected values are minutes × 60 × 10, so five minutes are 3000. Index -1, a list with
// nothing chosen, counts as one minute.
void TestPracticeTime::startWithListChoice_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("chosenTime");

    QTest::newRow("nothing chosen") << -1 << 600;
    QTest::newRow("一分鐘") << 0 << 600;
    QTest::newRow("五分鐘") << 1 << 3000;
    QTest::newRow("十分鐘") << 2 << 6000;
    QTest::newRow("十五分鐘") << 3 << 9000;
    QTest::newRow("二十分鐘") << 4 << 12000;
    QTest::newRow("三十分鐘") << 5 << 18000;
}

void TestPracticeTime::startWithListChoice()
{
    QFETCH(int, index);
    QFETCH(int, chosenTime);

    QCOMPARE(drill::tenthsForChoice(index), chosenTime);

    DrillRig rig(QStringLiteral(WQ_BUILD_DIR));
    auto &w = rig.world;
    w.combo1.index = index;
    // Were the prompt opened by mistake, this answer would give 50 tenths, which matches no row.
    w.dialogs.answers.push_back(QStringLiteral("5")); // must not be asked for
    rig.drill.command1Click();

    QVERIFY(w.dialogs.prompts.isEmpty());
    QCOMPARE(rig.state().ChosenTime, chosenTime);
    QCOMPARE(rig.state().TimeLeft, chosenTime);
    QCOMPARE(rig.state().TotalTime, chosenTime);
    QVERIFY(w.timer1.enabled);
    QVERIFY(!w.command1.enabled);
    // The start leaves the labels alone: the first tick writes them.
    for (const test::FakeLabel *label : w.labels())
        QVERIFY(label->text.isEmpty());
}

void TestPracticeTime::tooLongEntryIsRefused_data()
{
    QTest::addColumn<QString>("entry");

    QTest::newRow("3276.8") << QStringLiteral("3276.8");
    QTest::newRow("3276.75") << QStringLiteral("3276.75");
    QTest::newRow("100000") << QStringLiteral("100000");
    QTest::newRow("1e400") << QStringLiteral("1e400");
}

// Unlike an entry of 0, a too long one does not fall back to a minute: the click ends in a warning
// that names the limit in seconds, and no period starts.
void TestPracticeTime::tooLongEntryIsRefused()
{
    QFETCH(QString, entry);

    DrillRig rig(QStringLiteral(WQ_BUILD_DIR));
    auto &w = rig.world;
    w.combo1.index = 6;
    w.dialogs.answers.push_back(entry);
    rig.drill.command1Click();

    QCOMPARE(w.dialogs.prompts, QStringList{kPromptAndTitle});
    QCOMPARE(w.dialogs.messages.size(), 1);
    const auto &box = w.dialogs.messages.first();
    QVERIFY2(box.text.contains(QLatin1String("3276.7")), qPrintable(box.text));
    QCOMPARE(box.icon, platform::MessageIcon::Warning);

    // Still idle, nothing changed, nothing drawn.
    QCOMPARE(rig.state().ChosenTime, 0);
    QCOMPARE(rig.state().TimeLeft, 0);
    QCOMPARE(rig.state().TotalTime, 0);
    QCOMPARE(rig.state().ExpectedKey, 0);
    QVERIFY(!w.timer1.enabled);
    // Checked besides enabled, since a timer started and stopped again would also end up disabled.
    QCOMPARE(w.timer1.starts, 0);
    QVERIFY(w.command1.enabled);
    QCOMPARE(w.image3.pictureCount, 0);
    // The refusal comes before the random source is touched: no value taken, no seed set.
    QCOMPARE(w.random.nextIndex, 0);
    QVERIFY(w.random.seeds.isEmpty());
}

// Three clicks take the three answers in turn: 0.2 gives 2 tenths, 4000 gives 40000 and is
// refused, 0.3 gives 3.
void TestPracticeTime::refusedEntryKeepsThePreviousPeriod()
{
    DrillRig rig(QStringLiteral(WQ_BUILD_DIR));
    auto &w = rig.world;
    w.random.values = {test::randomFor('g'), test::randomFor('k')};
    w.combo1.index = 6;
    w.dialogs.answers = {QStringLiteral("0.2"), QStringLiteral("4000"), QStringLiteral("0.3")};

    // A two-tenth period with one correct key and one wrong key.
    rig.drill.command1Click();
    // 71 is G, the letter on show, so it counts as correct and K is drawn next; 72 is H, which is
    // wrong and leaves K expected.
    rig.drill.text1KeyDown(71);
    rig.drill.text1KeyDown(72);
    // One tick uses up one tenth, so a period of 2 ends at the second tick.
    QCOMPARE(rig.tickToEnd(), 2);
    const QString label4 = w.label4.text;
    QCOMPARE(label4, QStringLiteral("正確字數： 1"));

    // 4000 seconds is refused: the last period's figures stay as they were.
    rig.drill.command1Click();
    QCOMPARE(w.dialogs.messages.size(), 2); // the summary, then the refusal
    QCOMPARE(w.dialogs.messages.last().icon, platform::MessageIcon::Warning);
    QCOMPARE(rig.state().ChosenTime, 2);
    QCOMPARE(rig.state().TotalTime, 2);
    QCOMPARE(rig.state().TimeLeft, 0);
    QCOMPARE(rig.state().CorrectCount, 1);
    QCOMPARE(rig.state().WrongCount, 1);
    // Still 75, the K drawn after the correct key. The picture count of 2 below, G and then K,
    // shows that the refused click drew nothing.
    QCOMPARE(rig.state().ExpectedKey, 75);
    QVERIFY(!w.timer1.enabled);
    QVERIFY(w.command1.enabled);
    QCOMPARE(w.image3.pictureCount, 2);
    QCOMPARE(w.label4.text, label4);

    // The next click asks again and starts normally.
    rig.drill.command1Click();
    QCOMPARE(w.dialogs.prompts.size(), 3);
    QCOMPARE(rig.state().ChosenTime, 3);
    // The counts return to 0 only here, with an accepted entry; the refused click left them at 1
    // and 1.
    QCOMPARE(rig.state().CorrectCount, 0);
    QCOMPARE(rig.state().WrongCount, 0);
    QVERIFY(w.timer1.enabled);
    QVERIFY(!w.command1.enabled);
}

// Runs without a GUI application, so tests here must keep to the fakes: a real widget could not be
// created.
QTEST_GUILESS_MAIN(TestPracticeTime)
#include "tst_practicetime.moc"
