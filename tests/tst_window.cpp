// The drill's window as the learner first sees it: every control with its kind, caption, place,
// size, font, colours and alignment; the tab order and the stacking; the window's caption and
// size; a period started, played and left again from the keyboard alone; the start-up state
// after the load handler; the two ways the program ends; that every Chinese character of the
// window has a glyph in the font Qt actually uses for it; and the whole window drawn smaller, by
// one factor, on a screen too small for it.

#include "FakePlatform.h"
#include "FontFaces.h"
#include "PictureFixtures.h"

#include "app/ControlTable.h"
#include "app/Fonts.h"
#include "app/Form1.h"
#include "app/WindowScale.h"
#include "platform/widgets/CaptionLabel.h"
#include "platform/widgets/PictureView.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

#include <memory>

using wq::app::Form1;
using wq::platform::PictureView;

namespace {

using wq::test::kHeavyMing;
using wq::test::kKai;
using wq::test::kMing;

// The window's widgets from front to back, within each parent (the window itself and Frame2).
const QStringList kWindowFrontToBack = {
    QStringLiteral("Combo1"),    QStringLiteral("Frame2"),    QStringLiteral("Command2"),
    QStringLiteral("Command1"),  QStringLiteral("Text1"),     QStringLiteral("Label8(1)"),
    QStringLiteral("Label9(1)"), QStringLiteral("Label8(0)"), QStringLiteral("Image1"),
    QStringLiteral("Image2"),    QStringLiteral("Image3"),    QStringLiteral("Label9(0)"),
    QStringLiteral("Label3"),    QStringLiteral("Label2"),    QStringLiteral("Label1")};
// A separate list, because paint order can be compared only among children of one parent, and
// Label4 to Label7 belong to Frame2 and not to the window.
const QStringList kFrameFrontToBack = {QStringLiteral("Label7"), QStringLiteral("Label6"),
                                       QStringLiteral("Label5"), QStringLiteral("Label4")};

// Index of each named widget among its parent's child widgets; Qt paints them in that order, so
// a larger index lies further in front.
QHash<QString, qsizetype> paintIndex(const QWidget *parent)
{
    // QObject keeps children in a list that raise() and lower() reorder, and that order is the
    // stacking. The position advances for widgets alone, so a timer among the children takes no
    // number: timer, Label1, Label2 gives Label1 0 and Label2 1.
    QHash<QString, qsizetype> index;
    qsizetype position = 0;
    for (const QObject *child : parent->children()) {
        if (child->isWidgetType())
            index.insert(child->objectName(), position++);
    }
    return index;
}

// Gives an empty string while nothing in the program has the focus, so a QTRY_COMPARE can poll it
// while the focus moves without touching a null pointer.
QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Qt's focus chain also holds widgets Tab never stops at, such as labels. The three conditions
// pick out the real stops. isVisible() is false for every child until the window is shown, so the
// window must be on show first.
bool takesTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible();
}

// A control's font asks for the family the window was designed with; where that family is not
// installed, for its substitutes (the build's subset first), in their order.
bool asksFor(const QFont &font, const QString &family)
{
    // With the family installed, only the first entry counts and fallbacks may follow it. Without
    // it, the whole list must equal the registered substitutes, order included.
    if (QFontDatabase::hasFamily(family))
        return font.families().value(0) == family;
    // An empty list means no substitutes were registered for the family. That must fail, or a font
    // with no families would compare equal to it and pass.
    const QStringList substitutes = QFont::substitutes(family);
    return !substitutes.isEmpty() && font.families() == substitutes;
}

} // namespace

// Each test gets a window of its own from init() and loses it in cleanup(), while the fakes live
// as long as this object. Tests that need another screen size build further windows with
// makeForm().
class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyControlMatchesItsRow_data();
    void everyControlMatchesItsRow();
    void windowHasItsCaptionAndFixedClientSize();
    void tabOrderCyclesThroughTheFourControls();
    void keyboardOnlyPeriods();
    void focusStartsOnCommand1();
    void stackingPutsControlsInFrontOfLabelsAndPictures();
    void text1LiesBehindFrame2();
    void image1CoversImage2();
    void label3IsClippedAtTheRightEdge();
    void startUpState();
    void builtDeckGivesNoPictureMessage();
    void seeThroughLetterPictureShowsTheBackground();
    void theProgramEndsAtOnce_data();
    void theProgramEndsAtOnce();
    void everyCharacterHasAGlyphInItsFont();
    void namedFontsResolveToTheirStyle();
    void charactersBeyondTheFontSubsetsStillGetAGlyph_data();
    void charactersBeyondTheFontSubsetsStillGetAGlyph();

    void windowScalesToFitTheScreen_data();
    void windowScalesToFitTheScreen();
    void everyControlScalesByTheWindowsFactor_data();
    void everyControlScalesByTheWindowsFactor();
    void noCaptionIsCutOff_data();
    void noCaptionIsCutOff();
    void backgroundIsDrawnAtTheWindowsScale();

private:
    // Searches the whole tree below the window, so the labels inside Frame2 are found too. The
    // result is null when the name is unknown or the object has another type, which is why callers
    // verify it.
    template <typename T> T *find(const QString &name) const
    {
        return m_form->findChild<T *>(name);
    }
    void showAndActivate();
    std::unique_ptr<Form1> makeForm(const QSize &availableArea);

    // The window gets pointers to these three fakes, so they must outlive it. Messages a window
    // puts up are collected here instead of waiting for an answer.
    wq::test::FakeDialogs m_dialogs;
    wq::test::FakeClock m_clock;
    wq::test::ScriptedRandom m_random;
    // Counts the calls of the callback the window uses to end the program. The test program itself
    // keeps running, so a test can still inspect the window afterwards.
    int m_endCalls = 0;
    // Declared after the fakes because members are destroyed in reverse order: the window goes
    // first, while what it points to still exists.
    std::unique_ptr<Form1> m_form;
};

void TestWindow::initTestCase()
{
    // Must run before any window is made: substitutes are registered with QFont for the whole
    // process, and asksFor() compares the controls' fonts with them.
    wq::app::installFontSubstitutes(QStringLiteral(WQ_BUILD_DIR));
}

void TestWindow::init()
{
    // The fakes are reused from test to test, so what the previous window left in them is emptied
    // before the next window can add to it.
    m_dialogs.messages.clear();
    m_endCalls = 0;
    // No screen area is passed, so the size follows the screen the test runs on. Tests on this
    // window that compare with 1018 x 732 depend on that giving a scale of 1.
    m_form = std::make_unique<Form1>(Form1::Services{
        QStringLiteral(WQ_BUILD_DIR), &m_dialogs, &m_clock, &m_random, [this] { ++m_endCalls; }});
    // Loading is a step apart from construction, which lets a test attach a signal spy in between,
    // as seeThroughLetterPictureShowsTheBackground does.
    m_form->load();
}

void TestWindow::cleanup()
{
    // Also destroys the timers, which are children of the window, so no tick of one test can fall
    // into the next.
    m_form.reset();
}

