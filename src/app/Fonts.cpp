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
    // Unhinted. The Arphic faces carry no hinting of their own, so hinting them means FreeType's
    // auto-hinter, which first reads a few dozen sample ideographs of every face to measure it:
    // glyphs the window never draws, megabytes of font file and a good part of the start-up
    // time. At these sizes the unhinted text looks the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (!QFontDatabase::hasFamily(spec.family)) {
        for (const FontSubstitute &substitute : fontSubstitutes()) {
            if (substitute.family == spec.family && substitute.substituteWeight != QFont::Normal)
                font.setWeight(substitute.substituteWeight);
        }
    }
    return font;
}

} // namespace wq::app
