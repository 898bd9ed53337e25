// Short practice periods played in the real window, start to summary: the list, the Start button,
// keys typed into Text1, the real countdown and feedback timers, the summary and the results.

#include "FakePlatform.h"
#include "ModalWatcher.h"

#include "app/Form1.h"
#include "platform/widgets/PictureView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace wq;
using platform::PictureView;

namespace {

constexpr int kGenerous = 30'000; // ms; the machine may be slow, the timers are real

QString labelText(const app::Form1 &form, const char *name)
{
    const auto *label = qobject_cast<QLabel *>(form.control(QLatin1String(name)));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

PictureView *picture(const app::Form1 &form, const char *name)
{
    return qobject_cast<PictureView *>(form.control(QLatin1String(name)));
}

} // namespace

class TestPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playOneSecond();
    void periodEndsWhileInformationIsOpen();
};

void TestPlay::playOneSecond()
{
    test::FakeDialogs dialogs;
    dialogs.answers.push_back(QStringLiteral("1"));
    test::ScriptedRandom random;
    random.values = {test::randomFor('g'), test::randomFor('k'), test::randomFor('m')};
    int endCalls = 0;
    app::Form1 form(
        {QStringLiteral(WQ_BUILD_DIR), &dialogs, nullptr, &random, [&endCalls] { ++endCalls; }});
    form.load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(dialogs.messages.isEmpty()); // the deck is complete

    auto *combo1 = qobject_cast<QComboBox *>(form.control(QStringLiteral("Combo1")));
    auto *command1 = qobject_cast<QPushButton *>(form.control(QStringLiteral("Command1")));
    QWidget *text1 = form.control(QStringLiteral("Text1"));
    PictureView *image1 = picture(form, "Image1");
    PictureView *image2 = picture(form, "Image2");
    PictureView *image3 = picture(form, "Image3");
    QVERIFY(combo1 && command1 && text1 && image1 && image2 && image3);
    QVERIFY(image1->isHidden());
    QVERIFY(image2->isHidden());
    QVERIFY(!image3->hasPicture()); // nothing before the first start
    QVERIFY(image3->placeholderText().isEmpty());
    QCOMPARE(form.timer(QStringLiteral("Timer1"))->timerType(), Qt::PreciseTimer);
    QCOMPARE(form.timer(QStringLiteral("Timer1"))->interval(), 100);
    QCOMPARE(form.timer(QStringLiteral("Timer2"))->interval(), 1000);

    combo1->setCurrentIndex(6);
    QTest::mouseClick(command1, Qt::LeftButton);

    QCOMPARE(dialogs.prompts, QStringList{QStringLiteral("請輸入時間單位 (秒)：|請輸入時間")});
    QVERIFY(!command1->isEnabled());
    QVERIFY(form.timer(QStringLiteral("Timer1"))->isActive());
    QVERIFY(image3->hasPicture());
    QCOMPARE(form.drill().state().TotalTime, 10);

    // g is on show: g counts; h is wrong; then K counts, typed with Shift (the Shift used with
    // it is no key of its own); Esc gives two wrong; Shift pressed alone one more.
    QTest::keyClick(text1, 'g');
    QTest::keyClick(text1, 'h');
    QTest::keyClick(text1, Qt::Key_K, Qt::ShiftModifier);
    QCOMPARE(form.drill().state().CorrectCount, 2);
    QCOMPARE(form.drill().state().WrongCount, 1);
    QTest::keyClick(text1, Qt::Key_Escape);
    QTest::keyClick(text1, Qt::Key_Shift);
    QCOMPARE(form.drill().state().CorrectCount, 2);
    QCOMPARE(form.drill().state().WrongCount, 4);
    QVERIFY(qobject_cast<QLineEdit *>(text1)->text().isEmpty());

    // The last key with a picture was Shift, a wrong one: only the incorrect picture shows,
    // though K's correct picture went up moments before. Timer2 hides it.
    QVERIFY(image1->isHidden());
    QVERIFY(!image2->isHidden());
    QCOMPARE(image1->geometry(), image2->geometry());
    QCOMPARE(form.childAt(image2->geometry().center()), image2);
    QTRY_VERIFY_WITH_TIMEOUT(image1->isHidden() && image2->isHidden(), kGenerous);

    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, kGenerous);
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  2\r\n\r\n"
                            "錯誤 :  4\r\n\r\n速度 : 2 字每秒"));
    QCOMPARE(dialogs.messages[0].icon, platform::MessageIcon::None);
    QCOMPARE(dialogs.messages[0].title, QString());
    QCOMPARE(labelText(form, "Label1"), QStringLiteral("正確 :  2"));
    QCOMPARE(labelText(form, "Label2"), QStringLiteral("錯誤 :  4"));
    QCOMPARE(labelText(form, "Label3"), QStringLiteral("時間尚餘 : 0 秒"));
    QCOMPARE(labelText(form, "Label4"), QStringLiteral("正確字數： 2"));
    QCOMPARE(labelText(form, "Label5"), QStringLiteral("錯誤字數： 4"));
    QCOMPARE(labelText(form, "Label6"), QStringLiteral("平均速度：2 字每秒"));
    QCOMPARE(labelText(form, "Label7"), QStringLiteral("使用時間：1 秒"));
    QVERIFY(command1->isEnabled());
    QVERIFY(!form.timer(QStringLiteral("Timer1"))->isActive());
    QVERIFY(image3->hasPicture());
    QVERIFY(image3->placeholderText().isEmpty());

    // Keys after the end change nothing.
    QTest::keyClick(text1, 'm');
    QTest::keyClick(text1, 'h');
    QCOMPARE(form.drill().state().CorrectCount, 2);
    QCOMPARE(form.drill().state().WrongCount, 4);
    QCOMPARE(endCalls, 0);
}