// The caller owns the result, which exists beside m_form and shares its fakes and its end counter.
// A message or an end call from either window therefore lands in the same place.
std::unique_ptr<Form1> TestWindow::makeForm(const QSize &availableArea)
{
    auto form =
        std::make_unique<Form1>(Form1::Services{QStringLiteral(WQ_BUILD_DIR), &m_dialogs, &m_clock,
                                                &m_random, [this] { ++m_endCalls; }},
                                availableArea);
    form->load();
    return form;
}

// For tests that use the keyboard or ask for the focus: QApplication::focusWidget() stays null
// until a window of the program is active, and merely showing the window does not guarantee that.
void TestWindow::showAndActivate()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// One row per control, with every column filled because QTest needs complete rows. Columns that do
// not apply to a kind hold neutral values (0, an empty text, an invalid colour) that the test does
// not compare.
void TestWindow::everyControlMatchesItsRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry"); // pixels: twips / 15
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("family"); // empty: the window's default font
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QColor>("background"); // labels: invalid means transparent
    QTest::addColumn<QColor>("textColour"); // invalid: not set by the table
    QTest::addColumn<int>("alignment");     // labels only
    QTest::addColumn<bool>("takesFocus");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("interval"); // timers only

    // An invalid colour has two meanings: as a label's background it demands transparency, as a
    // text colour it means there is nothing to compare.
    const QColor none;
    const QColor black(0, 0, 0);
    const int left = Qt::AlignLeft | Qt::AlignTop;
    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    const int bold = QFont::Bold;
    const int regular = QFont::Normal;

    // clang-format off
    QTest::newRow("Combo1") << "Combo1" << "list" << "" << QRect(0, 520, 161, 20) << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << true << true << 0;
    QTest::newRow("Frame2") << "Frame2" << "frame" << "成績" << QRect(48, 600, 689, 113) << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << false << true << 0;
    // Positions are relative to the parent. Label7 at (344, 64) in Frame2, which lies at (48,
    // 600), therefore appears at (392, 664) in the window.
    QTest::newRow("Label7") << "Label7" << "label" << "使用時間：" << QRect(344, 64, 289, 33)
        << "Frame2" << kMing << 18.0 << bold << none << none << left << false << true << 0;
    QTest::newRow("Label6") << "Label6" << "label" << "平均速度：" << QRect(344, 24, 289, 33)
        << "Frame2" << kMing << 18.0 << bold << none << none << left << false << true << 0;
    QTest::newRow("Label5") << "Label5" << "label" << "錯誤字數：" << QRect(16, 64, 289, 33)
        << "Frame2" << kMing << 18.0 << bold << none << none << left << false << true << 0;
    QTest::newRow("Label4") << "Label4" << "label" << "正確字數：" << QRect(16, 24, 289, 33)
        << "Frame2" << kMing << 18.0 << bold << none << none << left << false << true << 0;
    QTest::newRow("Command2") << "Command2" << "button" << "離開" << QRect(216, 552, 145, 41)
        << "Form1" << kMing << 18.0 << bold << none << none << 0 << true << true << 0;
    QTest::newRow("Command1") << "Command1" << "button" << "開始" << QRect(56, 552, 153, 41)
        << "Form1" << kMing << 18.0 << bold << none << none << 0 << true << true << 0;
    // This rectangle spans 584 to 689 across and 656 to 675 down, wholly inside Frame2's 48 to 737
    // and 600 to 713. text1LiesBehindFrame2 builds on that.
    QTest::newRow("Text1") << "Text1" << "edit" << "Text1" << QRect(584, 656, 105, 19) << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << true << true << 0;
    // For the two timer rows the test reads just the name, the kind and the interval in
    // milliseconds, then returns. The empty rectangle and the false flags are fillers.
    QTest::newRow("Timer2") << "Timer2" << "timer" << "" << QRect() << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << false << false << 1000;
    QTest::newRow("Timer1") << "Timer1" << "timer" << "" << QRect() << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << false << false << 100;
    // The weight is the one the design asks for. When the heavy title family is missing, its
    // substitute may be heavier; the test has a branch for that.
    QTest::newRow("Label8(1)") << "Label8(1)" << "label" << "Bemrith2009" << QRect(32, 24, 209, 129)
        << "Form1" << kHeavyMing << 48.0 << regular << QColor(0, 255, 255) << black << centred
        << false << true << 0;
    QTest::newRow("Label9(1)") << "Label9(1)" << "label"
        << "按\"Esc\"會跳至下一個Tavrin,但每次會以錯兩個計算。" << QRect(8, 392, 185, 73)
        << "Form1" << kKai << 14.25 << bold << QColor(255, 192, 255) << black << left
        << false << true << 0;
    QTest::newRow("Label8(0)") << "Label8(0)" << "label" << "Tavrin" << QRect(728, 32, 289, 81)
        << "Form1" << kHeavyMing << 48.0 << regular << none << black << centred << false << true << 0;
    // Image1 and Image2 share one rectangle and both start hidden, so their stacking alone decides
    // which is seen when both are shown.
    QTest::newRow("Image1") << "Image1" << "picture" << "" << QRect(728, 192, 153, 121) << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << false << false << 0;
    QTest::newRow("Image2") << "Image2" << "picture" << "" << QRect(728, 192, 153, 121) << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << false << false << 0;
    QTest::newRow("Image3") << "Image3" << "picture" << "" << QRect(272, 24, 433, 481) << "Form1"
        << "" << 0.0 << 0 << none << none << 0 << false << true << 0;
    QTest::newRow("Label9(0)") << "Label9(0)" << "label" << "請選擇練習時間 (預設為一分鐘)"
        << QRect(0, 480, 169, 49) << "Form1" << kKai << 14.25 << bold << none << black << left
        << false << true << 0;
    // Reaches past the window on purpose: 776 + 281 = 1057, against a client width of 1018.
    // label3IsClippedAtTheRightEdge checks the part that remains.
    QTest::newRow("Label3") << "Label3" << "label" << "---" << QRect(776, 608, 281, 49) << "Form1"
        << kMing << 18.0 << bold << none << none << left << false << true << 0;
    QTest::newRow("Label2") << "Label2" << "label" << "---" << QRect(776, 544, 153, 41) << "Form1"
        << kMing << 18.0 << bold << none << none << left << false << true << 0;
    QTest::newRow("Label1") << "Label1" << "label" << "---" << QRect(784, 488, 153, 41) << "Form1"
        << kMing << 18.0 << bold << none << none << left << false << true << 0;
    // clang-format on
}

