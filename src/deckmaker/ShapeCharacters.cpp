/*
 * Sorts single code points and whole words into the classes that the shape file parser acts on, by
 * Unicode category where one fits and by listed characters elsewhere. The functions keep no state
 * and build on each other: blanks and quote marks are separators, and key marks count as
 * punctuation. Separators cut a line into words first, so the word tests see words without them.
 */
#include "ShapeCharacters.h"

#include <QChar>
#include <QList>

namespace wq::deckmaker {

bool isBlank(char32_t codePoint)
{
    // Tab is named apart because Unicode files it under control characters, not space separators.
    return codePoint == U'\t' || QChar::category(codePoint) == QChar::Separator_Space;
}

bool isQuoteMark(char32_t codePoint)
{
    return codePoint == U'"' || codePoint == U'“' || codePoint == U'”' || codePoint == U'＂';
}

bool isSeparator(char32_t codePoint)
{
    return isBlank(codePoint) || codePoint == U',' || codePoint == U'，' || codePoint == U'、' ||
           isQuoteMark(codePoint);
}

bool isKeyMark(char32_t codePoint)
{
    return codePoint == U':' || codePoint == U'：' || codePoint == U'=' || codePoint == U'＝' ||
           codePoint == U'-' || codePoint == U'－';
}

bool isPunctuationOnly(const QString &word)
{
    // Without this an empty word would pass the loop unchecked and count as punctuation.
    if (word.isEmpty())
        return false;
    for (const char32_t codePoint : word.toUcs4()) {
        switch (QChar::category(codePoint)) {
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
            break;
        default:
            // Unicode classes `=` and `＝` as math symbols, so they reach this default and are let
            // through as key marks. `=。` is therefore punctuation only, while `=春` fails at 春.
            if (!isKeyMark(codePoint))
                return false;
        }
    }
    return true;
}

bool isPrivateUse(char32_t codePoint)
{
    return QChar::category(codePoint) == QChar::Other_PrivateUse;
}

bool isDescriptionCharacter(char32_t codePoint)
{
    return codePoint >= 0x2FF0 && codePoint <= 0x2FFF;
}

QString formatCharacterName(char32_t codePoint)
{
    switch (codePoint) {
    case 0x00AD:
        return QStringLiteral("SOFT HYPHEN");
    case 0x061C:
        return QStringLiteral("ARABIC LETTER MARK");
    case 0x200B:
        return QStringLiteral("ZERO WIDTH SPACE");
    case 0x200C:
        return QStringLiteral("ZERO WIDTH NON-JOINER");
    case 0x200D:
        return QStringLiteral("ZERO WIDTH JOINER");
    case 0x200E:
        return QStringLiteral("LEFT-TO-RIGHT MARK");
    case 0x200F:
        return QStringLiteral("RIGHT-TO-LEFT MARK");
    case 0x202A:
        return QStringLiteral("LEFT-TO-RIGHT EMBEDDING");
    case 0x202B:
        return QStringLiteral("RIGHT-TO-LEFT EMBEDDING");
    case 0x202C:
        return QStringLiteral("POP DIRECTIONAL FORMATTING");
    case 0x202D:
        return QStringLiteral("LEFT-TO-RIGHT OVERRIDE");
    case 0x202E:
        return QStringLiteral("RIGHT-TO-LEFT OVERRIDE");
    case 0x2060:
        return QStringLiteral("WORD JOINER");
    case 0x2066:
        return QStringLiteral("LEFT-TO-RIGHT ISOLATE");
    case 0x2067:
        return QStringLiteral("RIGHT-TO-LEFT ISOLATE");
    case 0x2068:
        return QStringLiteral("FIRST STRONG ISOLATE");
    case 0x2069:
        return QStringLiteral("POP DIRECTIONAL ISOLATE");
    case 0xFEFF:
        return QStringLiteral("BYTE ORDER MARK");
    default:
        // Callers test for this empty name and then show the code point alone.
        return {};
    }
}

bool isPictureFileName(const QString &word)
{
    // The length test demands a character before the four of the extension: `.png` alone fails,
    // `7.PNG` with five passes.
    return word.size() > 4 && (word.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ||
                               word.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive));
}

} // namespace wq::deckmaker
