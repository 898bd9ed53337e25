#pragma once
// The shape file: one line per letter key, the letter, blanks, then the shapes the letter's
// picture shows (one or more characters each, separated by blanks). Blank lines and lines
// starting with # are ignored. The 24 letters the drill draws (a to w, and y) each appear exactly
// once, in either case. Reading and checking the file needs no display.

#include "DeckProblem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace wq::deck {

// A shape file is a few dozen lines; anything near these sizes is not one.
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;
inline constexpr int kMaxLineBytes = 1024;

struct LetterShapes
{
    char letter = 0; // lower case
    int line = 0;    // where the file gives it
    QStringList shapes;
};

struct ShapeFile
{
    QList<LetterShapes> letters; // the drill's letter order (a to w, y) once complete
    QList<DeckProblem> problems; // in line order; empty when the file can be drawn

    bool ok() const { return problems.isEmpty(); }
};

// The characters that separate a letter from its shapes and the shapes from each other: tab and
// every Unicode space (the ideographic space of a full-width keyboard among them).
bool isBlank(char32_t codePoint);

// Offset of the first byte that is not part of well-formed UTF-8 (overlong forms, surrogates
// and code points past U+10FFFF included), or -1 when all of it is.
qsizetype firstInvalidUtf8(QByteArrayView bytes);

ShapeFile parseShapes(const QByteArray &bytes);

// Reads at most kMaxFileBytes of a regular file and parses it.
ShapeFile readShapeFile(const QString &path);

} // namespace wq::deck
