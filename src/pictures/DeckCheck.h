#pragma once
// What the program tells the learner about its deck at start-up: which of the deck's pictures
// cannot be used and why, the word a feedback box shows instead of a picture it cannot show, and
// the one message that names every unusable picture. No widgets here: the window shows what this
// decides.

#include "PictureFolder.h"

#include <QList>
#include <QString>

#include <array>

namespace wq::pictures {

struct PictureProblem
{
    QString path;
    QString reason;

    friend bool operator==(const PictureProblem &, const PictureProblem &) = default;
};

// Every file of the deck judged from the file system and its header alone (checkPicture), in the
// deck's order: one problem for each file that cannot be used.
QList<PictureProblem> checkDeck(const PictureFolder &folder);

// A feedback picture: its file, and the word its box shows when the file cannot be shown (feedback
// still works without the picture).
struct FeedbackPicture
{
    QString path;
    QString word;
};
// The correct picture, then the incorrect one.
std::array<FeedbackPicture, 2> feedbackPictures(const PictureFolder &folder);

// The warning that names every unusable picture, one line each with its reason, and says what the
// drill needs; lines end in CR LF. Empty text when there is no problem.
QString unusablePicturesText(const QList<PictureProblem> &problems);
QString unusablePicturesTitle();

} // namespace wq::pictures
