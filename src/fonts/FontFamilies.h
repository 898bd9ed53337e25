#pragma once
// The font families the program was designed with (新細明體, 標楷體, 王漢宗特明體繁) and the free
// faces from Debian that stand in for them where they are not installed: a Ming face, a Kai
// (brush) face and a heavy Ming face. The window draws its captions in them, wq-drill-deck its
// letter pictures in the Kai face.
//
// The rows live in FontRows.facts, which the build reads too: it cuts each stand-in down to the
// characters the drill itself draws, for the fonts folder beside the program. The subsets come
// first among the substitutes (a few hundred kilobytes to open instead of font files of 20 MB
// and more); a character outside one falls back to the full face.

#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

namespace wq::fonts {

extern const QString kMingFamily;
extern const QString kKaiFamily;
extern const QString kHeavyMingFamily;

struct FontSubstitute
{
    QString family;          // as the program asks for it
    QString subsetFamily;    // the family of the build's subset, first among the substitutes
    QString subsetFile;      // its file, in the fonts folder beside the program
    QStringList substitutes; // free faces of the same style, best first (the subset's source first)
    // Weight that keeps the design's look when a substitute stands in (a heavy face whose regular
    // weight is already bold); QFont::Normal keeps the requested weight.
    QFont::Weight substituteWeight;
};

const std::vector<FontSubstitute> &fontSubstitutes();

// The full faces that stand in for a designed family, best first (never the subset); empty for a
// family of no row.
QStringList fullFaces(const QString &family);

// Registers the substitutes with Qt, with the subsets found in <programFolder>/fonts first.
// Call once, after the application object exists.
void installFontSubstitutes(const QString &programFolder);

} // namespace wq::fonts