void TestWindow::everyControlMatchesItsRow()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(QString, parent);
    QFETCH(QString, family);
    QFETCH(qreal, pointSize);
    QFETCH(int, weight);
    QFETCH(QColor, background);
    QFETCH(QColor, textColour);
    QFETCH(int, alignment);
    QFETCH(bool, takesFocus);
    QFETCH(bool, visible);
    QFETCH(int, interval);

    // Shown before anything is compared, because isVisible() is false for each child of a hidden
    // window, whatever the child's own state.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    // A timer is no widget, so it has no place, font or colours. It is checked here and the test
    // leaves before the widget search, which would find nothing.
    if (kind == QLatin1String("timer")) {
        QTimer *timer = find<QTimer>(name);
        QVERIFY2(timer, qPrintable(name));
        // The window's own lookup by name must lead to the same object as Qt's search among its
        // children. The widgets get the same check through control().
        QCOMPARE(m_form->timer(name), timer);
        QCOMPARE(timer->parent(), m_form.get());
        QCOMPARE(timer->interval(), interval);
        // Loading the window must not start a timer; a period starts when the learner presses
        // Command1.
        QVERIFY(!timer->isActive());
        if (name == QLatin1String("Timer1")) // the countdown: one tick is one tenth of a second
            QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        return;
    }

    QWidget *widget = find<QWidget>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(m_form->control(name), widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);

    if (kind == QLatin1String("list")) {
        auto *list = qobject_cast<QComboBox *>(widget);
        QVERIFY(list);
        QVERIFY2(!list->isEditable(), "the list is select-only");
    } else if (kind == QLatin1String("frame")) {
        auto *frame = qobject_cast<QGroupBox *>(widget);
        QVERIFY(frame);
        QCOMPARE(frame->title(), caption);
    } else if (kind == QLatin1String("label")) {
        auto *label = qobject_cast<QLabel *>(widget);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QVERIFY2(label->wordWrap(), "labels wrap their text within their width");
        QCOMPARE(int(label->alignment()), alignment);
    } else if (kind == QLatin1String("button")) {
        auto *button = qobject_cast<QPushButton *>(widget);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
    } else if (kind == QLatin1String("edit")) {
        auto *edit = qobject_cast<QLineEdit *>(widget);
        QVERIFY(edit);
        QCOMPARE(edit->text(), caption);
    } else {
        // The last kind left. A misspelt kind in a row ends up here and fails instead of passing
        // unchecked.
        QCOMPARE(kind, QStringLiteral("picture"));
        QVERIFY(qobject_cast<PictureView *>(widget));
    }

    QCOMPARE(widget->geometry(), geometry);

    const QFont font = widget->font();
    // Comparing whole fonts covers family, size and weight at once, so the row's own size and
    // weight are not read in this case.
    if (family.isEmpty()) {
        QCOMPARE(font, m_form->font()); // the window's default font
    } else {
        QVERIFY2(asksFor(font, family), qPrintable(font.families().join(", ")));
        QCOMPARE(font.pointSizeF(), pointSize);
        if (font.weight() != weight) {
            // Only a stand-in for the heavy title face may be drawn heavier than asked, so that
            // it keeps the design's look.
            QCOMPARE(family, kHeavyMing);
            // With the family installed the asked weight must be met exactly. Without it, a
            // regular 400 may become 700, for instance, but never something lighter.
            QVERIFY(!QFontDatabase::hasFamily(family));
            QVERIFY(font.weight() > weight);
        }
    }

    if (kind == QLatin1String("label")) {
        if (background.isValid()) {
            QVERIFY2(widget->autoFillBackground(), "opaque background");
            QCOMPARE(widget->palette().color(QPalette::Window), background);
            // The palette says only what was asked for. The grabbed corner pixel shows that the
            // colour is really painted.
            QCOMPARE(widget->grab().toImage().pixelColor(0, 0), background);
        } else {
            QVERIFY2(!widget->autoFillBackground(), "transparent background");
            QVERIFY(!widget->testAttribute(Qt::WA_OpaquePaintEvent));
            // What shows at the label's corner is whatever lies behind it.
            widget->hide();
            // The whole window is grabbed, not the label, so that what lies behind is in the
            // picture. mapTo() turns the label's corner into window coordinates, which matters for
            // the labels inside Frame2. grab() paints at once, so hiding and showing need no wait.
            const QColor behind =
                m_form->grab().toImage().pixelColor(widget->mapTo(m_form.get(), QPoint(0, 0)));
            widget->show();
            const QColor drawn =
                m_form->grab().toImage().pixelColor(widget->mapTo(m_form.get(), QPoint(0, 0)));
            QCOMPARE(drawn, behind);
        }
    }
    // Read from WindowText, the palette role QLabel draws its text with.
    if (textColour.isValid())
        QCOMPARE(widget->palette().color(QPalette::WindowText), textColour);

    // Looks at the policy alone. Whether Tab really stops at a control also depends on its being
    // enabled and visible, which takesTabFocus() adds.
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), takesFocus);
    QCOMPARE(widget->isVisible(), visible);
}

void TestWindow::windowHasItsCaptionAndFixedClientSize()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("WQ 中文輔助字形練習程式"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(m_form->size(), QSize(1018, 732));
    // Equal minimum and maximum sizes are what fix the window's size.
    QCOMPARE(m_form->minimumSize(), QSize(1018, 732));
    QCOMPARE(m_form->maximumSize(), QSize(1018, 732));
    // Qt holds a resize within the minimum and maximum, so asking for more must leave the size as
    // it was.
    m_form->resize(1200, 900);
    QCOMPARE(m_form->size(), QSize(1018, 732));
}

void TestWindow::tabOrderCyclesThroughTheFourControls()
{
    showAndActivate();
    // The order as met when starting after Command1. Command2 stands at both ends to prove that
    // the chain closes after four stops: the fifth is the first again.
    const QStringList expected = {QStringLiteral("Command2"), QStringLiteral("Combo1"),
                                  QStringLiteral("Text1"), QStringLiteral("Command1"),
                                  QStringLiteral("Command2")};
    QStringList chain;
    QWidget *widget = find<QWidget>(QStringLiteral("Command1"));
    QVERIFY(widget);
    // nextInFocusChain() runs in a ring through the window's widgets, labels included. The loop
    // keeps the real Tab stops and ends when five have been collected.
    while (chain.size() < expected.size()) {
        widget = widget->nextInFocusChain();
        if (takesTabFocus(widget))
            chain << widget->objectName();
    }
    QCOMPARE(chain, expected);

    // Outside a period the keyboard follows the same order all the way round, Text1 included,
    // and Shift+Tab walks it backwards.
    QTRY_COMPARE(QApplication::focusWidget(), find<QWidget>(QStringLiteral("Command1")));
    for (const QString &next : expected) {
        // The key goes to whichever widget has the focus now, as a real key press would. The
        // comparison then polls until the focus has moved.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(focusName(), next);
    }
    // The five Tabs started on Command1 and ended on Command2, so the first step back leads to
    // Command1 and the fourth returns to Command2.
    const QStringList backwards = {QStringLiteral("Command1"), QStringLiteral("Text1"),
                                   QStringLiteral("Combo1"), QStringLiteral("Command2")};
    for (const QString &previous : backwards) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab with the Shift modifier, and not
        // as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(focusName(), previous);
    }
}

