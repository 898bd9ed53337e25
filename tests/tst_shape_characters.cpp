// What the characters of a shape file's line mean to the reader: blanks and separators, quote
// marks, the marks after a key, punctuation that is never drawn, Private Use and description
// characters, the invisible format characters it names, and words that name a picture file.

#include "deckmaker/ShapeCharacters.h"

#include <QTest>

using namespace wq::deckmaker;

namespace {

// What one character is to the reader, as a set of flags.
enum Kind : unsigned
{
    // The values are powers of two so that they combine: a space is Blank | Separator = 3. Nothing
    // means that all six questions are answered no.
    Nothing = 0,
    Blank = 1,
    Separator = 2,
    Quote = 4,
    KeyMark = 8,
    PrivateUse = 16,
    Description = 32,
};

} // namespace

// Qt Test runs each function once per row of its _data partner, so a new case is a new row and the
// checks stay as they are.
class TestShapeCharacters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void characters_data();
    void characters();
    void punctuationOnly_data();
    void punctuationOnly();
    void formatCharacterNames_data();
    void formatCharacterNames();
    void pictureFileNames_data();
    void pictureFileNames();
};

void TestShapeCharacters::characters_data()
{
    QTest::addColumn<char32_t>("codePoint");
    QTest::addColumn<unsigned>("kind");

    // The unsigned parameter gives a lone flag such as KeyMark the type that the kind column
    // declares; a Kind streamed straight into the row would be of another type.
    const auto row = [](const char *name, char32_t codePoint, unsigned kind) {
        QTest::newRow(name) << codePoint << kind;
    };
    row("a letter", U'a', Nothing);
    row("a character", U'春', Nothing);
    row("space", U' ', Blank | Separator);
    row("tab", U'\t', Blank | Separator);
    row("line feed: the reader's line break, not a blank", U'\n', Nothing);
    row("ideographic space U+3000", U'\u3000', Blank | Separator);
    row("no-break space U+00A0", U'\u00A0', Blank | Separator);
    row("em space U+2003", U'\u2003', Blank | Separator);
    row("zero width space U+200B: a format character, no blank", U'\u200B', Nothing);
    // Separates words without being a blank: kind 2, where a space has 3.
    row("comma", U',', Separator);
    row("full-width comma U+FF0C", U'，', Separator);
    row("ideographic comma U+3001", U'、', Separator);
    // No separator, so a full stop among the shapes stays a word of its own and can be reported as
    // punctuation.
    row("ideographic full stop U+3002", U'。', Nothing);
    // Quote marks also separate, so a spreadsheet's quoted list comes apart with no mark left on a
    // shape.
    row("double quote", U'"', Separator | Quote);
    row("left double quotation mark", U'“', Separator | Quote);
    row("right double quotation mark", U'”', Separator | Quote);
    row("full-width double quote U+FF02", U'＂', Separator | Quote);
    row("single quote", U'\'', Nothing);
    row("corner brackets", U'「', Nothing);
    row("colon", U':', KeyMark);
    row("full-width colon U+FF1A", U'：', KeyMark);
    row("equals sign", U'=', KeyMark);
    row("full-width equals sign U+FF1D", U'＝', KeyMark);
    row("hyphen-minus", U'-', KeyMark);
    row("full-width hyphen-minus U+FF0D", U'－', KeyMark);
    row("em dash U+2014", U'—', Nothing);
    // The Private Use rows sit on the edges of the range: U+E000 and U+F8FF are in, U+F900 is out.
    row("first Private Use U+E000", U'\uE000', PrivateUse);
    row("last Private Use of the BMP U+F8FF", U'\uF8FF', PrivateUse);
    row("CJK compatibility U+F900, just past it", U'\uF900', Nothing);
    row("plane 15 Private Use U+F0000", U'\U000F0000', PrivateUse);
    row("plane 16 Private Use U+10FFFD", U'\U0010FFFD', PrivateUse);
    row("description U+2FF0 ⿰", U'\u2FF0', Description);
    row("description U+2FFB ⿻", U'\u2FFB', Description);
    row("description block's end U+2FFF", U'\u2FFF', Description);
    row("a Kangxi radical U+2FD5, just before", U'\u2FD5', Nothing);
}

