#pragma once
// The number texts the drill writes and reads: counts in signed form (" 25", "-3"), times and
// speeds in plain form ("59.9", "60", "0.417"), the speed rounded to three decimals, and the
// lenient reading of a typed number of seconds.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace wq::drill {

// One leading blank for zero and positive numbers, "-" for negative ones.
QString signedForm(std::int64_t value);

// The shortest decimal text that reads back as the same number: no exponent, no trailing zeros,
// no decimal point for a whole number, "." as the point.
QString plainForm(double value);

// Correct keys per second over the period, rounded to three decimals with halves away from zero
// (computed on whole numbers, so 0.0005 exactly rounds up). totalTenths must be at least 1.
double speed(std::int64_t correctCount, int totalTenths);

// Reads text leniently as a decimal number: blanks anywhere are skipped, then an optional sign,
// digits with an optional fraction and an optional exponent (1E2); reading stops at the first
// character that cannot continue the number. Full-width digits and signs count as their ASCII
// forms. Text that does not begin with a number gives 0. A number too large for a double gives
// infinity of its sign.
double readLeniently(QStringView text);

} // namespace wq::drill
