#pragma once
// The shape file: one line per letter key, the letter, blanks, then the shapes the letter's
// picture shows (one or more characters each, separated by blanks or commas: `,` `，` `、`).
// A mark after the key (`a: 春`, `a=春`, `a - 夏`) is read as part of the key; double quote marks
// (a spreadsheet's export) separate like commas. Blank lines and lines starting with # are
// ignored, and a # after a blank starts a note that runs to the end of the line. The 24 letters
// the drill draws (a to w, and y) each appear exactly once, in either case, as ASCII or
// full-width letters; lines for x and z, which the drill never shows, are skipped with a note.
// A word ending in .png or .bmp names a picture file for a shape that has no character (found
// beside the shape file). Lines end in LF, CR LF or CR; the text is UTF-8 or UTF-16 with a byte
// order mark (TextEncoding.h). Reading and checking the file needs no display.
//
// Mistakes that a whole file makes (a column header, numbered lines, one line per shape) are told
// once, naming the pattern and what to do, never as one complaint per line.

#include "DeckProblem.h"
#include "ShapeCharacters.h"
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

struct ShapeFileOptions
{
    // Whether the learner named the font that holds their Private Use characters (--font):
    // without it, such a character is refused.
    bool privateUseFont = false;
};

ShapeFile parseShapes(const QByteArray &bytes, const ShapeFileOptions &options = {});

// Reads at most kMaxFileBytes of a regular file and parses it. Picture file names among the
// shapes are made absolute, relative to the shape file's folder.
ShapeFile readShapeFile(const QString &path, const ShapeFileOptions &options = {});

} // namespace wq::deckmaker
