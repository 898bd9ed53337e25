#pragma once
// What every deck of pictures shares, whoever draws or shows it: the drill, wq-drill-deck and the
// build's sample deck (tools/generators/make_deck.cpp) read these facts from here and write them nowhere
// else. tools/generators/CMakeLists.txt reads kDeckLetters from this file to name the sample deck's files.

#include <QColor>
#include <QSize>

#include <string_view>

namespace wq::pictures {

// The letters a draw can give, in the drill's order: a to w, and y, never x or z (they do not
// come up in the drill). Each has a picture named after it, a.bmp and so on.
inline constexpr std::string_view kDeckLetters = "abcdefghijklmnopqrstuvwy";
inline constexpr int kDeckLetterCount = int(kDeckLetters.size());

constexpr bool isDeckLetter(char letter)
{
    return kDeckLetters.find(letter) != std::string_view::npos;
}

// The drill's letter picture box: a picture of this size is shown as it is, unscaled.
inline constexpr QSize kLetterPictureSize(433, 481);

// The smallest factor the window draws the letter picture at (the whole window drawn smaller on
// a small screen): the least a learner sees of a picture.
inline constexpr qreal kSmallestPictureScale = 0.7;

// The paper the letter pictures are drawn on, so that every deck looks alike.
inline constexpr QColor kPaperColour(246, 243, 236);

} // namespace wq::pictures
