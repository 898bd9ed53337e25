#pragma once

#include <QLabel>

#include <optional>

namespace wq::platform {

// A label that wraps its caption within its rectangle at word boundaries. A caption that cannot
// fit its rectangle at the label's font size (a long word in a large font) is drawn at the
// largest smaller size that fits, down to 40 %; below that it is wrapped inside words and
// clipped. The label's font and text stay as they were set.
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);

    // The font the caption is drawn in now.
    QFont drawnFont() const;

    // The font and width the caption was designed for, when it is drawn at another size (a window
    // scaled for a small screen): its lines then break where they break at the designed size, and
    // a size that would break them elsewhere does not fit. A width of 0 lets the lines break
    // where they fall at the drawn size.
    void setDesignedLayout(const QFont &font, qreal width);
    // The caption as it is laid out: with a line separator where a designed line ends.
    QString laidOutText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The last answer of drawnFont() and what it was worked out for: fitting a caption lays it
    // out at several sizes, so it is done again only when the caption, font or size changes.
    struct Fitted
    {
        QString text;
        QFont font;
        QSizeF box;
        QFont drawn;
        QString laidOut;
    };
    mutable std::optional<Fitted> m_fitted;
    QFont m_designedFont;
    qreal m_designedWidth = 0;
};

} // namespace wq::platform
