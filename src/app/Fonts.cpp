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
    // Unhinted: the Arphic faces have no hinting of their own, and FreeType's auto-hinter would
    // first read dozens of glyphs of each face (start-up time); at these sizes it looks the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (!familyInstalled(request.family)) {
        // A missing family is not asked for (fontconfig would rank every installed font against
        // its name first): its substitutes are, in Qt's order.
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
