#include "ShapeFile.h"

#include "pictures/Deck.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace wq::deckmaker {

bool isBlank(char32_t codePoint)
{
    return codePoint == U'\t' || QChar::category(codePoint) == QChar::Separator_Space;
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
        return {};
    }
}

// What is wrong with one character of a letter's line, or nothing.
std::optional<QString> characterProblem(char32_t codePoint, int column)
{
    const QString code = codePointText(codePoint);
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

std::optional<char> keyLetter(const QString &word)
{
    const QList<uint> codePoints = word.toUcs4();
    return codePoints.isEmpty() ? std::nullopt : keyLetter(char32_t(codePoints.front()));
}

// The line without its note: a # after a separator starts a note that runs to the line's end.
QString withoutNote(const QString &line)
{
    const QList<uint> codePoints = line.toUcs4();
    for (qsizetype i = 1; i < codePoints.size(); ++i) {
        if (codePoints[i] == U'#' && isSeparator(codePoints[i - 1])) {
            QString kept;
            for (qsizetype k = 0; k < i; ++k) {
                const char32_t codePoint = codePoints[k];
                kept += QString::fromUcs4(&codePoint, 1);
            }
            return kept;
        }
    }
    return line;
}

// Splits a checked line into words, at blanks and commas.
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

struct Parser
{
    ShapeFile result;
    std::array<LetterShapes, pictures::kDeckLetterCount> seen{};
    QList<int> skipped; // lines of x and z

    void refuse(int line, const QString &text) { result.problems.append({line, text}); }
    // A refused line whose first word names a letter still gives that letter, so that the letter
    // is not reported missing as well.
    void noteKey(int line, const QString &text);

    void parseLine(int number, const QString &text);
    void finish(int lineCount);
};

void Parser::noteKey(int line, const QString &text)
{
    const QStringList found = words(withoutNote(text));
    if (found.isEmpty())
        return;
    if (const std::optional<char> letter = keyLetter(found.front())) {
        if (const int index = letterIndex(*letter); index >= 0 && seen[index].line == 0) {
            seen[index].letter = *letter;
            seen[index].line = line;
        }
    }
}

bool isSkippedLetter(char letter)
{
    return !pictures::isDeckLetter(letter); // x and z
}

void Parser::parseLine(int number, const QString &text)
{
    const QString start = text.trimmed();
    if (start.isEmpty() || start.startsWith(u'#'))
        return;
    if (const qsizetype bytes = text.toUtf8().size(); bytes > kMaxLineBytes) {
        refuse(number,
               bilingual(
                   QStringLiteral("這一行太長（%1 位元組，最多 %2）").arg(bytes).arg(kMaxLineBytes),
                   QStringLiteral("line too long (%1 bytes, at most %2)")
                       .arg(bytes)
                       .arg(kMaxLineBytes)));
        noteKey(number, text);
        return;
    }
    const QString line = withoutNote(text);
    const QStringList found = words(line);
    if (found.isEmpty())
        return; // blanks only: Unicode spaces that QString::trimmed() does not know
    // The drill never shows x or z: their lines, whatever they hold, are skipped.
    if (found.front().toUcs4().size() == 1) {
        if (const std::optional<char> letter = keyLetter(found.front());
            letter && isSkippedLetter(*letter)) {
            skipped << number;
            return;
        }
    }
    int column = 0;
    for (const char32_t codePoint : line.toUcs4()) {
        ++column;
        if (codePoint == U'\t')
            continue;
        if (const auto problem = characterProblem(codePoint, column)) {
            refuse(number, *problem);
            noteKey(number, text);
            return;
        }
    }
    const QString &word = found.front();
    const std::optional<char> letter = keyLetter(word);
    // Enough of a long word to recognise it by.
    constexpr qsizetype kShownKeyLength = 12;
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
    if (keyCodePoints.size() > 1) {
        refuse(number,
               bilingual(
                   QStringLiteral("「%1」不是字母鍵；字母 %2 與字形之間要有空白")
                       .arg(key)
                       .arg(*letter),
                   QStringLiteral("unknown key 「%1」: put a blank between the letter %2 and its "
                                  "shapes")
                       .arg(key)
                       .arg(*letter)));
        noteKey(number, QString(QLatin1Char(*letter)));
        return;
    }
    const int index = letterIndex(*letter);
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
    seen[index].letter = *letter;
    seen[index].line = number;
    const QStringList shapes = found.mid(1);
    if (shapes.isEmpty()) {
        refuse(number, bilingual(QStringLiteral("字母 %1 沒有字形").arg(*letter),
                                 QStringLiteral("letter %1 has no shape").arg(*letter)));
        return;
    }
    for (const QString &shape : shapes) {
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
    seen[index].shapes = shapes;
}

void Parser::finish(int lineCount)
{
    if (!skipped.isEmpty()) {
        QStringList lines;
        for (const int line : std::as_const(skipped))
            lines << QString::number(line);
        const QString list = lines.join(QLatin1String(", "));
        result.notes.append(
            {0, bilingual(QStringLiteral("略過字母 x、z 的行（第 %1 行）：練習時不會出現這兩個字母")
                              .arg(list),
                          QStringLiteral("skipped the lines of x and z (line%1 %2): the drill "
                                         "never shows these letters")
                              .arg(skipped.size() > 1 ? QStringLiteral("s") : QString(), list))});
    }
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

bool isSeparator(char32_t codePoint)
{
    return isBlank(codePoint) || codePoint == U',' || codePoint == U'，' || codePoint == U'、';
}

ShapeFile parseShapes(const QByteArray &bytes)
{
    DecodedText decoded = decodeShapeText(bytes);
    if (decoded.problem) {
        ShapeFile refused;
        refused.problems.append(*decoded.problem);
        return refused;
    }
    Parser parser;
    const QStringList lines = splitLines(decoded.text);
    int number = 0;
    for (const QString &line : lines)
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
    if (info.size() > kMaxFileBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("無法讀取：%1").arg(file.errorString()),
                       QStringLiteral("cannot read it: %1").arg(file.errorString()));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return tooLarge();
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("無法讀取：%1").arg(file.errorString()),
                       QStringLiteral("cannot read it: %1").arg(file.errorString()));
    return parseShapes(bytes);
}

} // namespace wq::deckmaker