void TestWindow::keyboardOnlyPeriods()
{
    showAndActivate();
    auto *command1 = find<QPushButton>(QStringLiteral("Command1"));
    QWidget *text1 = find<QWidget>(QStringLiteral("Text1"));
    QTimer *timer1 = m_form->timer(QStringLiteral("Timer1"));
    // Held by reference and read at several points below, so each comparison sees the counters as
    // they stand at that moment.
    const wq::drill::DrillState &state = m_form->drill().state();
    QTRY_COMPARE(QApplication::focusWidget(), command1);

    // Space on 開始 starts a period (nothing chosen: one minute); a tick gives Text1 the focus.
    QTest::keyClick(command1, Qt::Key_Space);
    QVERIFY(timer1->isActive());
    // The tick is called directly instead of waiting for the timer, which keeps the test fast and
    // the number of ticks under its control.
    m_form->drill().timer1Timer();
    QTRY_COMPARE(QApplication::focusWidget(), text1);

    // During it, Tab, Shift+Tab and Menu are keys like any other: each counts one wrong, and
    // the focus stays.
    QTest::keyClick(text1, Qt::Key_Tab);
    QTest::keyClick(text1, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(text1, Qt::Key_Menu);
    QCOMPARE(state.WrongCount, 3);
    QCOMPARE(QApplication::focusWidget(), text1);
    // No popup is open, so the Menu key was counted as a wrong key and did not bring up a context
    // menu.
    QVERIFY(!QApplication::activePopupWidget());

    // The period runs out (the summary is answered at once by the fake box).
    while (timer1->isActive())
        m_form->drill().timer1Timer();
    // Exactly one message for the whole period: the summary. A key or tick that put up a box of
    // its own would raise the count.
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(command1->isEnabled());
    // Command1 is enabled again but does not take the focus back; the learner has to move there.
    QCOMPARE(QApplication::focusWidget(), text1);

    // Now Tab leaves Text1 for 開始, and Space there starts the next period.
    QTest::keyClick(text1, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), command1);
    // Still three: once the period is over, Tab moves the focus and is no longer counted as a
    // wrong key.
    QCOMPARE(state.WrongCount, 3);
    QTest::keyClick(command1, Qt::Key_Space);
    QVERIFY(timer1->isActive());
    QVERIFY(!command1->isEnabled());
    QCOMPARE(state.WrongCount, 0);
    // Counted in tenths of a second: 600 ticks of Timer1's 100 ms make 60 seconds, the one minute
    // used when nothing is chosen in the list.
    QCOMPARE(state.TimeLeft, 600);
}

void TestWindow::focusStartsOnCommand1()
{
    showAndActivate();
    // Polled, because the focus arrives with the window's activation and may come slightly later
    // than the call.
    QTRY_COMPARE(QApplication::focusWidget(), find<QWidget>(QStringLiteral("Command1")));
}

void TestWindow::stackingPutsControlsInFrontOfLabelsAndPictures()
{
    const QHash<QString, qsizetype> window = paintIndex(m_form.get());
    // Comparing neighbours is enough: if each name lies in front of the next, the first lies in
    // front of all the others.
    for (qsizetype i = 1; i < kWindowFrontToBack.size(); ++i) {
        const QString &front = kWindowFrontToBack[i - 1];
        const QString &behind = kWindowFrontToBack[i];
        // Checked first because value() gives 0 for a missing name, which would look like the
        // hindmost widget and could let the comparison below pass.
        QVERIFY2(window.contains(front) && window.contains(behind), qPrintable(front + behind));
        QVERIFY2(window.value(front) > window.value(behind),
                 qPrintable(front + QStringLiteral(" must lie in front of ") + behind));
    }
    // Frame2's children are numbered on their own, from 0, so their indexes mean nothing beside
    // those of the window's children.
    const QHash<QString, qsizetype> frame = paintIndex(find<QWidget>(QStringLiteral("Frame2")));
    for (qsizetype i = 1; i < kFrameFrontToBack.size(); ++i) {
        const QString &front = kFrameFrontToBack[i - 1];
        const QString &behind = kFrameFrontToBack[i];
        QVERIFY2(frame.contains(front) && frame.contains(behind), qPrintable(front + behind));
        QVERIFY2(frame.value(front) > frame.value(behind),
                 qPrintable(front + QStringLiteral(" must lie in front of ") + behind));
    }
}

void TestWindow::text1LiesBehindFrame2()
{
    showAndActivate();
    QWidget *frame = find<QWidget>(QStringLiteral("Frame2"));
    QWidget *text1 = find<QWidget>(QStringLiteral("Text1"));
    QVERIFY(frame && text1);
    // Both are children of the window, so their rectangles are in the same coordinates and can be
    // compared directly.
    QVERIFY(frame->geometry().contains(text1->geometry()));
    // Nowhere on Text1 can the learner click it or see it: Frame2 covers every point.
    for (const QPoint &corner : {text1->geometry().topLeft(), text1->geometry().bottomRight(),
                                 text1->geometry().center()}) {
        // childAt() gives the topmost, innermost widget, which may be a label inside Frame2.
        // Text1's centre (636, 665) is (588, 65) within Frame2 and hits Label7, while its lower
        // right corner (688, 674) is (640, 74), beyond the labels, and hits Frame2 itself.
        QWidget *top = m_form->childAt(corner);
        QVERIFY(top);
        QVERIFY2(top == frame || frame->isAncestorOf(top), qPrintable(top->objectName()));
    }
    // Yet it is shown and can take the focus.
    QVERIFY(text1->isVisible());
    // Being covered does not stop a widget from taking the keyboard; Qt asks that it be visible
    // and enabled. The drill relies on this to give Text1 the focus during a period.
    text1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), text1);
}

void TestWindow::image1CoversImage2()
{
    auto *image1 = find<PictureView>(QStringLiteral("Image1"));
    auto *image2 = find<PictureView>(QStringLiteral("Image2"));
    QVERIFY(image1 && image2);
    // childAt() skips hidden children and both pictures start hidden, so both are shown first.
    // Image1 is shown last, but show() does not raise a widget: the answer comes from the
    // stacking.
    image2->show();
    image1->show();
    QCOMPARE(m_form->childAt(image1->geometry().center()), image1);
    // With Image1 gone, the same point must reach Image2, which proves that it was there and
    // merely covered.
    image1->hide();
    QCOMPARE(m_form->childAt(image2->geometry().center()), image2);
}

void TestWindow::label3IsClippedAtTheRightEdge()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QWidget *label3 = find<QWidget>(QStringLiteral("Label3"));
    QVERIFY(label3);
    QCOMPARE(label3->parentWidget(), m_form.get());
    // QRect::right() is the last column inside: 776 + 281 - 1 = 1056, well past the window's last
    // column, 1017.
    QVERIFY(label3->geometry().right() >= m_form->width());
    // Only the part inside the client area is shown: 1018 - 776 pixels of its 281.
    QCOMPARE(label3->visibleRegion().boundingRect(), QRect(0, 0, 242, 49));
}

