#include "Fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace wq::app {

namespace {

// Whether a family is installed. Qt asks fontconfig's rules anew on every call, and the window
// asks about the same three families for each of its controls, so each is asked about once.
// The controls are built on the GUI thread only.
bool familyInstalled(const QString &family)
{
    static QHash<QString, bool> installed;
    const auto known = installed.constFind(family);
    if (known != installed.constEnd())
        return *known;
    return *installed.insert(family, QFontDatabase::hasFamily(family));
}

} // namespace

QFont controlFont(const FontRow &request, const QFont &windowFont)
{
    if (request.family.isEmpty())
        return windowFont;
    QFont font(request.family);
    font.setPointSizeF(request.pointSize);
    font.setWeight(request.weight);
    // Unhinted. The Arphic faces carry no hinting of their own, so hinting them means FreeType's
    // auto-hinter, which first reads a few dozen sample ideographs of every face to measure it:
    // glyphs the window never draws, megabytes of font file and a good part of the start-up
    // time. At these sizes the unhinted text looks the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (!familyInstalled(request.family)) {
        // A family that is missing is not asked for: Qt would look for it, find nothing and have
        // fontconfig rank every installed font against its name before trying the substitutes.
        // The substitutes are asked for straight away, in their order, as Qt would have tried
        // them.
        if (const QStringList substitutes = QFont::substitutes(request.family);
            !substitutes.isEmpty())
            font.setFamilies(substitutes);
        for (const fonts::FontSubstitute &substitute : fonts::fontSubstitutes()) {
            if (substitute.family == request.family && substitute.substituteWeight != QFont::Normal)
                font.setWeight(substitute.substituteWeight);
        }
    }
    return font;
}

} // namespace wq::app
