// The message and input boxes the drill shows through its platform: their texts, icons, buttons
// and parent, and what the input box returns.

#include "ModalWatcher.h"

#include "platform/adapters/QtPlatform.h"

#include <QTest>

using namespace wq;

namespace {

// Three "\r\n\r\n" pairs give six line breaks, so seven lines, with an empty one between the
// texts. The CR LF ends are part of the input: the box must show plain "\n".
const QString kSummary = QStringLiteral("---------- TIME OVER ----------\r\n\r\n正確 :  25\r\n\r\n"
                                        "錯誤 :  3\r\n\r\n速度 : 0.417 字每秒");

} // namespace

// A box is answered from inside the call that shows it, so each test sets up its ModalWatcher
// first, lets the callback record what it sees and press a button, and checks the records once the
// call is back. A QVERIFY inside the callback would return from the callback alone and could leave
// the box open.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summaryMessageShowsSevenLines();
    void informationMessage();
    void inputBoxReturnsTextOrEmpty_data();
    void inputBoxReturnsTextOrEmpty();
};

void TestQtDialogs::summaryMessageShowsSevenLines()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window is declared first and so outlives the dialogs object that was given its address.
    platform::QtDialogs dialogs(&window);

    QList<test::SeenMessage> seen;
    QWidget *parent = nullptr;
    test::ModalWatcher watcher([&](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            seen << test::readMessage(*message);
            parent = message->parentWidget();
            test::clickOk(*message);
        }
    });
    dialogs.message(kSummary, platform::MessageIcon::None, QString());

    // Guards first() below, which needs a list that is not empty; a second box would fail here
    // too.
    QCOMPARE(seen.size(), 1);
    const test::SeenMessage &box = seen.first();
    QVERIFY2(!box.text.contains(QLatin1Char('\r')), qPrintable(box.text));
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    QCOMPARE(lines,
             (QStringList{QStringLiteral("---------- TIME OVER ----------"), QString(),
                          QStringLiteral("正確 :  25"), QString(), QStringLiteral("錯誤 :  3"),
                          QString(), QStringLiteral("速度 : 0.417 字每秒")}));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.okText, QStringLiteral("確定"));
    // No title of its own: the program's name.
    QVERIFY(!box.title.isEmpty());
    // The check above gives this one its weight: with an empty application name, a box without a
    // title would compare equal.
    QCOMPARE(box.title, QCoreApplication::applicationName());
    QCOMPARE(parent, &window);
}

void TestQtDialogs::informationMessage()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::QtDialogs dialogs(&window);

    QList<test::SeenMessage> seen;
    test::ModalWatcher watcher([&](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            seen << test::readMessage(*message);
            test::clickOk(*message);
        }
    });
    dialogs.message(QStringLiteral("Program Last Modified at 2006/4/4 14:10 by Quorvel"),
                    platform::MessageIcon::Information, QStringLiteral("Information"));

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("Program Last Modified at 2006/4/4 14:10 by Quorvel"));
    QCOMPARE(seen[0].title, QStringLiteral("Information"));
    QCOMPARE(seen[0].icon, QMessageBox::Information);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen[0].okText, QStringLiteral("確定"));
}

void TestQtDialogs::inputBoxReturnsTextOrEmpty_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");

    QTest::newRow("OK") << QStringLiteral("45s") << true << QStringLiteral("45s");
    // OK on an empty field and Cancel both give an empty string, so a caller cannot tell them
    // apart by the answer.
    QTest::newRow("OK with nothing typed") << QString() << true << QString();
    // "30" is put in the field before Cancel is pressed, so a box that returned its field
    // regardless would fail here.
    QTest::newRow("Cancel") << QStringLiteral("30") << false << QString();
}

void TestQtDialogs::inputBoxReturnsTextOrEmpty()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, result);

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::QtDialogs dialogs(&window);

    QString label, title, initialText;
    QStringList buttonTexts;
    int boxes = 0;
    // Stays an invalid QVariant if the box has no line edit, and then differs from QVariant(true)
    // at the end.
    QVariant takesInputMethod;
    test::ModalWatcher watcher([&](QWidget *box) {
        if (auto *input = qobject_cast<QInputDialog *>(box)) {
            ++boxes;
            // The seconds may be typed with an input method.
            if (auto *edit = input->findChild<QLineEdit *>())
                takesInputMethod = edit->inputMethodQuery(Qt::ImEnabled);
            label = input->labelText();
            title = input->windowTitle();
            // Read before setTextValue() below overwrites it; the field must start out empty.
            initialText = input->textValue();
            buttonTexts = {input->okButtonText(), input->cancelButtonText()};
            input->setTextValue(typed);
            if (ok)
                input->accept();
            else
                input->reject();
        }
    });
    // The callback runs during this call, so the answer already depends on the text it set and on
    // its accept() or reject().
    const QString answer =
        dialogs.input(QStringLiteral("請輸入時間單位 (秒)："), QStringLiteral("請輸入時間"));

    QCOMPARE(boxes, 1);
    QCOMPARE(label, QStringLiteral("請輸入時間單位 (秒)："));
    QCOMPARE(title, QStringLiteral("請輸入時間"));
    QCOMPARE(initialText, QString());
    QCOMPARE(buttonTexts, (QStringList{QStringLiteral("確定"), QStringLiteral("取消")}));
    QCOMPARE(takesInputMethod, QVariant(true));
    QCOMPARE(answer, result);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qt_dialogs.moc"
