#include "ShapeFile.h"

#include "DeckText.h"
#include "pictures/Deck.h"

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <array>
#include <optional>

namespace wq::deckmaker {

namespace {

QString fromUcs4(const QList<uint> &codePoints, qsizetype from = 0, qsizetype to = -1)
{
    QString text;
    const qsizetype end = to < 0 ? codePoints.size() : std::min(to, codePoints.size());
    for (qsizetype i = from; i < end; ++i) {
        const char32_t codePoint = codePoints[i];
        text += QString::fromUcs4(&codePoint, 1);
    }
    return text;
}

// What is wrong with one character of a letter's line, or nothing.
std::optional<QString> characterProblem(char32_t codePoint, int column)
{
    const QString code = codePointText(codePoint);
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
        return DeckText::tr("character %1 is the control character %2").arg(column).arg(code);
    case QChar::Other_Format: {
        const QString name = formatCharacterName(codePoint);
        const QString named = name.isEmpty() ? code : code + QLatin1String(" ") + name;
        return DeckText::tr("character %1 is the invisible format character %2")
            .arg(column)
            .arg(named);
    }
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return DeckText::tr("character %1 is the line separator %2").arg(column).arg(code);
    case QChar::Other_Surrogate:
        return DeckText::tr("character %1 is a lone surrogate half %2").arg(column).arg(code);
    case QChar::Other_NotAssigned:
        return DeckText::tr("character %1, %2, is not an assigned Unicode character")
            .arg(column)
            .arg(code);
    default:
        return std::nullopt;
    }
}

bool isMark(char32_t codePoint)
{
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// Index of the letter in the drill's table, or -1 for x, z and anything else.
int letterIndex(char letter)
{
    const std::size_t found = pictures::kDeckLetters.find(letter);
    return found == std::string_view::npos ? -1 : int(found);
}

// The letter a key names, in lower case: an ASCII letter, or a full-width one (ａ to ｚ, Ａ to Ｚ)
// as a full-width keyboard types it.
std::optional<char> keyLetter(char32_t first)
{
    // ASCII and full-width only: Unicode would lower the Kelvin sign to k and the dotted capital
    // I to i.
    if (first >= U'Ａ' && first <= U'Ｚ')
        first = first - U'Ａ' + U'A';
    if (first >= U'ａ' && first <= U'ｚ')
        first = first - U'ａ' + U'a';
    if (first >= U'A' && first <= U'Z')
        return char(first - U'A' + 'a');
    if (first >= U'a' && first <= U'z')
        return char(first);
    return std::nullopt;
}

// The key a line's first word gives: its letter, and whatever follows the letter and a key mark
// written against it (`a=春` gives a and 春). No key for anything else.
struct Key
{
    char letter = 0;
    QString rest;        // after the letter (and its mark)
    bool marked = false; // a key mark followed the letter
};

std::optional<Key> keyOf(const QString &word)
{
    const QList<uint> codePoints = word.toUcs4();
    if (codePoints.isEmpty())
        return std::nullopt;
    const std::optional<char> letter = keyLetter(char32_t(codePoints.front()));
    if (!letter)
        return std::nullopt;
    Key key{*letter, fromUcs4(codePoints, 1), false};
    if (codePoints.size() > 1 && isKeyMark(codePoints[1])) {
        key.rest = fromUcs4(codePoints, 2);
        key.marked = true;
    }
    return key;
}

// The line without its note: a # after a separator starts a note that runs to the line's end.
QString withoutNote(const QString &line)
{
    const QList<uint> codePoints = line.toUcs4();
    for (qsizetype i = 1; i < codePoints.size(); ++i) {
        if (codePoints[i] == U'#' && isSeparator(codePoints[i - 1]))
            return fromUcs4(codePoints, 0, i);
    }
    return line;
}

// Splits a checked line into words, at blanks, commas and quote marks.
QStringList words(const QString &line)
{
    QStringList found;
    QString word;
    for (const char32_t codePoint : line.toUcs4()) {
        if (isSeparator(codePoint)) {
            if (!word.isEmpty())
                found << std::exchange(word, QString());
        } else {
            word += QString::fromUcs4(&codePoint, 1);
        }
    }
    if (!word.isEmpty())
        found << word;
    return found;
}

// A file's lines, broken at LF, CR LF or CR alone (as classic Mac editors write).
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == u'\r') {
            lines << text.mid(start, i - start);
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// Whether a word is a list's number: digits, perhaps with a full stop or a bracket (`1.`, `12)`).
bool isListNumber(const QString &word)
{
    qsizetype digits = 0;
    while (digits < word.size() && word[digits].isDigit())
        ++digits;
    if (digits == 0)
        return false;
    const QString rest = word.mid(digits);
    return rest.isEmpty() || rest == QLatin1String(".") || rest == QLatin1String(")") ||
           rest == QStringLiteral("．") || rest == QStringLiteral("、");
}

// A column header a spreadsheet or a tidy learner puts first: words of ASCII letters only, the
// first of them longer than a letter (`key shapes`, `Key,Shapes`).
bool isColumnHeader(const QStringList &found)
{
    if (found.isEmpty() || found.front().size() < 2)
        return false;
    return std::all_of(found.begin(), found.end(), [](const QString &word) {
        return std::all_of(word.begin(), word.end(), [](QChar c) {
            return c.unicode() < 0x80 && (c.isLetter() || c == u'_');
        });
    });
}

// "1, 2, 3", or the first few and how many in all.
QString linesText(const QList<int> &lines)
{
    constexpr qsizetype kShown = 4;
    QStringList shown;
    for (qsizetype i = 0; i < std::min(kShown, lines.size()); ++i)
        shown << QString::number(lines[i]);
    QString text = shown.join(QLatin1String(", "));
    if (lines.size() > kShown)
        text += DeckText::tr(" … (%1 lines)").arg(lines.size());
    return text;
}

bool isSkippedLetter(char letter)
{
    return !pictures::isDeckLetter(letter); // x and z
}

struct Parser
{
    ShapeFileOptions options;
    ShapeFile result;
    std::array<LetterShapes, pictures::kDeckLetterCount> seen{};
    QList<int> skipped;                     // lines of x and z
    bool anyText = false;                   // a line that is not blank
    int firstContentLine = 0;               // the first line that is neither blank nor a note
    QList<int> numbered;                    // lines that start with a list's number
    QString firstNumber;                    // the first of those numbers
    QList<int> quoteLines;                  // lines whose quote marks were read as separators
    QList<int> invisibleEnds;               // lines that ended in invisible format characters
    QList<char32_t> invisibleCharacters;    // which ones, in order of first finding
    QMap<char, QList<int>> repeats;         // a letter's later lines, beyond its first
    QMap<char, QStringList> repeatedShapes; // every shape of a repeated letter, in file order

    void refuse(int line, const QString &text) { result.problems.append({line, text}); }
    // A refused line whose first word names a letter still gives that letter, so that the letter
    // is not reported missing as well.
    void noteKey(int line, const QString &word);

    void parseLine(int number, QString text);
    // Checks the shapes of a key's line; false when the line is refused.
    bool checkShapes(int number, char letter, const QStringList &shapes, const QString &line);
    void finish(int lineCount);
    void sayPatterns();
    void sayRepeats();
    void saySharedShapes();
};

void Parser::noteKey(int line, const QString &word)
{
    if (const std::optional<Key> key = keyOf(word)) {
        if (const int index = letterIndex(key->letter); index >= 0 && seen[index].line == 0) {
            seen[index].letter = key->letter;
            seen[index].line = line;
        }
    }
}

void Parser::parseLine(int number, QString text)
{
    const QString start = text.trimmed();
    if (!start.isEmpty())
        anyText = true;
    if (start.isEmpty() || start.startsWith(u'#'))
        return;
    if (const qsizetype bytes = text.toUtf8().size(); bytes > kMaxLineBytes) {
        refuse(number,
               DeckText::tr("line too long (%1 bytes, at most %2)").arg(bytes).arg(kMaxLineBytes));
        noteKey(number, words(withoutNote(text)).value(0));
        return;
    }
    // Invisible format characters at the end of a line (a zero-width space from a web page,
    // invisible in an editor) are dropped, with one note for the file.
    QList<uint> codePoints = withoutNote(text).toUcs4();
    bool droppedInvisible = false;
    while (!codePoints.isEmpty() && (isBlank(codePoints.back()) ||
                                     QChar::category(codePoints.back()) == QChar::Other_Format)) {
        if (!isBlank(codePoints.back())) {
            droppedInvisible = true;
            if (!invisibleCharacters.contains(codePoints.back()))
                invisibleCharacters << codePoints.back();
        }
        codePoints.removeLast();
    }
    if (droppedInvisible)
        invisibleEnds << number;
    const QString line = fromUcs4(codePoints);
    QStringList found = words(line);
    if (found.isEmpty())
        return; // blanks only: Unicode spaces that QString::trimmed() does not know
    if (firstContentLine == 0)
        firstContentLine = number;
    // The drill never shows x or z: their lines, whatever they hold, are skipped.
    if (const std::optional<Key> key = keyOf(found.front());
        key && isSkippedLetter(key->letter) && (key->rest.isEmpty() || key->marked)) {
        skipped << number;
        return;
    }
    // Numbered lines (`1. a 春`): told once for the file, and the letter still counts.
    if (isListNumber(found.front()) && found.size() > 1 && keyOf(found[1])) {
        if (numbered.isEmpty())
            firstNumber = found.front();
        numbered << number;
        noteKey(number, found[1]);
        return;
    }
    int column = 0;
    for (const char32_t codePoint : codePoints) {
        ++column;
        if (codePoint == U'\t')
            continue;
        if (const auto problem = characterProblem(codePoint, column)) {
            refuse(number, *problem);
            noteKey(number, found.front());
            return;
        }
    }
    if (number == firstContentLine && isColumnHeader(found)) {
        refuse(number, DeckText::tr("this line is a column header (%1), not a letter's line: "
                                    "delete it")
                           .arg(quoted(found.join(QLatin1Char(' ')))));
        return;
    }
    const std::optional<Key> key = keyOf(found.front());
    // Enough of a long word to recognise it by.
    constexpr qsizetype kShownKeyLength = 12;
    const QList<uint> keyCodePoints = found.front().toUcs4();
    QString shownKey = fromUcs4(keyCodePoints, 0, kShownKeyLength);
    if (keyCodePoints.size() > kShownKeyLength)
        shownKey += QStringLiteral("…");
    if (!key) {
        refuse(number,
               DeckText::tr("unknown key %1: a key is one letter, a–w or y").arg(quoted(shownKey)));
        return;
    }
    if (!key->rest.isEmpty() && !key->marked) {
        refuse(number, DeckText::tr("unknown key %1: put a blank between the letter %2 and its "
                                    "shapes")
                           .arg(quoted(shownKey), QString(QLatin1Char(key->letter))));
        noteKey(number, found.front());
        return;
    }
    if (line.contains(u'"') || line.contains(QStringLiteral("“")) ||
        line.contains(QStringLiteral("”")) || line.contains(QStringLiteral("＂")))
        quoteLines << number;
    // The shapes: after the key and its mark, and after a mark that stands alone (`a : 春`).
    QStringList shapes = found.mid(1);
    if (!key->rest.isEmpty())
        shapes.prepend(key->rest);
    else if (!key->marked && !shapes.isEmpty() && shapes.front().toUcs4().size() == 1 &&
             isKeyMark(shapes.front().toUcs4().front()))
        shapes.removeFirst();
    const int index = letterIndex(key->letter);
    if (seen[index].line > 0) {
        repeats[key->letter] << number;
        if (!repeatedShapes.contains(key->letter))
            repeatedShapes[key->letter] = seen[index].shapes;
        repeatedShapes[key->letter] << shapes;
        return;
    }
    seen[index].letter = key->letter;
    seen[index].line = number;
    if (checkShapes(number, key->letter, shapes, line))
        seen[index].shapes = shapes;
}

bool Parser::checkShapes(int number, char letter, const QStringList &shapes, const QString &line)
{
    if (shapes.isEmpty()) {
        // A lone mark that separates (`a 、`) is not a shape: say which.
        for (const QString &mark : {QStringLiteral("、"), QStringLiteral("，"), QStringLiteral(","),
                                    QStringLiteral("\"")}) {
            if (line.contains(mark)) {
                refuse(number, DeckText::tr("letter %1 has no shape: %2 only separates shapes; "
                                            "write the shapes themselves")
                                   .arg(letter)
                                   .arg(quoted(mark)));
                return false;
            }
        }
        refuse(number, DeckText::tr("letter %1 has no shape").arg(letter));
        return false;
    }
    for (const QString &shape : shapes) {
        if (isPictureFileName(shape))
            continue;
        const QList<uint> codePoints = shape.toUcs4();
        if (isPunctuationOnly(shape)) {
            refuse(number, DeckText::tr("%1 is punctuation, not a shape: delete it, or keep only "
                                        "blanks or commas between shapes")
                               .arg(quoted(shape)));
            return false;
        }
        if (isMark(codePoints.front())) {
            refuse(number, DeckText::tr("shape %1 starts with the combining mark %2, which has no "
                                        "character to sit on")
                               .arg(quoted(shape), codePointText(codePoints.front())));
            return false;
        }
        for (const char32_t codePoint : codePoints) {
            if (isDescriptionCharacter(codePoint)) {
                refuse(number, DeckText::tr("%1 describes a character's parts (%2): type the "
                                            "character itself, or give a picture file of it")
                                   .arg(quoted(shape), codePointText(codePoint)));
                return false;
            }
            if (isPrivateUse(codePoint) && !options.privateUseFont) {
                refuse(number, DeckText::tr("%1 is a Private Use character: name its font with "
                                            "--font FAMILY-OR-FILE, or give a picture")
                                   .arg(codePointText(codePoint)));
                return false;
            }
        }
    }
    return true;
}

// The mistakes a whole file makes, each told once.
void Parser::sayPatterns()
{
    if (!numbered.isEmpty()) {
        refuse(numbered.front(),
               DeckText::tr("%1 lines start with a number (%2): delete the numbers, so that "
                            "each line starts with its letter")
                   .arg(numbered.size())
                   .arg(quoted(firstNumber)));
    }
    if (!invisibleEnds.isEmpty()) {
        QStringList names;
        for (const char32_t codePoint : std::as_const(invisibleCharacters)) {
            const QString name = formatCharacterName(codePoint);
            names << (name.isEmpty() ? codePointText(codePoint)
                                     : codePointText(codePoint) + QLatin1Char(' ') + name);
        }
        result.notes.append({invisibleEnds.front(),
                             DeckText::tr("dropped the invisible %1 at the end of line(s) %2")
                                 .arg(names.join(QLatin1String(", ")), linesText(invisibleEnds))});
    }
    if (!quoteLines.isEmpty()) {
        result.notes.append({quoteLines.front(),
                             DeckText::tr("read the quote marks on line(s) %1 as separators; they "
                                          "are not drawn")
                                 .arg(linesText(quoteLines))});
    }
}

// A letter on several lines: one line for the file, with the line that would be right.
void Parser::sayRepeats()
{
    if (repeats.isEmpty())
        return;
    const char letter = repeats.firstKey();
    const int first = seen[letterIndex(letter)].line;
    const QString oneLine = quoted(QString(QLatin1Char(letter)) + QLatin1Char(' ') +
                                   repeatedShapes[letter].join(QLatin1Char(' ')));
    if (repeats.size() == 1) {
        QList<int> lines{first};
        lines << repeats[letter];
        refuse(repeats[letter].front(),
               DeckText::tr("letter %1 is on lines %2: a letter has one line; put all its shapes "
                            "on it, as in %3")
                   .arg(letter)
                   .arg(linesText(lines), oneLine));
        return;
    }
    int line = repeats.first().front();
    for (const QList<int> &lines : std::as_const(repeats))
        line = std::min(line, lines.front());
    refuse(line, DeckText::tr("%1 letters are on more than one line: give each letter one line "
                              "with all its shapes, as in %2")
                     .arg(repeats.size())
                     .arg(oneLine));
}

// Each shape belongs to one key: a shape on two keys is refused, naming both lines.
void Parser::saySharedShapes()
{
    QMap<QString, const LetterShapes *> owner;
    for (const LetterShapes &letter : std::as_const(seen)) {
        for (const QString &shape : letter.shapes) {
            const auto found = owner.constFind(shape);
            if (found == owner.constEnd()) {
                owner.insert(shape, &letter);
            } else if ((*found)->letter != letter.letter) {
                refuse(letter.line,
                       DeckText::tr("shape %1 is on letter %2 (line %3) and letter "
                                    "%4 (line %5): each shape belongs to one key")
                           .arg(quoted(shape), QString(QLatin1Char((*found)->letter)),
                                QString::number((*found)->line),
                                QString(QLatin1Char(letter.letter)), QString::number(letter.line)));
            }
        }
    }
}

void Parser::finish(int lineCount)
{
    if (!anyText) {
        result.problems = {{0, DeckText::tr("the file is empty: write one line per letter key: the "
                                            "letter, a blank, its shapes, as in a 春")}};
        return;
    }
    if (!skipped.isEmpty()) {
        result.notes.append({0, DeckText::tr("skipped the lines of x and z (line(s) %1): the "
                                             "drill never shows these letters")
                                    .arg(linesText(skipped))});
    }
    sayPatterns();
    sayRepeats();
    QStringList missing;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].line == 0)
            missing << QString(QLatin1Char(pictures::kDeckLetters[i]));
    }
    if (!missing.isEmpty()) {
        refuse(
            lineCount,
            DeckText::tr("end of file, but no line for the letter(s) %1").arg(letterList(missing)));
    }
    if (result.problems.isEmpty())
        saySharedShapes();
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const DeckProblem &a, const DeckProblem &b) { return a.line < b.line; });
    if (result.problems.isEmpty())
        result.letters = QList<LetterShapes>(seen.begin(), seen.end());
}

} // namespace

