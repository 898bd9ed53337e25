/*
 * Loads a picture file into an image or an error text, each failure returning early with a null
 * image, so a caller tests ok() before using the image.
 */
#include "PictureShape.h"

#include "DeckText.h"

#include <QFileInfo>
#include <QImageReader>

namespace wq::deckmaker {

PictureShape readPictureShape(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {{}, DeckText::tr("no picture file %1").arg(path)};
    QImageReader reader(path);
    // The size is asked for before decoding, so an oversized picture is refused without its pixels
    // being read; a side of exactly 4096 passes.
    const QSize size = reader.size();
    if (size.isValid() &&
        (size.width() > kMaxShapePictureSide || size.height() > kMaxShapePictureSide))
        return {{},
                DeckText::tr("the picture %1 is %2 × %3 pixels, more than %4 on a side")
                    .arg(path, QString::number(size.width()), QString::number(size.height()),
                         QString::number(kMaxShapePictureSide))};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, DeckText::tr("cannot read the picture %1: %2").arg(path, reader.errorString())};
    return {image.convertToFormat(QImage::Format_ARGB32_Premultiplied), {}};
}

} // namespace wq::deckmaker
