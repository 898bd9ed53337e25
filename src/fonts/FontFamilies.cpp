#include "FontFamilies.h"

#include <QFile>
#include <QFontDatabase>

namespace wq::fonts {

const QString kMingFamily = QStringLiteral("新細明體");
const QString kKaiFamily = QStringLiteral("標楷體");
const QString kHeavyMingFamily = QStringLiteral("王漢宗特明體繁");

const std::vector<FontSubstitute> &fontSubstitutes()
{
    // One row a line: tools/generators/CMakeLists.txt reads each row's subset family, subset file and first
    // substitute (the face the subset is cut from) with a pattern.
    // clang-format off
    static const std::vector<FontSubstitute> substitutes = {
        {kMingFamily, QStringLiteral("AR PL UMing TW Drill Subset"), QStringLiteral("ming.ttf"), {QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Serif CJK TC")}, QFont::Normal},
        {kKaiFamily, QStringLiteral("AR PL UKai TW Drill Subset"), QStringLiteral("kai.ttf"), {QStringLiteral("AR PL UKai TW"), QStringLiteral("TW-Kai")}, QFont::Normal},
        {kHeavyMingFamily, QStringLiteral("WQ Drill Heavy Ming"), QStringLiteral("heavy-ming.otf"), {QStringLiteral("Noto Serif CJK TC"), QStringLiteral("AR PL UMing TW")}, QFont::Black},
    };
    // clang-format on
    return substitutes;
}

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
