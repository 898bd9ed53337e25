#pragma once
// The window asks for the font families it was designed with (新細明體, 標楷體, 王漢宗特明體繁).
// Where they are not installed, Qt's font substitution maps each to a free font from Debian of
// the same style: a Ming face, a Kai (brush) face and a heavy Ming face.
//
// The build cuts each of those faces down to the characters the program itself draws
// (tools/make_font_subsets.py) and puts the subsets in the fonts folder beside the program. They
// come first among the substitutes: a few hundred kilobytes to open instead of three font files
// of 20 MB and more. A character outside a subset (a file name in a message, say) falls back to
// the next substitute, the full face, as before.

#include "ControlTable.h"

#include <QFont>
#include <QStringList>

namespace wq::app {

struct FontSubstitute
{
    QString family;          // as the window asks for it
    QString subsetFamily;    // the family of the build's subset, first among the substitutes
    QString subsetFile;      // its file, in the fonts folder beside the program
    QStringList substitutes; // free faces of the same style, best first (the subset's source first)
    // Weight that keeps the design's look when a substitute stands in (a heavy face whose regular
    // weight is already bold); QFont::Normal keeps the requested weight.
    QFont::Weight substituteWeight;
};

const std::vector<FontSubstitute> &fontSubstitutes();

// Registers the substitutes with Qt, with the subsets found in <programFolder>/fonts first.
// Call once, after the application object exists.
void installFontSubstitutes(const QString &programFolder);

// The font for a control: the requested family, weight and size (the window's font where the
// control names no family). Where the family itself is missing, the font asks for its substitutes
// (subset first) instead, with the substitute's weight.
QFont controlFont(const FontSpec &request, const QFont &windowFont);

} // namespace wq::app
