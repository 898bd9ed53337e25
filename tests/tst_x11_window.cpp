// The window on a real X server (run under Xvfb): it maps with a client area of 1018 x 732, its
// Chinese captions reach the screen as real glyphs, not as blanks or empty boxes, and a window
// manager tells the frame it will put round a window before the window is mapped.

#include "FakePlatform.h"

#include "app/Fonts.h"
#include "app/Form1.h"
#include "platform/window/WindowFrame.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

using wq::app::Form1;

namespace {

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isDark(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Pixels that are dark in one area and not in the other (the areas have the same size).
int differingPixels(const QImage &image, const QRect &a, const QRect &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += isDark(image.pixel(a.left() + x, a.top() + y)) !=
                             isDark(image.pixel(b.left() + x, b.top() + y))
                         ? 1
                         : 0;
        }
    }
    return count;
}

// The middle of a button, where its two-character caption is drawn (18 pt is 24 pixels).
QRect captionArea(const QRect &button)
{
    const QSize size(60, 28);
    return QRect(button.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

} // namespace

class TestX11Window : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowMapsAtItsClientSize();
    void chineseCaptionsRenderAsGlyphs();
    void windowManagerTellsTheFrameBeforeMapping();

private:
    QImage grabWindow();

    wq::test::FakeDialogs m_dialogs;
    wq::test::FakeClock m_clock;
    wq::test::ScriptedRandom m_random;
    int m_endCalls = 0;
    std::unique_ptr<Form1> m_form;
};

void TestX11Window::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    wq::app::installFontSubstitutes(QStringLiteral(WQ_BUILD_DIR));
    m_form = std::make_unique<Form1>(Form1::Services{
        QStringLiteral(WQ_BUILD_DIR), &m_dialogs, &m_clock, &m_random, [this] { ++m_endCalls; }});
    m_form->load();
    QVERIFY(m_dialogs.messages.isEmpty());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), 20000));
}

QImage TestX11Window::grabWindow()
{
    QScreen *screen = m_form->screen();
    return screen->grabWindow(m_form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void TestX11Window::windowMapsAtItsClientSize()
{
    QCOMPARE(m_form->size(), QSize(1018, 732));
    QWindow *window = m_form->windowHandle();
    QVERIFY(window);
    QVERIFY(window->isExposed());
    QCOMPARE(window->geometry().size(), QSize(1018, 732));
    QCOMPARE(window->title(), QStringLiteral("WQ 中文輔助字形練習程式"));
    // What the X server holds for the window is that size too.
    QTRY_COMPARE_WITH_TIMEOUT(grabWindow().size(), QSize(1018, 732), 20000);
}

void TestX11Window::chineseCaptionsRenderAsGlyphs()
{
    QWidget *command1 = m_form->control(QStringLiteral("Command1"));
    QWidget *command2 = m_form->control(QStringLiteral("Command2"));
    QWidget *hint = m_form->control(QStringLiteral("Label9(0)"));
    QVERIFY(command1 && command2 && hint);
    const QRect start = captionArea(command1->geometry()); // 開始
    const QRect leave = captionArea(command2->geometry()); // 離開
    const QRect hintArea = hint->geometry(); // 請選擇練習時間 (預設為一分鐘)

    // The screen fills in once the window has painted; give a slow machine time.
    QImage screen;
    QTRY_VERIFY_WITH_TIMEOUT((screen = grabWindow(),
                              darkPixels(screen, start) >= 100 && darkPixels(screen, leave) >= 100),
                             20000);

    // 開始 and 離開 share the character 開 but not its place; boxes or blanks would be equal.
    const int differing = differingPixels(screen, start, leave);
    QVERIFY2(differing >= 150, qPrintable(QString::number(differing)));

    // The hint's thirteen characters in black over the light background picture.
    const QImage background = QPixmap(QStringLiteral(":/background.jpg")).toImage();
    QVERIFY(!background.isNull());
    const int inBackground = darkPixels(background.convertToFormat(QImage::Format_RGB32), hintArea);
    const int inHint = darkPixels(screen, hintArea);
    QVERIFY2(inHint - inBackground >= 600,
             qPrintable(QStringLiteral("%1 dark pixels, %2 in the background alone")
                            .arg(inHint)
                            .arg(inBackground)));
    QVERIFY2(inHint < hintArea.width() * hintArea.height() / 2,
             qPrintable(QString::number(inHint)));
}

void TestX11Window::windowManagerTellsTheFrameBeforeMapping()
{
    // With no window manager there is no frame to be told: the window falls back on its allowance.
    QWindow bare;
    bare.create();
    QCOMPARE(wq::platform::requestedFrame(&bare, 300), std::nullopt);

    // Under a window manager that follows the desktop conventions, the frame it tells before the
    // window is mapped is the one the window then gets.
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QFAIL("openbox is not installed (tools/setup.sh installs it)");
    QProcess manager;
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY(manager.waitForStarted());
    const auto stop = qScopeGuard([&manager] {
        manager.terminate();
        manager.waitForFinished(5000);
    });
    QWindow framed;
    framed.resize(300, 200);
    framed.create();
    std::optional<QMargins> told;
    // openbox takes a moment to start and claim the screen.
    QTRY_VERIFY_WITH_TIMEOUT((told = wq::platform::requestedFrame(&framed, 200)).has_value(),
                             10000);
    QVERIFY(told->top() > told->bottom()); // a title bar above, a thin border below
    framed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&framed));
    QTRY_COMPARE(framed.frameMargins(), *told);
}

QTEST_MAIN(TestX11Window)
#include "tst_x11_window.moc"
