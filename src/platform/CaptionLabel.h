#pragma once

#include <QLabel>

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

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace wq::platform
