#pragma once
// Puts a made deck into a picture folder, all or nothing. Every file is first written into a
// hidden temporary folder beside its final place (inside the folder, or inside its parent when
// the folder is new), so that putting it in place is a rename on the same file system. Only when
// every file is written are they moved in; a move that fails puts back what was there before.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace wq::deckmaker {

struct DeckPicture
{
    QString fileName; // a.bmp and so on
    QImage image;
};

struct SamplePictures
{
    QString correctPath; // the sample deck's correct.bmp
    QString incorrectPath;
};

// Writes the pictures into folder, creating the folder when its parent exists, and copies in
// the sample's correct.bmp and incorrect.bmp unless the folder has its own. A sample picture that
// is missing is left out, with a note in `notes`: the drill shows a word in its place. Which
// folders may be written is FolderRules' to judge, before. Returns what went wrong (one line), or
// empty text when everything is in place.
// Writes one picture whole or not at all; the problem in words, or empty.
QString writePicture(const QString &path, const QImage &image, const char *format);

QString writeDeck(const QString &folder, const QList<DeckPicture> &pictures,
                  const SamplePictures &sample, QStringList *notes = nullptr);

} // namespace wq::deckmaker
