#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace wq::platform {

// A picture box: stretches whatever picture it is given to its own size, or shows a plain
// placeholder text where a picture could not be read. Empty until given either.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void showPlaceholder(const QString &text);
    void clear();

    bool hasPicture() const { return !m_picture.isNull(); }
    QString placeholderText() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();

    QImage m_picture;
    QPixmap m_scaled; // m_picture stretched to the box at the screen's pixel density
    QString m_placeholder;
};

} // namespace wq::platform
