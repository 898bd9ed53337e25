/*
 * Turns the bytes of a shape file into one LetterShapes for each letter of the drill, or into
 * problems that name their lines. readShapeFile() refuses what is not a readable regular file of
 * modest size, and parseShapes() settles the encoding, splits the text and feeds the lines in
 * order to a Parser. The Parser remembers which letters it has seen; parseLine() fills that table
 * and finish() reads it, so finish() must come after the last line. Letters are handed over only
 * when nothing was refused, so a result that is ok() holds the complete set.
 */
#include "ShapeFile.h"

#include "pictures/Deck.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace wq::deck {

bool isBlank(char32_t codePoint)
{
    // Tab needs its own test because Unicode files it under control characters, not spaces.
    // Zero-width characters and line separators are in other categories, so they are not blanks
    // here and characterProblem() refuses them.
    return codePoint == U'\t' || QChar::category(codePoint) == QChar::Separator_Space;
}

// Walks one sequence at a time: the lead byte gives the length, its payload bits and the smallest
// code point that may use that length. E4 B8 AD, for instance, starts as 4, becomes 0x138 and then
// 0x4E2D, which is above 0x800 and accepted. The offset returned is that of the lead byte, even
// where a later byte of the sequence is the wrong one.
qsizetype firstInvalidUtf8(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = quint8(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t codePoint = 0;
        char32_t least = 0;
        // C0 and C1 are left out because they could only begin overlong two-byte forms, and F5
        // upwards because they would pass U+10FFFF. A stray continuation byte (80 to BF) matches
        // no branch either.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codePoint = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codePoint = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codePoint = lead & 0x07, least = 0x10000;
        } else {
            return i;
        }
        // A sequence cut off by the end of the bytes is invalid; this test also keeps the loop
        // below from reading past the end.
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            const auto next = quint8(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        // Overlong forms that the lead byte alone does not give away are caught here: E0 80 AF
        // decodes to 0x2F, far below the 0x800 a three-byte form must reach.
        if (codePoint < least || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

namespace {

// Names of the invisible characters a copy from a web page or a right-to-left text brings along.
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
        // An empty name makes characterProblem() show the code point alone.
        return {};
    }
}

// What is wrong with one character of a letter's line, or nothing.
std::optional<QString> characterProblem(char32_t codePoint, int column)
{
    const QString code = codePointText(codePoint);
    // The Unicode category decides, not a list of characters. Tab is a control character in these
    // terms, so the caller has to skip it before asking. Private Use characters have a category of
    // their own that is not listed, so they pass.
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
        return bilingual(
            QStringLiteral("第 %1 字是控制字元 %2").arg(column).arg(code),
            QStringLiteral("character %1 is the control character %2").arg(column).arg(code));
    case QChar::Other_Format: {
        const QString name = formatCharacterName(codePoint);
        const QString named = name.isEmpty() ? code : code + QLatin1String(" ") + name;
        return bilingual(QStringLiteral("第 %1 字是看不見的格式字元 %2").arg(column).arg(named),
                         QStringLiteral("character %1 is the invisible format character %2")
                             .arg(column)
                             .arg(named));
    }
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return bilingual(
            QStringLiteral("第 %1 字是分行字元 %2").arg(column).arg(code),
            QStringLiteral("character %1 is the line separator %2").arg(column).arg(code));
    case QChar::Other_Surrogate:
        return bilingual(
            QStringLiteral("第 %1 字是落單的代理碼 %2").arg(column).arg(code),
            QStringLiteral("character %1 is a lone surrogate half %2").arg(column).arg(code));
    case QChar::Other_NotAssigned:
        return bilingual(
            QStringLiteral("第 %1 字 %2 不是已定義的 Unicode 字元").arg(column).arg(code),
            QStringLiteral("character %1, %2, is not an assigned Unicode character")
                .arg(column)
                .arg(code));
    default:
        return std::nullopt;
    }
}

// True for the three kinds of combining mark, which need a character before them; parseLine() uses
// it to refuse a shape that starts with one.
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

// Looks at the first character only and gives it in lower case: both "Q" and "Qx" give q. The
// caller must check the length itself if the word has to be a single letter.
std::optional<char> asciiLetter(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // ASCII only: Unicode would lower the Kelvin sign to k and the dotted capital I to i.
    const char16_t first = text.front().unicode();
    if (first >= u'A' && first <= u'Z')
        return char(first - u'A' + 'a');
    if (first >= u'a' && first <= u'z')
        return char(first);
    return std::nullopt;
}

// Splits a checked line into blank-separated words.
QStringList words(const QString &line)
{
    QStringList found;
    QString word;
    // Going by code points rather than UTF-16 units keeps a character outside the Basic
    // Multilingual Plane in one piece.
    for (const char32_t codePoint : line.toUcs4()) {
        if (isBlank(codePoint)) {
            // Handing the word over also empties it for the next one. A blank that follows a blank
            // finds it empty and adds nothing, so no word in the result is ever empty; parseLine()
            // relies on that when it takes a shape's first character.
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

// The state of one parse. seen has a slot for each drill letter in the order of kDeckLetters, and
// a line of 0 there means that the letter has not come up yet, which works because lines are
// counted from 1. refuse() only records a problem; the caller has to return after it, and
// parseLine() does so at once, so a line gives one problem at most.
struct Parser
{
    ShapeFile result;
    std::array<LetterShapes, pictures::kDeckLetterCount> seen{};

    void refuse(int line, const QString &text) { result.problems.append({line, text}); }
    void noteKey(int line, const QByteArray &bytes);

    void parseLine(int number, QByteArray bytes);
    void finish(int lineCount);
};

// A line refused before its key was read still gives that letter when it plainly starts with one
// (an ASCII letter and a blank), so that the letter is not reported missing as well.
void Parser::noteKey(int line, const QByteArray &bytes)
{
    const QByteArray start = bytes.trimmed();
    // Only an ASCII blank counts here, as the bytes may not be valid UTF-8 and are not decoded.
    if (start.size() < 2 || (start[1] != ' ' && start[1] != '\t'))
        return;
    if (const std::optional<char> letter = asciiLetter(QString::fromLatin1(start.left(1)))) {
        // The first line to give a letter keeps it, so a later refused line does not change the
        // line number that a duplicate is reported against.
        if (const int index = letterIndex(*letter); index >= 0 && seen[index].line == 0) {
            seen[index].letter = *letter;
            seen[index].line = line;
        }
    }
}

// Takes one line through checks that each rely on the ones before: valid UTF-8, not a note, not
// too long, no unwanted characters, a proper key, a letter not yet used, and shapes that can stand
// alone. The order matters for the decoding below, which would otherwise replace bad bytes
// silently instead of naming them.
void Parser::parseLine(int number, QByteArray bytes)
{
    // Lines are split at the line feed alone, so a file with CR LF line ends leaves a carriage
    // return here. Left in place, it would be refused as a control character.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // Tested before notes are skipped, so bytes that are not UTF-8 are refused in a # line too.
    // For an a, a space and a byte A4 the offset is 2, and the message says byte 3 is 0xA4.
    if (const qsizetype bad = firstInvalidUtf8(bytes); bad >= 0) {
        const QString byte =
            QLatin1String("0x") +
            QString::number(quint8(bytes[bad]), 16).toUpper().rightJustified(2, u'0');
        refuse(
            number,
            bilingual(QStringLiteral("不是 UTF-8 文字（本行第 %1 個位元組是 %2）；請以 UTF-8 存檔")
                          .arg(bad + 1)
                          .arg(byte),
                      QStringLiteral("not UTF-8 text (byte %1 of the line is %2); save the file as "
                                     "UTF-8")
                          .arg(bad + 1)
                          .arg(byte)));
        noteKey(number, bytes);
        return;
    }
    const QByteArray start = bytes.trimmed();
    if (start.isEmpty() || start.startsWith('#'))
        return;
    // Notes have already been skipped and may be of any length. The limit counts bytes, not
    // characters, and a line of exactly kMaxLineBytes still passes.
    if (bytes.size() > kMaxLineBytes) {
        refuse(number, bilingual(QStringLiteral("這一行太長（%1 位元組，最多 %2）")
                                     .arg(bytes.size())
                                     .arg(kMaxLineBytes),
                                 QStringLiteral("line too long (%1 bytes, at most %2)")
                                     .arg(bytes.size())
                                     .arg(kMaxLineBytes)));
        noteKey(number, bytes);
        return;
    }
    // Decoded with any byte order mark kept, so that one inside the file is refused below.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString line = decoder.decode(bytes);
    int column = 0;
    for (const char32_t codePoint : line.toUcs4()) {
        // Counted before tabs are skipped, so that the column in a message matches the character's
        // place in the line, from 1.
        ++column;
        if (codePoint == U'\t')
            continue;
        if (const auto problem = characterProblem(codePoint, column)) {
            refuse(number, *problem);
            noteKey(number, bytes);
            return;
        }
    }
    const QStringList found = words(line);
    if (found.isEmpty())
        return; // blanks only: Unicode spaces that QByteArray::trimmed() does not know
    const QString &word = found.front();
    const std::optional<char> letter = asciiLetter(word);
    // Enough of a long word to recognise it by.
    constexpr qsizetype kShownKeyLength = 12;
    // Cut by code points, so that no surrogate pair is split: a word of 13 characters is shown as
    // its first 12 and an ellipsis.
    const QList<uint> keyCodePoints = word.toUcs4();
    QString key;
    for (qsizetype i = 0; i < std::min(keyCodePoints.size(), kShownKeyLength); ++i) {
        const char32_t codePoint = keyCodePoints[i];
        key += QString::fromUcs4(&codePoint, 1);
    }
    if (keyCodePoints.size() > kShownKeyLength)
        key += QStringLiteral("…");
    if (!letter) {
        refuse(number,
               bilingual(
                   QStringLiteral("「%1」不是字母鍵；鍵是 a–w 或 y 其中一個字母").arg(key),
                   QStringLiteral("unknown key 「%1」: a key is one letter, a–w or y").arg(key)));
        return;
    }
    // The word starts with a letter but goes on, as in "a春" with the blank forgotten. This has to
    // follow the test for no letter at all, since the message names the letter.
    if (word.size() > 1) {
        refuse(number,
               bilingual(
                   QStringLiteral("「%1」不是字母鍵；字母 %2 與字形之間要有空白")
                       .arg(key)
                       .arg(*letter),
                   QStringLiteral("unknown key 「%1」: put a blank between the letter %2 and its "
                                  "shapes")
                       .arg(key)
                       .arg(*letter)));
        return;
    }
    const int index = letterIndex(*letter);
    // x and z end here, before the index is used on seen.
    if (index < 0) {
        refuse(number,
               bilingual(QStringLiteral("練習時從不出現字母 %1，所以它不能有字形").arg(*letter),
                         QStringLiteral("letter %1 is never drawn by the drill, so it takes no "
                                        "shapes")
                             .arg(*letter)));
        return;
    }
    // The first line keeps the letter; the message points back to it, and the later line's shapes
    // are dropped.
    if (seen[index].line > 0) {
        refuse(
            number,
            bilingual(
                QStringLiteral("字母 %1 重複（第 %2 行已有）").arg(*letter).arg(seen[index].line),
                QStringLiteral("letter %1 given twice (already on line %2)")
                    .arg(*letter)
                    .arg(seen[index].line)));
        return;
    }
    // Recorded before the shapes are looked at, so that a letter whose shapes are refused is not
    // also listed as missing by finish().
    seen[index].letter = *letter;
    seen[index].line = number;
    const QStringList shapes = found.mid(1);
    if (shapes.isEmpty()) {
        refuse(number, bilingual(QStringLiteral("字母 %1 沒有字形").arg(*letter),
                                 QStringLiteral("letter %1 has no shape").arg(*letter)));
        return;
    }
    for (const QString &shape : shapes) {
        // Only the first character matters: a mark further on has a character of the same shape to
        // sit on.
        const char32_t first = shape.toUcs4().front();
        if (isMark(first)) {
            const QString code = codePointText(first);
            refuse(
                number,
                bilingual(
                    QStringLiteral("字形「%1」以組合符號 %2 開頭，它前面沒有字").arg(shape, code),
                    QStringLiteral("shape 「%1」 starts with the combining mark %2, which "
                                   "has no character to sit on")
                        .arg(shape, code)));
            return;
        }
    }
    // Reached only when every shape of the line has passed.
    seen[index].shapes = shapes;
}

// Reports all the missing letters as one problem on the file's last line, then hands the letters
// over if nothing at all was refused. As seen is in the drill's order, the result is too, whatever
// order the lines came in.
void Parser::finish(int lineCount)
{
    QStringList missing;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].line == 0)
            missing << QString(QLatin1Char(pictures::kDeckLetters[i]));
    }
    if (!missing.isEmpty()) {
        const QString list = missing.join(QLatin1String(", "));
        refuse(lineCount,
               bilingual(QStringLiteral("檔案結束，卻沒有字母 %1 的行").arg(list),
                         QStringLiteral("end of file, but no line for the letter%1 %2")
                             .arg(missing.size() > 1 ? QStringLiteral("s") : QString(), list)));
    }
    if (result.problems.isEmpty())
        result.letters = QList<LetterShapes>(seen.begin(), seen.end());
}

} // namespace