void TestWindow::startUpState()
{
    // Checked before the window is shown, so this is the state that construction and loading alone
    // leave behind.
    QVERIFY(!m_form->timer(QStringLiteral("Timer1"))->isActive());
    QVERIFY(!m_form->timer(QStringLiteral("Timer2"))->isActive());

    auto *combo = find<QComboBox>(QStringLiteral("Combo1"));
    QVERIFY(combo);
    // Nothing is chosen at first; starting a period in this state gives one minute, as
    // keyboardOnlyPeriods shows.
    QCOMPARE(combo->currentIndex(), -1);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, QStringList({"一分鐘", "五分鐘", "十分鐘", "十五分鐘", "二十分鐘", "三十分鐘",
                                 "自訂…"}));

    const QList<std::pair<QString, QString>> captions = {
        {"Label1", "---"},        {"Label2", "---"},        {"Label3", "---"},
        {"Label4", "正確字數："}, {"Label5", "錯誤字數："}, {"Label6", "平均速度："},
        {"Label7", "使用時間："}};
    for (const auto &[name, caption] : captions) {
        auto *label = find<QLabel>(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), caption);
    }

    QVERIFY(find<QPushButton>(QStringLiteral("Command1"))->isEnabled());

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    for (const QString &name : {QStringLiteral("Image1"), QStringLiteral("Image2")}) {
        auto *image = find<PictureView>(name);
        // Polled, since decoding waits for the first paint. Having a picture and showing it are
        // separate: the two feedback pictures are ready here but stay hidden until they are
        // needed.
        QTRY_VERIFY2(image->hasPicture(), qPrintable(name)); // decoded after the first paint
        QVERIFY2(image->placeholderText().isEmpty(), qPrintable(name));
        QVERIFY2(!image->isVisible(), qPrintable(name));
    }
    auto *image3 = find<PictureView>(QStringLiteral("Image3"));
    // Unlike the feedback pictures, the letter's box is on show but empty, with no placeholder
    // text, because no letter has been drawn yet.
    QVERIFY(!image3->hasPicture());
    QVERIFY(image3->placeholderText().isEmpty());

    const wq::drill::DrillState &state = m_form->drill().state();
    // QCOMPARE wants the same type on both sides. Casting to qint64 keeps these lines valid
    // whatever integer type each counter has.
    QCOMPARE(qint64(state.TimeLeft), qint64(0));
    QCOMPARE(qint64(state.ChosenTime), qint64(0));
    QCOMPARE(qint64(state.TotalTime), qint64(0));
    QCOMPARE(qint64(state.CorrectCount), qint64(0));
    QCOMPARE(qint64(state.WrongCount), qint64(0));
    QCOMPARE(qint64(state.ExpectedKey), qint64(0));
    QCOMPARE(m_endCalls, 0);
}

void TestWindow::builtDeckGivesNoPictureMessage()
{
    // init() loaded the window with the deck the build made. Its first paint is signalled once,
    // after the paint, and the feedback pictures are decoded then: any message about the deck
    // would come by then.
    QSignalSpy firstPaint(m_form.get(), &Form1::firstPaintDone);
    auto *correct = find<wq::platform::PictureView>(QStringLiteral("Image1"));
    // Still without a picture although load() has run, which shows that decoding is really put off
    // until after the first paint.
    QVERIFY(!correct->hasPicture());
    showAndActivate();
    QTRY_COMPARE(firstPaint.size(), 1);
    QVERIFY(correct->hasPicture());
    QVERIFY(find<wq::platform::PictureView>(QStringLiteral("Image2"))->hasPicture());
    // Two more paints, one queued and one immediate. The short wait lets the queued one happen,
    // and the signal must not come a second time.
    m_form->update();
    m_form->repaint();
    QTest::qWait(20);
    QCOMPARE(firstPaint.size(), 1);
    // value(0) gives a default message when the list is empty, so the text for a failure can be
    // built without a message being there.
    QVERIFY2(m_dialogs.messages.isEmpty(),
             qPrintable(m_dialogs.messages.value(0).text.replace(QStringLiteral("\r\n"), "\n")));
}

void TestWindow::seeThroughLetterPictureShowsTheBackground()
{
    // A letter picture with see-through parts (a PNG with alpha): the window's background shows
    // through them, to the pixel, after the first paint too, when only the parts under other
    // see-through controls stay decoded and the rest is decoded again.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(wq::test::makeDeckFolder(dir.path(), true));
    // The size of Image3's box at scale 1, so the picture is drawn pixel for pixel and its colours
    // can be compared without any resampling.
    QImage picture(433, 481, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y) {
        // Integer halving puts the border at 433 / 2 = 216: columns 0 to 215 stay transparent and
        // 216 to 432 become solid red.
        for (int x = picture.width() / 2; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(200, 0, 0));
    }
    // PNG data under a name ending in .bmp, so the picture has to be recognised by its content and
    // not by its file name.
    QVERIFY(wq::test::writeFile(dir.filePath(QStringLiteral("pic/a.bmp")),
                                wq::test::encoded(picture, "PNG")));

    // Takes the place of the window init() made, since that one reads the build's deck and this
    // test needs the folder prepared above.
    m_form = std::make_unique<Form1>(
        Form1::Services{dir.path(), &m_dialogs, &m_clock, &m_random, [this] { ++m_endCalls; }});
    QSignalSpy firstPaint(m_form.get(), &Form1::firstPaintDone);
    m_form->load();
    showAndActivate();
    QTRY_COMPARE(firstPaint.size(), 1);
    auto *box = find<wq::platform::PictureView>(QStringLiteral("Image3"));
    const QRect place = box->geometry();
    // The reference: the same part of the window before any letter is shown, with the background
    // and whatever else is drawn there.
    const QImage empty = m_form->grab(place).toImage();

    // Scripts the random source so that the next draw gives 'a', the letter whose picture was
    // replaced. Starting again at index 0 makes the new value the first one read.
    m_random.values = {wq::test::randomFor('a')};
    m_random.nextIndex = 0;
    m_form->drill().ChangeText();
    QCOMPARE(m_form->drill().shownLetter(), 'a');
    QVERIFY(box->hasPicture());
    // Grabs the window and not the box, so the picture is combined with what lies behind it, as on
    // the screen.
    const QImage shown = m_form->grab(place).toImage();
    QCOMPARE(shown.size(), empty.size());
    // Each seventh pixel in both directions, 69 rows of 62, is enough to show both halves. Around
    // the border the samples fall on column 210, still background, and column 217, already red.
    for (int y = 0; y < shown.height(); y += 7) {
        for (int x = 0; x < shown.width(); x += 7) {
            const QColor expected =
                x < shown.width() / 2 ? empty.pixelColor(x, y) : QColor(200, 0, 0);
            if (shown.pixelColor(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixelColor(x, y).name(), expected.name())));
        }
    }
}

void TestWindow::theProgramEndsAtOnce_data()
{
    QTest::addColumn<bool>("duringPeriod"); // a period running, a feedback picture showing
    QTest::addColumn<bool>("byClosing");    // the window closed rather than Command2 clicked

    // Command2 is tried both with and without a running period, because ending must not wait for
    // the period or ask anything first.
    QTest::newRow("Command2") << false << false;
    QTest::newRow("Command2 during a period") << true << false;
    QTest::newRow("window closed") << false << true;
}

