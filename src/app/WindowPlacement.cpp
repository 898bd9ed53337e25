#include "WindowPlacement.h"

#include "WindowScale.h"

#include "platform/window/WindowFrame.h"
#include "platform/window/WorkArea.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace wq::app {

WindowPlacement::WindowPlacement(Desktop desktop, QObject *parent)
    : QObject(parent), m_desktop(std::move(desktop))
{
}

WindowPlacement::Desktop WindowPlacement::desktopOf(std::function<QWindow *(bool create)> window)
{
    Desktop desktop;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        desktop.placing = Placing::OnlyWhenMapped;
        // Qt takes no panel out of a Wayland output's area, and knows the output a window is on
        // only once it is shown there; the compositor may tell both.
        desktop.workArea = [](QScreen *screen) {
            return platform::compositorWorkArea(screen->name());
        };
        desktop.openingOutput = [] { return platform::compositorOpeningOutput(); };
    }
    if (platform == QLatin1String("xcb")) {
        // The window manager tells the frame of a window that exists, mapped or not.
        desktop.toldFrame = [window] { return platform::requestedFrame(window(true)); };
        desktop.watchFrame = [](QWindow *shown, std::function<void()> changed) {
            platform::watchFrame(shown, std::move(changed));
        };
    }
    desktop.shownFrame = [window] {
        const QWindow *shown = window(false);
        return shown ? shown->frameMargins() : QMargins();
    };
    return desktop;
}

QScreen *WindowPlacement::toldOpeningScreen() const
{
    if (!m_desktop.openingOutput)
        return nullptr;
    const QString output = m_desktop.openingOutput();
    if (output.isEmpty())
        return nullptr;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->name() == output)
            return screen;
    }
    return nullptr;
}

QScreen *WindowPlacement::openingScreen()
{
    m_toldOpening = toldOpeningScreen();
    if (m_toldOpening)
        return m_toldOpening;
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

QSize WindowPlacement::freeArea(QScreen *screen) const
{
    if (m_desktop.workArea) {
        if (const std::optional<QSize> told = m_desktop.workArea(screen))
            return *told;
    }
    return screen->availableGeometry().size();
}

qreal WindowPlacement::opening(const QSize &available)
{
    m_scale = fittingScale(available);
    return m_scale;
}

WindowPlacement::Step WindowPlacement::shown(const QSize &available)
{
    return take(fittingScale(available), false);
}

WindowPlacement::Step WindowPlacement::entered(const QSize &available)
{
    const bool firstTold = !std::exchange(m_screenTold, true);
    return take(fittingScale(available), firstTold && m_desktop.placing == Placing::OnlyWhenMapped);
}

WindowPlacement::Step WindowPlacement::take(qreal scale, bool mayRemap)
{
    if (scale == m_scale)
        return Step::Keep;
    m_scale = scale;
    return mayRemap ? Step::Remap : Step::Resize;
}

qreal WindowPlacement::fittingScale(const QSize &available)
{
    // Where the designed window fits even with a generous allowance for the frame, nothing need
    // be asked; otherwise the real frame decides.
    if (windowScale(available, kFrameAllowance) == 1)
        return 1;
    return windowScale(available, frame());
}

QMargins WindowPlacement::frame()
{
    if (m_desktop.shownFrame) {
        if (const QMargins shown = m_desktop.shownFrame(); !shown.isNull())
            return shown;
    }
    if (!std::exchange(m_frameAsked, true) && m_desktop.toldFrame) {
        m_toldFrame = m_desktop.toldFrame();
        // A window manager that frames windows only once they are mapped (mutter 44 and later)
        // tells a frame of nothing before: that is no answer.
        if (m_toldFrame && m_toldFrame->isNull())
            m_toldFrame.reset();
    }
    return m_toldFrame.value_or(kFrameAllowance);
}

void WindowPlacement::follow(QWindow *window)
{
    const auto report = [this](Step step) { Q_EMIT stepped(step, m_scale); };
    // A window the window system has not yet shown on an output says it is on the primary
    // screen (Qt on Wayland); the screen the compositor says it opens windows on is the better
    // guess, until the window system tells.
    QScreen *screen = window->screen();
    if (m_desktop.placing == Placing::OnlyWhenMapped && m_toldOpening)
        screen = m_toldOpening;
    if (screen)
        report(shown(freeArea(screen)));
    // After the move that changed the screen is done: a size set while the window system is still
    // moving the window is undone by the move.
    connect(
        window, &QWindow::screenChanged, this,
        [report, this, watched = QPointer<QWindow>(window)] {
            if (QScreen *screen = watched ? watched->screen() : nullptr)
                report(entered(freeArea(screen)));
        },
        Qt::QueuedConnection);
    if (m_desktop.watchFrame) {
        m_desktop.watchFrame(window, [report, this, watched = QPointer<QWindow>(window)] {
            if (QScreen *screen = watched ? watched->screen() : nullptr)
                report(shown(freeArea(screen)));
        });
    }
}

} // namespace wq::app
