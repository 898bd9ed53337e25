#pragma once
// What the characters of a shape file's line mean to the reader: blanks and the marks that
// separate shapes, the marks a learner writes after a key (`a: 春`, `a = 春`), punctuation that is
// never drawn, the characters that need a named font or are no character at all, and the words
// that name a picture file. Needs no display.

#include <QString>

namespace wq::deckmaker {

// Tab and every Unicode space (the ideographic space of a full-width keyboard among them).
bool isBlank(char32_t codePoint);

// What separates shapes from each other: blanks, the ASCII, full-width and ideographic commas a
// learner copies from a list, and the double quote marks a spreadsheet puts around a cell.
bool isSeparator(char32_t codePoint);

// The double quote marks among the separators, which a learner never writes between shapes.
bool isQuoteMark(char32_t codePoint);

// The marks a learner puts between a key and its shapes, written against the key (`a:`, `a=`,
// `a：`) or standing alone (`a : 春`, `a - 夏`): `:` `：` `=` `＝` `-` `－`.
bool isKeyMark(char32_t codePoint);

// Whether a word is punctuation only (`-`, `。`, `:`, `=` and the like): it is never drawn.
bool isPunctuationOnly(const QString &word);

// A Private Use character: each font puts what it likes there.
bool isPrivateUse(char32_t codePoint);

// An ideographic description character (⿰ and the rest, U+2FF0 to U+2FFF): a sequence of them
// describes a character's layout; it is not the character.
bool isDescriptionCharacter(char32_t codePoint);

// The name of an invisible format character a copy from a web page or a right-to-left text
// brings along ("ZERO WIDTH SPACE"), or empty text for one this program does not name.
QString formatCharacterName(char32_t codePoint);

// A word that names a picture file for a shape with no character: it ends in .png or .bmp, in
// either case, and has a name before that (`root7.png`, `roots/7.PNG`).
bool isPictureFileName(const QString &word);

} // namespace wq::deckmaker