void TestShapeCharacters::characters()
{
    QFETCH(char32_t, codePoint);
    QFETCH(unsigned, kind);
    // All six are compared for each row, so a flag left out of the row is tested too. For a comma,
    // kind 2: 2 & 1 = 0 expects isBlank() to be false, 2 & 2 = 2 expects isSeparator() to be true.
    // bool() is needed because 2 itself does not equal true.
    QCOMPARE(isBlank(codePoint), bool(kind & Blank));
    QCOMPARE(isSeparator(codePoint), bool(kind & Separator));
    QCOMPARE(isQuoteMark(codePoint), bool(kind & Quote));
    QCOMPARE(isKeyMark(codePoint), bool(kind & KeyMark));
    QCOMPARE(isPrivateUse(codePoint), bool(kind & PrivateUse));
    QCOMPARE(isDescriptionCharacter(codePoint), bool(kind & Description));
}

void TestShapeCharacters::punctuationOnly_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("punctuation");

    QTest::newRow("a dash") << "-" << true;
    QTest::newRow("a full stop") << "。" << true;
    QTest::newRow("a colon") << ":" << true;
    // Unicode classes = as a mathematical symbol, like the + below, yet it must count here because
    // it is a key mark; + is not one.
    QTest::newRow("an equals sign, a key mark") << "=" << true;
    QTest::newRow("a full-width equals sign") << "＝" << true;
    QTest::newRow("two em dashes") << "——" << true;
    QTest::newRow("corner brackets") << "「」" << true;
    QTest::newRow("an ellipsis") << "…" << true;
    // Nothing in an empty word speaks against punctuation, yet the answer is no: there is no mark
    // to report.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a character") << "春" << false;
    QTest::newRow("a character and a dash") << "春-" << false;
    QTest::newRow("a plus sign, a symbol") << "+" << false;
    QTest::newRow("a digit") << "7" << false;
}

void TestShapeCharacters::punctuationOnly()
{
    QFETCH(QString, word);
    QFETCH(bool, punctuation);
    QCOMPARE(isPunctuationOnly(word), punctuation);
}

void TestShapeCharacters::formatCharacterNames_data()
{
    QTest::addColumn<char32_t>("codePoint");
    QTest::addColumn<QString>("name");

    QTest::newRow("U+200B") << U'\u200B' << "ZERO WIDTH SPACE";
    QTest::newRow("U+200F") << U'\u200F' << "RIGHT-TO-LEFT MARK";
    QTest::newRow("U+202E") << U'\u202E' << "RIGHT-TO-LEFT OVERRIDE";
    QTest::newRow("U+2069") << U'\u2069' << "POP DIRECTIONAL ISOLATE";
    // This is the name expected for U+FEFF, not Unicode's formal ZERO WIDTH NO-BREAK SPACE.
    QTest::newRow("U+FEFF") << U'\uFEFF' << "BYTE ORDER MARK";
    QTest::newRow("U+00AD") << U'\u00AD' << "SOFT HYPHEN";
    // An empty string is the answer for a character that has no name to give.
    QTest::newRow("a letter: none") << U'a' << "";
    QTest::newRow("the ideographic space: none") << U'\u3000' << "";
}

void TestShapeCharacters::formatCharacterNames()
{
    QFETCH(char32_t, codePoint);
    QFETCH(QString, name);
    QCOMPARE(formatCharacterName(codePoint), name);
}

void TestShapeCharacters::pictureFileNames_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("picture");

    // No such files are made for these rows: the word alone decides, by a .png or .bmp ending in
    // either case with something before it.
    QTest::newRow("a PNG") << "root7.png" << true;
    QTest::newRow("in a folder, in capitals") << "roots/7.PNG" << true;
    QTest::newRow("a BMP, mixed case") << "a.Bmp" << true;
    QTest::newRow("a Chinese name") << "春.png" << true;
    QTest::newRow("no name before .png") << ".png" << false;
    QTest::newRow("the word png") << "png" << false;
    QTest::newRow("a JPEG") << "root.jpg" << false;
    QTest::newRow(".png not at the end") << "root.png.txt" << false;
    QTest::newRow("a character") << "春" << false;
}

void TestShapeCharacters::pictureFileNames()
{
    QFETCH(QString, word);
    QFETCH(bool, picture);
    QCOMPARE(isPictureFileName(word), picture);
}

QTEST_MAIN(TestShapeCharacters)
#include "tst_shape_characters.moc"
