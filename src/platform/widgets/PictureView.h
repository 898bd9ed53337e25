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
    // Gives up the picture, so that the next one can be decoded into its memory. The box keeps
    // what it drew until it is given a picture or a placeholder.
    QImage takePicture();
    void showPlaceholder(const QString &text);

    bool hasPicture() const { return !m_picture.isNull(); }
    QString placeholderText() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();
    void setOpaque();

    QImage m_picture;
    // m_picture stretched to the box at the screen's pixel density; none when the picture already
    // has the box's size, and m_picture is drawn as it is.
    QPixmap m_scaled;
    QString m_placeholder;
};

} // namespace wq::platform