ShapeFile parseShapes(const QByteArray &bytes)
{
    Parser parser;
    // Caught before splitting, because the lines of a UTF-16 file would be refused one after
    // another. Returning without finish() leaves this as the only problem, with no list of missing
    // letters after it.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        parser.refuse(1,
                      bilingual(QStringLiteral("這是 UTF-16 文字，不是 UTF-8；請以 UTF-8 存檔"),
                                QStringLiteral("UTF-16 text, not UTF-8; save the file as UTF-8")));
        return parser.result;
    }
    // A byte order mark at the start, as some editors write, is not part of the first line.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast(); // the last line's own line break
    int number = 0;
    for (const QByteArray &line : std::as_const(lines))
        parser.parseLine(++number, line);
    parser.finish(std::max(number, 1));
    return parser.result;
}

ShapeFile readShapeFile(const QString &path)
{
    const auto refused = [](const QString &chinese, const QString &english) {
        ShapeFile file;
        file.problems.append({0, bilingual(chinese, english)});
        return file;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("找不到檔案"), QStringLiteral("no such file"));
    // A folder also fails the regular-file test below, so it has to be asked about first to get
    // its own message.
    if (info.isDir())
        return refused(QStringLiteral("這是資料夾，不是文字檔"),
                       QStringLiteral("a folder, not a text file"));
    // Pipes and devices could block or never end.
    if (!info.isFile())
        return refused(QStringLiteral("不是一般檔案"), QStringLiteral("not a regular file"));
    const auto tooLarge = [&] {
        return refused(QStringLiteral("檔案太大（超過 %1 位元組）").arg(kMaxFileBytes),
                       QStringLiteral("file too large (more than %1 bytes); a shape file is a few "
                                      "dozen lines")
                           .arg(kMaxFileBytes));
    };
    // A first test by the size the file system gives, which spares opening a file that is plainly
    // too large.
    if (info.size() > kMaxFileBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("無法讀取：%1").arg(file.errorString()),
                       QStringLiteral("cannot read it: %1").arg(file.errorString()));
    // The size may have changed since it was asked for, so the read itself is bounded. One byte
    // beyond the limit is requested: getting 1048577 bytes proves the file too large, while a file
    // of exactly 1048576 is accepted.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return tooLarge();
    // A failed read can give an empty array, just as an empty file does. Without this test it
    // would be reported as a file that lacks every letter.
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("無法讀取：%1").arg(file.errorString()),
                       QStringLiteral("cannot read it: %1").arg(file.errorString()));
    return parseShapes(bytes);
}

} // namespace wq::deck
