#pragma once
// A shape given as a picture file (a PNG or BMP named on a letter's line), for a shape that has
// no character of its own: read with limits, and drawn into the letter picture like a shape of
// text, scaled to the same height. Needs a QGuiApplication.

#include <QImage>
#include <QString>

namespace wq::deckmaker {

// Pictures larger than this on either side are refused: a shape is drawn a few hundred pixels
// high, and a huge file costs memory for nothing.
inline constexpr int kMaxShapePictureSide = 4096;

struct PictureShape
{
    QImage image; // ARGB, premultiplied; null when it could not be read
    QString error;

    bool ok() const { return error.isEmpty(); }
};

PictureShape readPictureShape(const QString &path);

} // namespace wq::deckmaker