void TestWindow::theProgramEndsAtOnce()
{
    QFETCH(bool, duringPeriod);
    QFETCH(bool, byClosing);

    showAndActivate();
    if (duringPeriod) {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(m_form->timer(QStringLiteral("Timer1"))->isActive());
        // Shown by hand, so the state of a period with feedback on screen is reached without
        // typing a letter.
        find<QWidget>(QStringLiteral("Image1"))->show();
    }
    if (byClosing)
        QVERIFY(m_form->close());
    else
        QTest::mouseClick(find<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    // Exactly one call, however the end was asked for: none would leave the program running, and
    // two would mean that one way of ending sets off the other.
    QCOMPARE(m_endCalls, 1);
}

void TestWindow::everyCharacterHasAGlyphInItsFont()
{
    // Each control's texts with the font it draws them in.
    QList<std::pair<QString, QFont>> texts;
    // findChildren() goes through the whole tree, so the labels inside Frame2 are included.
    for (QLabel *label : m_form->findChildren<QLabel *>())
        texts.append({label->text(), label->font()});
    for (QPushButton *button : m_form->findChildren<QPushButton *>())
        texts.append({button->text(), button->font()});
    for (QGroupBox *frame : m_form->findChildren<QGroupBox *>())
        texts.append({frame->title(), frame->font()});
    for (QLineEdit *edit : m_form->findChildren<QLineEdit *>())
        texts.append({edit->text(), edit->font()});
    for (QComboBox *combo : m_form->findChildren<QComboBox *>()) {
        for (int i = 0; i < combo->count(); ++i)
            texts.append({combo->itemText(i), combo->font()});
    }
    // A lower bound on the texts keeps the loop below from passing merely because there was
    // nothing to check.
    QVERIFY(texts.size() >= 22); // 11 labels, 2 buttons, the frame, the edit box, 7 list items

    int chinese = 0;
    for (const auto &[text, font] : texts) {
        // QRawFont stands for one physical face and does no font merging. A character that Qt
        // would quietly borrow from another font therefore fails here, which is the purpose of the
        // check.
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY2(raw.isValid(), qPrintable(font.toString()));
        for (const QChar ch : text) {
            // Spaces leave no mark, so a missing glyph for one would not be seen.
            if (ch.isSpace())
                continue;
            chinese += ch.script() == QChar::Script_Han ? 1 : 0;
            QVERIFY2(raw.supportsCharacter(ch),
                     qPrintable(QStringLiteral("%1 (U+%2) of \"%3\" has no glyph in %4")
                                    .arg(ch)
                                    .arg(ch.unicode(), 4, 16, QLatin1Char('0'))
                                    .arg(text, raw.familyName())));
        }
    }
    // Shows that real Chinese text went through the loop. The start-up captions and list items
    // come to 75 Han characters, repeats counted.
    QVERIFY(chinese > 60);
}

void TestWindow::namedFontsResolveToTheirStyle()
{
    // QFontInfo tells which face the system really matched, while QFont holds only the request.
    // This test looks at both: first the request with asksFor(), then the face.
    const auto resolved = [this](const char *control) {
        return QFontInfo(find<QWidget>(QLatin1String(control))->font());
    };
    const QFontInfo ming = resolved("Command1");
    const QFontInfo kai = resolved("Label9(0)");
    const QFontInfo heavy = resolved("Label8(0)");
    QVERIFY(asksFor(find<QWidget>(QStringLiteral("Command1"))->font(), kMing));
    QVERIFY(asksFor(find<QWidget>(QStringLiteral("Label9(0)"))->font(), kKai));
    QVERIFY(asksFor(find<QWidget>(QStringLiteral("Label8(0)"))->font(), kHeavyMing));

    QVERIFY2(wq::test::kMingFaces.contains(ming.family()), qPrintable(ming.family()));
    QVERIFY2(wq::test::kKaiFaces.contains(kai.family()), qPrintable(kai.family()));
    QVERIFY2(wq::test::kHeavyMingFaces.contains(heavy.family()), qPrintable(heavy.family()));
    // Label8's row asks for regular weight, but the title must still look heavy, so the matched
    // face itself has to be at least bold.
    QVERIFY2(heavy.weight() >= QFont::Bold, qPrintable(QString::number(heavy.weight())));
    QVERIFY(ming.bold());
    QVERIFY(kai.bold());
}

// Screens the window is drawn smaller on, by the free area the window may take (panels left out,
// device-independent pixels). The window system's frame is allowed for with
// wq::app::kFrameAllowance: 16 pixels across, 48 down.
void TestWindow::windowScalesToFitTheScreen_data()
{
    // Expected values come from the free area less the allowance: the smaller of the two ratios to
    // 1018 x 732, held between 0.7 and 1, and then both sides of the window rounded to whole
    // pixels.
    QTest::addColumn<QSize>("available");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QSize>("client");

    // clang-format off
    QTest::newRow("1280 x 1024: as designed") << QSize(1280, 1024) << 1.0 << QSize(1018, 732);
    QTest::newRow("no area given: the offscreen screen's 1280 x 1024")
        << QSize() << 1.0 << QSize(1018, 732);
    // The limit case: 1018 + 16 = 1034 and 732 + 48 = 780, so the full size still fits with
    // nothing to spare.
    QTest::newRow("just holds the window and its frame") << QSize(1034, 780) << 1.0 << QSize(1018, 732);
    // 779 - 48 leaves 731 rows for 732, so the height decides; the width becomes 1018 x 731 / 732
    // = 1016.6, rounded to 1017.
    QTest::newRow("one pixel too short") << QSize(1034, 779) << 731.0 / 732 << QSize(1017, 731);
    QTest::newRow("1366 x 768 laptop, 32-pixel panel")
        << QSize(1366, 736) << 688.0 / 732 << QSize(957, 688);
    // In device-independent pixels the 1080 rows are 720; the panel leaves 690 and the frame 642.
    // The width follows as 1018 x 642 / 732 = 892.8, rounded to 893.
    QTest::newRow("1920 x 1080 at 150 %, 30-pixel panel")
        << QSize(1280, 690) << 642.0 / 732 << QSize(893, 642);
    QTest::newRow("1024 x 600") << QSize(1024, 600) << 552.0 / 732 << QSize(768, 552);
    // The one row where the width is the tighter side: 800 - 16 = 784 gives 0.770, while the
    // height alone would allow the full size. The height becomes 563.7, rounded to 564.
    QTest::newRow("800 x 1280 portrait: the width decides")
        << QSize(800, 1280) << 784.0 / 1018 << QSize(784, 564);
    // Fitting would need (480 - 48) / 732 = 0.59, which is below the limit, so the scale stops at
    // 0.7 and the window is larger than the free area.
    QTest::newRow("640 x 480: the smallest scale") << QSize(640, 480) << 0.7 << QSize(713, 512);
    QTest::newRow("320 x 240: still the smallest scale") << QSize(320, 240) << 0.7 << QSize(713, 512);
    // clang-format on
}

void TestWindow::windowScalesToFitTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(qreal, scale);
    QFETCH(QSize, client);

    // An invalid size stands for no area given, and the function must then answer exactly 1. The
    // other results are fractions such as 731 / 732, hence the small tolerance.
    if (available.isValid())
        QVERIFY(qAbs(wq::app::windowScale(available) - scale) < 1e-9);
    else
        QCOMPARE(wq::app::windowScale(available), 1.0);
    const std::unique_ptr<Form1> form = makeForm(available);
    QVERIFY(qAbs(form->scale() - scale) < 1e-9);
    QCOMPARE(form->size(), client);
    // The smaller window is just as fixed in size as the full one.
    QCOMPARE(form->minimumSize(), client);
    QCOMPARE(form->maximumSize(), client);
    // The window with the allowance for its frame lies inside the area, unless the screen is too
    // small even for the smallest scale.
    if (available.isValid() && scale > wq::app::kSmallestWindowScale) {
        // The laptop row fits exactly in height: 688 + 48 = 736. Rows at the smallest scale are
        // left out because they may stick out, as 713 + 16 = 729 does on a screen 640 wide.
        const QSize framed = client.grownBy(wq::app::kFrameAllowance);
        QVERIFY2(framed.width() <= available.width() && framed.height() <= available.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(framed.width()).arg(framed.height())));
    }
}

