#pragma once
// The window's background: a picture of the program's own pattern
// (tools/generators/make_background.cpp), kept as a JPEG among the program's resources.
// After the first paint only the parts under see-through controls are redrawn, so only those stay
// decoded (a few hundred kilobytes instead of 3 MB); any other part asked for later is decoded
// again from the JPEG, to the same pixels.

#include <QImage>
#include <QRegion>
#include <QString>

#include <future>
#include <vector>

class QPainter;

namespace wq::app {

class Background
{
public:
    Background() = default;
    // The part of the picture at `resource` inside (0, 0, designed): the window's size as
    // designed. A window drawn smaller (on a small screen) shows it scaled to `window`. It is
    // decoded on a thread of its own while the window is built and shown, ready for the first
    // paint.
    Background(QString resource, const QSize &designed, const QSize &window);
    Background(Background &&) = default;
    Background &operator=(Background &&) = default;
    ~Background();

    // The parts to keep decoded after the first paint.
    void setRedrawnParts(const QRegion &parts) { m_redrawn = parts; }

    // Draws the background inside `region`, in window coordinates. Returns the part of `region`
    // it has no picture for (none, unless the picture is smaller than the window or unreadable),
    // for the window to fill.
    QRegion paint(QPainter &painter, const QRegion &region);

    // Called once the first paint is done: keeps the redrawn parts and lets the whole go.
    void keepOnlyRedrawnParts();

    // Bytes of decoded pixels held now.
    qsizetype heldBytes();

private:
    struct Part
    {
        QRect rect;
        QImage pixels;
    };
    // The whole picture, once decoded, moved from m_decoding to m_whole (waiting for it).
    void takeDecoded();

    QString m_resource;
    QSize m_designed;
    QRect m_rect;                   // the window
    std::future<QImage> m_decoding; // the whole picture, until the window's first paint
    QImage m_whole;                 // from the first paint until keepOnlyRedrawnParts()
    QRegion m_redrawn;
    std::vector<Part> m_parts;
};

} // namespace wq::app
