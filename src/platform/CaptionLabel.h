#pragma once

#include <QLabel>

namespace wq::platform {

// A label that wraps its caption within its width, at word boundaries where it can and inside a
// word that is wider than the label on its own (QLabel would cut such a word off at both
// edges). Text outside the label's rectangle is clipped.
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace wq::platform
