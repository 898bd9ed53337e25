#include "Fonts.h"

#include <QFontDatabase>

namespace wq::app {

const std::vector<FontSubstitute> &fontSubstitutes()
{
    static const std::vector<FontSubstitute> substitutes = {
        {QStringLiteral("新細明體"),
         {QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Serif CJK TC")},
         QFont::Normal},
        {QStringLiteral("標楷體"),
         {QStringLiteral("AR PL UKai TW"), QStringLiteral("TW-Kai")},
         QFont::Normal},
        {QStringLiteral("王漢宗特明體繁"),
         {QStringLiteral("Noto Serif CJK TC"), QStringLiteral("AR PL UMing TW")},
         QFont::Black},
    };
    return substitutes;
}

void installFontSubstitutes()
{
    for (const FontSubstitute &substitute : fontSubstitutes())
        QFont::insertSubstitutions(substitute.family, substitute.substitutes);
}

QFont controlFont(const FontSpec &spec, const QFont &windowFont)
{
    if (spec.family.isEmpty())
        return windowFont;
    QFont font(spec.family);
    font.setPointSizeF(spec.pointSize);
    font.setWeight(spec.weight);
    if (!QFontDatabase::hasFamily(spec.family)) {
        for (const FontSubstitute &substitute : fontSubstitutes()) {
            if (substitute.family == spec.family && substitute.substituteWeight != QFont::Normal)
                font.setWeight(substitute.substituteWeight);
        }
    }
    return font;
}

} // namespace wq::app
