#pragma once
// The 24 letters a draw can give (the deck's letters, pictures/Deck.h) with the virtual-key code
// of each letter's key, which is the code of its upper-case letter.

#include "pictures/Deck.h"

#include <array>

namespace wq::drill {

struct Letter
{
    char name;   // lower case; also names the letter's picture file
    int keyCode; // virtual-key code of the letter's key
};

inline constexpr int kLetterCount = pictures::kDeckLetterCount;

inline constexpr std::array<Letter, kLetterCount> kLetters = [] {
    std::array<Letter, kLetterCount> letters{};
    for (std::size_t row = 0; row < letters.size(); ++row) {
        const char name = pictures::kDeckLetters[row];
        letters[row] = {name, 'A' + (name - 'a')};
    }
    return letters;
}();

// Draw n (1 to 24) selects row n of the table.
constexpr const Letter &letterForDraw(int draw)
{
    return kLetters[std::size_t(draw - 1)];
}

} // namespace wq::drill
