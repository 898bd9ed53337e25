#pragma once
// Shape files for the deck tests: a complete file of made-up shapes, one per letter key, that a
// test changes line by line.

#include "DeckLetters.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace wq::deckmaker::test {

using wq::test::kDeckLetters;

// Made-up shapes, one per letter: seasons, directions and the like, with no input method behind
// them.
inline QString madeUpShape(char letter)
{
    static const QString shapes =
        QStringLiteral("春夏秋冬東南西北甲乙丙丁天地星川花鳥風雲雨雪松梅");
    const int index = int(QByteArray(kDeckLetters).indexOf(letter));
    return index < 0 ? QString() : shapes.mid(index, 1);
}

// The complete file, a line per letter "k 丙", with the lines named in `lines` in place of the
// usual one ("" leaves the letter out) and `extra` appended.
inline QByteArray shapeFile(const QMap<char, QByteArray> &lines = {}, const QByteArray &extra = {})
{
    QByteArray text;
    for (const char *letter = kDeckLetters; *letter; ++letter) {
        if (lines.contains(*letter)) {
            if (!lines[*letter].isEmpty())
                text += lines[*letter] + '\n';
        } else {
            text += QByteArray(1, *letter) + ' ' + madeUpShape(*letter).toUtf8() + '\n';
        }
    }
    return text + extra;
}

} // namespace wq::deckmaker::test