ShapeFile parseShapes(const QByteArray &bytes, const ShapeFileOptions &options)
{
    DecodedText decoded = decodeShapeText(bytes);
    if (decoded.problem) {
        ShapeFile refused;
        refused.problems.append(*decoded.problem);
        return refused;
    }
    Parser parser;
    parser.options = options;
    const QStringList lines = splitLines(decoded.text);
    int number = 0;
    for (const QString &line : lines)
        parser.parseLine(++number, line);
    parser.finish(std::max(number, 1));
    return parser.result;
}

ShapeFile readShapeFile(const QString &path, const ShapeFileOptions &options)
{
    const auto refused = [](const QString &text) {
        ShapeFile file;
        file.problems.append({0, text});
        return file;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return refused(DeckText::tr("no such file"));
    if (info.isDir())
        return refused(DeckText::tr("a folder, not a text file"));
    // Pipes and devices could block or never end.
    if (!info.isFile())
        return refused(DeckText::tr("not a regular file"));
    const auto tooLarge = [&] {
        return refused(DeckText::tr("file too large (more than %1 bytes); a shape file is a few "
                                    "dozen lines")
                           .arg(kMaxFileBytes));
    };
    if (info.size() > kMaxFileBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(DeckText::tr("cannot read it: %1").arg(file.errorString()));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return tooLarge();
    if (file.error() != QFileDevice::NoError)
        return refused(DeckText::tr("cannot read it: %1").arg(file.errorString()));
    ShapeFile parsed = parseShapes(bytes, options);
    const QDir folder = info.absoluteDir();
    for (LetterShapes &letter : parsed.letters) {
        for (QString &shape : letter.shapes) {
            if (isPictureFileName(shape))
                shape = QDir::cleanPath(folder.absoluteFilePath(shape));
        }
    }
    return parsed;
}

} // namespace wq::deckmaker
