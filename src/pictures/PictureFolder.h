#pragma once
// The picture folder: `pic` beside the program file, with one picture per drawable letter and the
// correct and incorrect feedback pictures. Every path the program reads is formed here, and every
// read goes to the disk again: nothing is cached and nothing is ever written.

#include <QImage>
#include <QString>
#include <QStringList>

#include <utility>

namespace wq::pictures {

// Joins as plain text: folder, separator, "pic", separator, name. A folder that already ends in a
// separator (the root) gives two in a row, which the file system reads as one.
QString picturePath(const QString &programFolder, const QString &fileName);

class PictureFolder
{
public:
    explicit PictureFolder(QString programFolder) : m_programFolder(std::move(programFolder)) {}

    QString programFolder() const { return m_programFolder; }
    QString correctPath() const;
    QString incorrectPath() const;
    // The picture of a drawable letter, named in lower case: k gives <folder>/pic/k.bmp.
    QString letterPath(char letter) const;
    // The 26 files the drill reads: the two feedback pictures, then a to w and y.
    QStringList deckPaths() const;

private:
    QString m_programFolder;
};

struct LoadedPicture
{
    QImage image;
    QString error; // empty when the picture was read

    bool ok() const { return error.isEmpty(); }
};

// Largest picture the program decodes, checked against the header before any pixel is read:
// 25 million pixels (100 MB), below Qt's own allocation limit and far more than a box can show.
inline constexpr qint64 kMaxPixels = 25'000'000;

// Reads and decodes the file now, in any format Qt reads. A picture of the same size and format
// given in `reuse` lends its memory; a file cut short shows blank below, never the lent picture.
LoadedPicture loadPicture(const QString &path, QImage reuse = QImage());

// What is wrong with the file, judged from the file system and the picture's header alone
// (cheap enough for the whole deck at start-up), or empty text when it looks readable.
QString checkPicture(const QString &path);

} // namespace wq::pictures
