#pragma once
// The fonts of the window's controls. The families the window was designed with and their
// substitutes live in src/fonts (FontFamilies.h), shared with wq-drill-deck.

#include "ControlTable.h"
#include "fonts/FontFamilies.h"

#include <QFont>

namespace wq::app {

// Registered once at start-up, before the window is built.
using fonts::installFontSubstitutes;

// The font for a control: the requested family, weight and size (the window's font where the
// control names no family). Where the family itself is missing, the font asks for its substitutes
// (subset first) instead, with the substitute's weight.
QFont controlFont(const FontRow &request, const QFont &windowFont);

} // namespace wq::app
