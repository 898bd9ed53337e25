#pragma once
// The practice-time choices of the list and the custom entry, in tenths of a second.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace wq::drill {

// Periods are counted in tenths of a second and never exceed this (3276.7 seconds).
inline constexpr int kMaxTenths = 32767;
// What a start falls back to: no choice, or a custom entry of zero or less.
inline constexpr int kDefaultTenths = 600;
// The list item that asks for a number of seconds.
inline constexpr int kCustomChoice = 6;

// The seven items of the practice-time list, in order.
QStringList practiceTimeItems();

// Tenths for a list index other than the custom choice (-1, nothing chosen, gives one minute).
int tenthsForChoice(int index);

// A custom entry read leniently as seconds, times ten, rounded to the nearest whole number with
// halves to the even neighbour. Anything not above zero (including text that is not a number)
// gives 0; nothing is returned when the time is longer than kMaxTenths allows.
std::optional<int> customTenths(QStringView entry);

} // namespace wq::drill
