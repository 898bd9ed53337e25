#pragma once
// The shape file: one line per letter key, the letter, blanks, then the shapes the letter's
// picture shows (one or more characters each, separated by blanks or commas: `,` `，` `、`).
// Blank lines and lines starting with # are ignored, and a # after a blank starts a note that
// runs to the end of the line. The 24 letters the drill draws (a to w, and y) each appear exactly
// once, in either case, as ASCII or full-width letters; lines for x and z, which the drill never
// shows, are skipped with a note. Lines end in LF, CR LF or CR; the text is UTF-8 or UTF-16 with
// a byte order mark (TextEncoding.h). Reading and checking the file needs no display.

#include "DeckProblem.h"
#include "TextEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace wq::deckmaker {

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
    QList<DeckProblem> notes;    // what was read otherwise than written, said but not refused

    bool ok() const { return problems.isEmpty(); }
};

// The characters that separate a letter from its shapes and the shapes from each other: tab and
// every Unicode space (the ideographic space of a full-width keyboard among them).
bool isBlank(char32_t codePoint);

// What separates shapes from each other: blanks, and the ASCII, full-width and ideographic commas
// a learner copies from a list.
bool isSeparator(char32_t codePoint);

ShapeFile parseShapes(const QByteArray &bytes);

// Reads at most kMaxFileBytes of a regular file and parses it.
ShapeFile readShapeFile(const QString &path);

} // namespace wq::deckmaker
