#pragma once
// What every deck of pictures shares, whoever draws or shows it: the drill, wq-drill-deck and the
// build's sample deck (tools/generators/make_deck.cpp). The letters, file names and feedback size
// come from Deck.facts, which the build reads too.

#include "pictures/DeckFacts.h"

#include <QChar>
#include <QColor>
#include <QLatin1String>
#include <QSize>
#include <QString>

#include <string_view>

namespace wq::pictures {

// The letters a draw can give, in the drill's order: a to w, and y, never x or z.
inline constexpr std::string_view kDeckLetters = facts::kLetters;
inline constexpr int kDeckLetterCount = int(kDeckLetters.size());

constexpr bool isDeckLetter(char letter)
{
    return kDeckLetters.find(letter) != std::string_view::npos;
}

// A letter's picture file, named in lower case: k gives k.bmp.
inline QString letterFileName(char letter)
{
    return QChar::fromLatin1(letter).toLower() + QLatin1String(facts::kLetterFileEnding);
}

inline QString correctFileName()
{
    return QLatin1String(facts::kCorrectFile);
}

inline QString incorrectFileName()
{
    return QLatin1String(facts::kIncorrectFile);
}

// The drill's letter picture box: a picture of this size is shown as it is, unscaled.
inline constexpr QSize kLetterPictureSize(433, 481);

// The feedback pictures' box (correct and incorrect).
inline constexpr QSize kFeedbackPictureSize(facts::kFeedbackPictureWidth,
                                            facts::kFeedbackPictureHeight);

// The smallest factor the window draws the letter picture at (the whole window drawn smaller on
// a small screen): the least a learner sees of a picture.
inline constexpr qreal kSmallestPictureScale = 0.7;

// The paper the letter pictures are drawn on, so that every deck looks alike.
inline constexpr QColor kPaperColour(246, 243, 236);

} // namespace wq::pictures
