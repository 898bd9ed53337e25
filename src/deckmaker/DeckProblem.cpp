/*
 * Builds the text of a message from a problem and from the characters, letters and shapes it
 * names. formatProblem() puts the file and line in front; the other functions make pieces for the
 * text behind them. They add only punctuation and code points, no words, so there is nothing to
 * translate.
 */
#include "DeckProblem.h"

#include <QChar>

namespace wq::deckmaker {

QString formatProblem(const QString &fileName, const DeckProblem &problem)
{
    if (problem.line <= 0)
        return fileName + QLatin1String(": ") + problem.text;
    return QStringLiteral("%1:%2: %3").arg(fileName, QString::number(problem.line), problem.text);
}

QString codePointText(char32_t codePoint)
{
    // Four is a minimum width: 0x41 becomes U+0041, while 0x20000 keeps its five digits.
    return QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper();
}

QString characterText(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    // A combining mark would attach itself to the opening bracket.
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return codePointText(codePoint);
    default:
        return QStringLiteral("「%1」 (%2)")
            .arg(QString::fromUcs4(&codePoint, 1), codePointText(codePoint));
    }
}

QString letterList(const QStringList &letters)
{
    // Ten letters still get commas, eleven do not.
    constexpr qsizetype kWithCommas = 10;
    return letters.join(letters.size() > kWithCommas ? QLatin1String(" ") : QLatin1String(", "));
}

QString quoted(const QString &shape)
{
    return QStringLiteral("「%1」").arg(shape);
}

} // namespace wq::deckmaker