void TestWindow::everyControlScalesByTheWindowsFactor_data()
{
    // Just screens that force a smaller window, since the test demands a scale below 1.
    QTest::addColumn<QSize>("available");
    QTest::newRow("1366 x 768 laptop, 32-pixel panel") << QSize(1366, 736);
    QTest::newRow("1024 x 600") << QSize(1024, 600);
    QTest::newRow("the smallest scale") << QSize(640, 480);
}

void TestWindow::everyControlScalesByTheWindowsFactor()
{
    QFETCH(QSize, available);
    const std::unique_ptr<Form1> form = makeForm(available);
    const qreal scale = form->scale();
    QVERIFY(scale < 1);

    // Fonts shrink by the factor too, to the whole pixel at or just below the exact size: glyph
    // advances are whole pixels, so a fractional size would widen every line.
    const qreal pixelsPerPoint = form->logicalDpiY() / 72.0;
    // True when the drawn size is a whole number of pixels, no larger than the exact one and less
    // than a pixel below it. At 96 dpi, 18 points are 24 pixels; at 688 / 732 that is 22.56
    // exactly, so 22 pixels, or 16.5 points, are expected.
    const auto scaledFontSize = [&](qreal designed, qreal drawn) {
        const qreal pixels = drawn * pixelsPerPoint;
        const qreal exact = designed * scale * pixelsPerPoint;
        return qAbs(pixels - std::round(pixels)) < 1e-6 && pixels <= exact + 1e-6 &&
               pixels > exact - 1;
    };

    // The window's own font, used by the list, the frame and the key field.
    QVERIFY2(scaledFontSize(wq::app::windowDefaultFont().pointSize, form->font().pointSizeF()),
             qPrintable(QString::number(form->font().pointSizeF())));
    // Shrinking must change the size alone: the scaled font still asks for the designed family or
    // its substitutes.
    QVERIFY(asksFor(form->font(), wq::app::windowDefaultFont().family));

    int controls = 0;
    // Goes through the program's own table and not through the rows written out above. Those fix
    // the design at full size; here only the relation between design and drawing is tested.
    for (const wq::app::ControlRow &row : wq::app::controlTable()) {
        if (row.kind == wq::app::ControlKind::Timer)
            continue;
        QWidget *widget = form->control(row.name);
        QVERIFY2(widget, qPrintable(row.name));
        ++controls;
        // Each edge lies within half a pixel of the designed edge times the factor.
        const QRect drawn = widget->geometry();
        // The edges are tested and not the width, because rounding each edge can leave the width
        // nearly a pixel off. Command1 at 688 / 732 has edges at 52.63 and 196.44, drawn at 53 and
        // 196: 143 wide, where its scaled width is 143.80. Left plus width is used because
        // QRect::right() is one less.
        const auto near = [&](int edge, int twips) {
            return qAbs(edge - twips * scale / wq::app::kTwipsPerPixel) <= 0.5;
        };
        QVERIFY2(near(drawn.left(), row.left) && near(drawn.top(), row.top) &&
                     near(drawn.left() + drawn.width(), row.left + row.width) &&
                     near(drawn.top() + drawn.height(), row.top + row.height),
                 qPrintable(row.name));

        const QFont font = widget->font();
        if (row.font.family.isEmpty()) {
            QCOMPARE(font, form->font());
        } else {
            QVERIFY2(asksFor(font, row.font.family), qPrintable(row.name));
            QVERIFY2(
                scaledFontSize(row.font.pointSize, font.pointSizeF()),
                qPrintable(QStringLiteral("%1 at %2 pt").arg(row.name).arg(font.pointSizeF())));
        }
    }
    // The 21 rows less the two timers. The count shows that the loop met them all.
    QCOMPARE(controls, 19);
}

void TestWindow::noCaptionIsCutOff_data()
{
    QTest::addColumn<QSize>("available");
    QTest::newRow("as designed") << QSize(1280, 1024);
    QTest::newRow("1366 x 768 laptop, 32-pixel panel") << QSize(1366, 736);
    QTest::newRow("1024 x 600") << QSize(1024, 600);
    QTest::newRow("the smallest scale") << QSize(640, 480);
}

