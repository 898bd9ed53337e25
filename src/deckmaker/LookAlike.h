#pragma once
// Letters whose pictures a learner cannot tell apart. The drill may show a letter picture smaller
// than it was drawn (the whole window drawn smaller on a small screen), so two pictures are
// compared as the drill shows them at its smallest, and pictures that differ in no more than a
// speck there are as good as the same: a compatibility ideograph and its ordinary form, drawn
// from one glyph, or the same shapes given to two keys.
//
// A radical, a stroke or a compatibility form (⻏, ㇑, ⼈, U+2F800) is a form of an ordinary
// character, and many faces draw the two alike even where the picture's own faces differ in
// style (the Kai face has 丨 but not ㇑, so ㇑ comes from another face). A picture of one such form
// is therefore also compared with the other picture's character drawn in the same face, in each
// of the drill's faces that has both, with a tolerance of a stroke's wobble.

#include "DeckProblem.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace wq::deckmaker {

struct LetterPicture
{
    char letter = 0;
    int line = 0; // of the shape file
    QImage image;
    QStringList shapes; // what the picture shows, for the comparison of forms
};

// Pixels that differ between two pictures, as the drill shows them at its smallest, as a share
// of the ink (dark pixels) of the one with less ink: 0 for identical pictures.
double pictureDifference(const QImage &first, const QImage &second);

// Below this share of differing ink, two pictures count as the same. Identical glyphs differ by
// nothing; the closest pairs of different characters (王 and 玉, one dot apart; 己 and 已) by a
// quarter of their ink and more.
inline constexpr double kLookAlikeDifference = 0.05;

// Whether a character is a form of another: CJK Radicals Supplement, Kangxi Radicals, CJK
// Strokes, CJK Compatibility Ideographs and their supplement.
bool isFormCharacter(char32_t codePoint);

// Ink of one picture more than kFormTolerance pixels from any ink of the other (as the drill shows
// them at its smallest), as a share of its ink; the larger of the two ways.
double formDifference(const QImage &first, const QImage &second);
inline constexpr int kFormTolerance = 2;

// Below this, a form and a character drawn in one face look alike. The radical and stroke pairs
// ⻏ and 阝, ㇑ and 丨, ㇐ and 一 differ by 0.01, 0.05 and 0.10 in the face that draws them most
// alike (Noto Serif CJK); strokes of another direction or shape (㇐ and ㇑, 乙 and ㇠) by more
// than 0.6. A form beside a character that differs only in a stroke's length (⼟ and 士) may fall
// below it in that face too: the learner is then told to type the ordinary character.
inline constexpr double kFormLookAlike = 0.12;

// Whether two one-character pictures, one of them a form, look alike in some face that has both.
bool formsLookAlike(const QStringList &first, const QStringList &second);

// Whether two pictures show the same shapes in the same order once each is in Unicode's canonical
// form: U+2F800 is 丽 and U+FA10 is 塚, however differently the installed faces draw them (a face
// that has U+2F800 draws it in its own style beside the Kai face's 丽).
bool sameShapes(const QStringList &first, const QStringList &second);

// One problem for each group of letters whose pictures look the same, naming the letters and
// their lines, on the last one's line.
QList<DeckProblem> lookAlikes(const QList<LetterPicture> &pictures);

} // namespace wq::deckmaker