void TestPlay::periodEndsWhileInformationIsOpen()
{
    // Qt's own boxes this time: the countdown goes on while the F12 message is open, so a period
    // can end under it; closing it afterwards adds no wrong point.
    test::ScriptedRandom random;
    random.values = {test::randomFor('g')};
    app::Form1 form({QStringLiteral(WQ_BUILD_DIR), nullptr, nullptr, &random, [] {}});
    form.load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QStringList prompts;
    QList<test::SeenMessage> messages;
    QList<const QMessageBox *> boxes; // each box once, however often the watcher looks at it
    bool summarySeen = false;
    test::ModalWatcher watcher([&](QWidget *box) {
        if (auto *input = qobject_cast<QInputDialog *>(box)) {
            prompts << input->labelText() + QLatin1Char('|') + input->windowTitle();
            input->setTextValue(QStringLiteral("1"));
            input->accept();
        } else if (auto *message = qobject_cast<QMessageBox *>(box)) {
            const test::SeenMessage seen = test::readMessage(*message);
            if (!boxes.contains(message)) {
                boxes << message;
                messages << seen;
            }
            if (seen.icon != QMessageBox::Information) {
                summarySeen = true;
                test::clickOk(*message);
            } else if (summarySeen) {
                test::clickOk(*message); // the F12 box, closed only after the period ended
            }
        }
    });

    auto *combo1 = qobject_cast<QComboBox *>(form.control(QStringLiteral("Combo1")));
    auto *command1 = qobject_cast<QPushButton *>(form.control(QStringLiteral("Command1")));
    QWidget *text1 = form.control(QStringLiteral("Text1"));
    combo1->setCurrentIndex(6);
    QTest::mouseClick(command1, Qt::LeftButton);
    QCOMPARE(prompts, QStringList{QStringLiteral("請輸入時間單位 (秒)：|請輸入時間")});
    QVERIFY(form.timer(QStringLiteral("Timer1"))->isActive());

    QTest::keyClick(text1, Qt::Key_F12); // returns once the watcher has closed both boxes

    QVERIFY(summarySeen);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].text,
             QStringLiteral("Program Last Modified at 2006/4/4 14:10 by Quorvel"));
    QCOMPARE(messages[0].title, QStringLiteral("Information"));
    QCOMPARE(messages[0].icon, QMessageBox::Information);
    QCOMPARE(messages[1].text,
             QStringLiteral("---------- TIME OVER ----------\n\n正確 :  0\n\n錯誤 :  0\n\n"
                            "速度 : 0 字每秒"));
    QCOMPARE(messages[1].icon, QMessageBox::NoIcon);
    QCOMPARE(form.drill().state().WrongCount, 0);
    QCOMPARE(labelText(form, "Label3"), QStringLiteral("時間尚餘 : 0 秒"));
    QCOMPARE(labelText(form, "Label5"), QStringLiteral("錯誤字數： 0"));
    QVERIFY(picture(form, "Image2")->isHidden());
    QVERIFY(command1->isEnabled());
}

QTEST_MAIN(TestPlay)
#include "tst_play.moc"