void TestWindow::noCaptionIsCutOff()
{
    QFETCH(QSize, available);
    const std::unique_ptr<Form1> form = makeForm(available);
    // A second window at scale 1, the measure for how far a caption may be shrunk to fit even
    // without a small screen.
    const std::unique_ptr<Form1> designed = makeForm(QSize(1280, 1024));
    // The counters and results as long as a 30-minute period makes them.
    const QList<std::pair<QString, QString>> texts = {
        {"Label1", "正確 :  1234"},         {"Label2", "錯誤 :  1234"},
        {"Label3", "時間尚餘 : 1799.9 秒"}, {"Label4", "正確字數： 1234"},
        {"Label5", "錯誤字數： 1234"},      {"Label6", "平均速度：0.686 字每秒"},
        {"Label7", "使用時間：1800 秒"}};
    for (Form1 *window : {form.get(), designed.get()}) {
        for (const auto &[name, text] : texts)
            qobject_cast<QLabel *>(window->control(name))->setText(text);
        // Both windows are shown before measuring; visibleRegion() is empty for a widget that is
        // not on show.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Labels: the caption is laid out again at the smaller size, as it is at the designed size
    // (the label's own shrinking of a caption too long for it at most one step further), and
    // fits the part of the label that is on show.
    for (auto *label : form->findChildren<wq::platform::CaptionLabel *>()) {
        const QString name = label->objectName();
        auto *reference = designed->findChild<wq::platform::CaptionLabel *>(name);
        QVERIFY2(reference, qPrintable(name));
        // drawnFont() is what the label really draws with, font() what it was given. A ratio of 1
        // means the caption fitted without further shrinking.
        const QFont drawn = label->drawnFont();
        const qreal ratio = drawn.pointSizeF() / label->font().pointSizeF();
        const qreal designedRatio =
            reference->drawnFont().pointSizeF() / reference->font().pointSizeF();
        // Measured against the full-size window, because a caption may need shrinking there as
        // well. A reference ratio of 0.9 allows 0.855 here, and one of 1 allows 0.95.
        QVERIFY2(ratio >= designedRatio * 0.95 - 1e-9,
                 qPrintable(QStringLiteral("%1 drawn at %2 of its font, %3 at the designed size")
                                .arg(name)
                                .arg(ratio)
                                .arg(designedRatio)));
        // The visible part matters for Label3, whose right end lies outside the window: its text
        // must fit what can be seen, not the whole label.
        const QRect shown = label->visibleRegion().boundingRect() & label->contentsRect();
        // Lays the text out with the label's wrapping and alignment within the visible width, so
        // the height grows with the number of lines.
        const QRectF needed = QFontMetricsF(drawn).boundingRect(
            QRectF(shown), Qt::TextWordWrap | label->alignment(), label->text());
        QVERIFY2(needed.width() <= shown.width() + 0.5 && needed.height() <= shown.height() + 0.5,
                 qPrintable(QStringLiteral("%1: \"%2\" needs %3 x %4, %5 x %6 on show")
                                .arg(name, label->text())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(shown.width())
                                .arg(shown.height())));
    }

    // Buttons: the caption within the button's contents.
    for (auto *button : form->findChildren<QPushButton *>()) {
        // The option is filled by hand because the widget's own initStyleOption() is protected.
        // initFrom() supplies the rectangle, state and font metrics; the style then tells how much
        // room its borders leave.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics(button->font());
        QVERIFY2(metrics.horizontalAdvance(button->text()) <= contents.width() &&
                     metrics.height() <= contents.height(),
                 qPrintable(button->objectName()));
    }

    // The list: every item within the field that shows the chosen one.
    auto *list = form->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QStyleOptionComboBox listOption;
    listOption.initFrom(list);
    // initFrom() knows nothing of options special to combo boxes. With the frame set, the style
    // takes its border off the field, which gives the room that is really there.
    listOption.frame = true;
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &listOption,
                                                      QStyle::SC_ComboBoxEditField, list);
    const QFontMetrics listMetrics(list->font());
    for (int i = 0; i < list->count(); ++i) {
        // Measures the rectangle around the glyphs and not the full line height, since the list is
        // only 20 pixels high even at full size.
        const QRect ink = listMetrics.boundingRect(list->itemText(i));
        QVERIFY2(ink.width() <= field.width() && ink.height() <= field.height(),
                 qPrintable(QStringLiteral("%1 needs %2 x %3 in %4 x %5")
                                .arg(list->itemText(i))
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(field.width())
                                .arg(field.height())));
    }

    // The frame's caption within the frame.
    auto *frame = form->findChild<QGroupBox *>(QStringLiteral("Frame2"));
    // The style places the title from these values. The text and the alignment decide the title's
    // rectangle, and the sub-controls name the parts the box is made of.
    QStyleOptionGroupBox frameOption;
    frameOption.initFrom(frame);
    frameOption.text = frame->title();
    frameOption.lineWidth = 1;
    frameOption.textAlignment = frame->alignment();
    frameOption.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &frameOption,
                                                         QStyle::SC_GroupBoxLabel, frame);
    QVERIFY(frame->rect().contains(caption));
    // The title's rectangle may have been cut to the frame's width, so being inside the frame is
    // not enough; the text must also fit the rectangle.
    QVERIFY(QFontMetrics(frame->font()).horizontalAdvance(frame->title()) <= caption.width());
}

void TestWindow::backgroundIsDrawnAtTheWindowsScale()
{
    const std::unique_ptr<Form1> form = makeForm(QSize(1024, 600));
    QCOMPARE(form->size(), QSize(768, 552));
    // With this attribute Qt does not clear the area before a paint, so the window has to fill
    // each of its pixels itself.
    QVERIFY(form->testAttribute(Qt::WA_OpaquePaintEvent));
    // The window alone, without its controls: the designed part of the background, smaller.
    QImage drawn(form->size(), QImage::Format_RGB32);
    // The flags leave out DrawChildren, which keeps the controls out of the picture.
    form->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage background(QStringLiteral(":/background.jpg"));
    QVERIFY(!background.isNull());
    // The expected picture is made independently: the top left 1018 x 732 of the image is cut out
    // and then scaled. Scaling the whole image first would show a different part of it.
    const QImage expected =
        background.copy(QRect(0, 0, 1018, 732))
            .scaled(form->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    qint64 difference = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            difference +=
                qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    }
    // The mean difference per colour channel, over 3 x 768 x 552 = 1271808 values. A limit of 1.5
    // out of 255 forgives differences in rounding and smoothing, while a shifted or wrongly scaled
    // background would exceed it wherever the picture has detail.
    const double mean = double(difference) / (3.0 * drawn.width() * drawn.height());
    QVERIFY2(mean < 1.5, qPrintable(QString::number(mean)));
}

// The subsets hold only what the window itself draws. A file name in a message or a placeholder
// may hold anything: such characters are drawn from the full faces or fontconfig's fallbacks,
// never as an empty box.
void TestWindow::charactersBeyondTheFontSubsetsStillGetAGlyph_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // Mixes uncommon and common Han characters with Latin letters and an accented one, so a single
    // text has to draw on more than one range of characters.
    const QString rare = QStringLiteral("龘鬱鸞 /home/學生/圖片/é.bmp");
    QTest::newRow("Ming (the window's font: placeholders, boxes)") << "Image3" << rare;
    QTest::newRow("bold Ming") << "Command1" << rare;
    QTest::newRow("Kai") << "Label9(0)" << rare;
    QTest::newRow("heavy Ming") << "Label8(0)" << rare;
}

void TestWindow::charactersBeyondTheFontSubsetsStillGetAGlyph()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    // A text layout does the full font merging that real drawing does, in contrast to the single
    // QRawFont in everyCharacterHasAGlyphInItsFont. That is the point here: another face may step
    // in.
    QTextLayout layout(text, find<QWidget>(control)->font());
    layout.beginLayout();
    // The line is given no width, so endLayout() leaves it unlimited and the whole text stands on
    // this one line.
    layout.createLine();
    layout.endLayout();
    qsizetype drawn = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes()) {
            // Glyph 0 is the font's glyph for a missing character, usually drawn as an empty box.
            QVERIFY2(glyph != 0,
                     qPrintable(QStringLiteral("an empty box in %1").arg(font.familyName())));
            ++drawn;
        }
    }
    // One glyph per character, spaces included. Counting code points and not UTF-16 units keeps
    // this right for characters that take two units; the comparison also catches text that was
    // left out of the runs.
    QCOMPARE(drawn, text.toUcs4().size());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
