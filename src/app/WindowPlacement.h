#pragma once
// Where the window is and how large it is drawn there. This room finds the window system's frame,
// the screen the window opens on and that screen's free area, follows the window when the window
// system says it is on another screen, and chooses the scale (WindowScale.h) for each. It holds
// no widget: Form1 applies the scale it chooses (Form1::setScale) and, where it is told to, maps
// the window once more. The queries a window system answers live in platform/ (WindowFrame.h).

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QScreen;
class QWindow;

namespace wq::app {

// How the window system places a top-level window that changes its size.
enum class Placing
{
    // It keeps the window on the screen (X11 window managers; Qt's offscreen platform).
    KeepsOnScreen,
    // It places a window once, when it maps it, and keeps the top-left corner when the window
    // changes its size later; a window cannot move itself (Wayland). Sway, for one, leaves a
    // window that shrinks above the output's top edge, and one that grows past its bottom.
    OnlyWhenMapped,
};

class WindowPlacement : public QObject
{
    Q_OBJECT
public:
    // What the window system tells; tests replace it.
    struct Desktop
    {
        Placing placing = Placing::KeepsOnScreen;
        // The frame the window system says it will put round the window before it is shown, or
        // nothing. Asked at most once: one that does not answer is not waited for again.
        std::function<std::optional<QMargins>()> toldFrame;
        // The frame round the window once it is shown; null margins while it is not known.
        std::function<QMargins()> shownFrame;
        // Calls `changed` whenever the window system tells the frame of `window` anew, once it is
        // shown (mutter 44 and later draw X11 title bars from a client of their own, and tell
        // the frame only after the window is mapped).
        std::function<void(QWindow *window, std::function<void()> changed)> watchFrame;
        // The free area of a screen where the window system tells it and Qt does not (a
        // Wayland compositor's panels), or nothing: then Qt's available geometry.
        std::function<std::optional<QSize>(QScreen *)> workArea;
        // The name of the screen the window system will open a new window on where it tells
        // (a Wayland compositor's focused output), or empty.
        std::function<QString()> openingOutput;
    };

    // What the window does when the window system tells it where it is.
    enum class Step
    {
        Keep,   // the scale it has fits
        Resize, // takes the new scale, in place
        Remap,  // takes the new scale and is mapped once more, to be placed afresh
    };

    explicit WindowPlacement(Desktop desktop, QObject *parent = nullptr);

    // The desktop of the running Qt platform, for the window that `window` gives: with `create`,
    // the native window, made if need be (the frame is asked of a window that exists); without,
    // the window once it is shown, or none before.
    static Desktop desktopOf(std::function<QWindow *(bool create)> window);

    // The screen a new window opens on: the one the window system names, where it does (sway:
    // its focused output); otherwise, where the desktop spans several screens, the one under the
    // mouse pointer, where window managers (and Qt, where it places windows itself) put it.
    QScreen *openingScreen();

    qreal scale() const { return m_scale; }

    // The free area of `screen` for a window: panels left out, in device-independent pixels.
    QSize freeArea(QScreen *screen) const;

    // Before the window is shown: the scale for the free area of the screen it is expected to
    // open on (device-independent pixels, panels left out).
    qreal opening(const QSize &available);

    // The window is shown, or the window system has told its frame anew since: the frame may be
    // known now. The scale for the free area of the screen it is on; the window resizes in place.
    Step shown(const QSize &available);

    // The window system tells that the window is on another screen, with this free area: the
    // screen it really opened on, or one it was moved to. The window is mapped again at most
    // once, and only where the window system places windows only when it maps them and this is
    // the first screen it tells: no window there can know its screen before its first frame, and
    // resizing in place would leave part of it off that screen. Everywhere else, and later, it
    // resizes in place.
    Step entered(const QSize &available);

    // Follows `window` from now on: shown() for the screen it is on now, entered() for every
    // screen the window system tells later, and shown() again for every frame it tells later.
    // Each decision is told by `stepped`.
    void follow(QWindow *window);

Q_SIGNALS:
    void stepped(wq::app::WindowPlacement::Step step, qreal scale);

private:
    QScreen *toldOpeningScreen() const;
    qreal fittingScale(const QSize &available);
    QMargins frame();
    Step take(qreal scale, bool mayRemap);

    Desktop m_desktop;
    qreal m_scale = 1;
    bool m_frameAsked = false;
    std::optional<QMargins> m_toldFrame;
    bool m_screenTold = false;
    // The screen the window system said it opens the window on, asked once (openingScreen()).
    QPointer<QScreen> m_toldOpening;
};

} // namespace wq::app
