#pragma once
// The deck's letters as every test expects them, written out here once (not read from the
// program, so that a changed letter list is caught): a to w, and y, never x or z.

namespace wq::test {

inline constexpr const char *kDeckLetters = "abcdefghijklmnopqrstuvwy";

} // namespace wq::test
