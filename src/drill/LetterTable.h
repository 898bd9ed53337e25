#pragma once
// The 24 letters a draw can give (a to w, and y: never x or z) with the virtual-key code of each
// letter's key, which is the code of its upper-case letter.

#include <array>

namespace wq::drill {

struct Letter
{
    char name;   // lower case; also names the letter's picture file
    int keyCode; // virtual-key code of the letter's key
};

inline constexpr int kLetterCount = 24;

inline constexpr std::array<Letter, kLetterCount> kLetters = [] {
    std::array<Letter, kLetterCount> letters{};
    int row = 0;
    for (char name = 'a'; name <= 'y'; ++name) {
        if (name != 'x')
            letters[std::size_t(row++)] = {name, 'A' + (name - 'a')};
    }
    return letters;
}();

// Draw n (1 to 24) selects row n of the table.
constexpr const Letter &letterForDraw(int draw)
{
    return kLetters[std::size_t(draw - 1)];
}

} // namespace wq::drill
