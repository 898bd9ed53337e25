#pragma once
// Letters whose pictures a learner cannot tell apart. The drill may show a letter picture smaller
// than it was drawn (the whole window drawn smaller on a small screen), so two pictures are
// compared as the drill shows them at its smallest, and pictures that differ in no more than a
// speck there are as good as the same: a compatibility ideograph and its ordinary form, drawn
// from one glyph, or the same shapes given to two keys.

#include "DeckProblem.h"

#include <QImage>
#include <QList>

namespace wq::deckmaker {

struct LetterPicture
{
    char letter = 0;
    int line = 0; // of the shape file
    QImage image;
};

// Pixels that differ between two pictures, as the drill shows them at its smallest, as a share
// of the ink (dark pixels) of the one with less ink: 0 for identical pictures.
double pictureDifference(const QImage &first, const QImage &second);

// Below this share of differing ink, two pictures count as the same. Identical glyphs differ by
// nothing; the closest pairs of different characters (王 and 玉, one dot apart; 己 and 已) by a
// quarter of their ink and more.
inline constexpr double kLookAlikeDifference = 0.05;

// One problem for each group of letters whose pictures look the same, naming the letters and
// their lines, on the last one's line.
QList<DeckProblem> lookAlikes(const QList<LetterPicture> &pictures);

} // namespace wq::deckmaker
