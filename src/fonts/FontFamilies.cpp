#include "FontFamilies.h"

#include <QFile>
#include <QFontDatabase>

namespace wq::fonts {

// The families and the table of substitutes are made from FontRows.facts (FontRows.cpp).

QStringList fullFaces(const QString &family)
{
    for (const FontSubstitute &substitute : fontSubstitutes()) {
        if (substitute.family == family)
            return substitute.substitutes;
    }
    return {};
}

void installFontSubstitutes(const QString &programFolder)
{
    const QString folder = programFolder + QLatin1String("/fonts/");
    for (const FontSubstitute &substitute : fontSubstitutes()) {
        // Without its subset (a build without the font tools) the full faces serve alone.
        if (QFile::exists(folder + substitute.subsetFile) &&
            QFontDatabase::addApplicationFont(folder + substitute.subsetFile) >= 0)
            QFont::insertSubstitution(substitute.family, substitute.subsetFamily);
        QFont::insertSubstitutions(substitute.family, substitute.substitutes);
    }
}

} // namespace wq::fonts
