#pragma once
// What wq-drill-deck refuses or notes, and how it says so: one line per problem, naming the file
// and the line, in the learner's language (DeckText.h).

#include <QString>
#include <QStringList>

namespace wq::deckmaker {

struct DeckProblem
{
    int line = 0; // 1-based line of the shape file; 0 when the problem is not about one line
    QString text; // one language, without the file name
};

// "FILE:LINE: text", or "FILE: text" when the problem is about no line in particular.
QString formatProblem(const QString &fileName, const DeckProblem &problem);

// "U+200F" and the like: four to six hexadecimal digits.
QString codePointText(char32_t codePoint);

// A character as a message shows it, 「字」 (U+5B57), or only the code point when showing the
// character itself would be invisible or would upset the terminal.
QString characterText(char32_t codePoint);

// Letters as a message lists them: "a, b, c", or without commas when there are many.
QString letterList(const QStringList &letters);

// A shape as a message quotes it: 「shape」.
QString quoted(const QString &shape);

} // namespace wq::deckmaker
