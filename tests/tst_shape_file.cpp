// The shape file, read without a display: what a learner's file gives, line by line, and every
// way a file is refused, with the line it names.

#include "DeckMakerFixture.h"
#include "SystemTraits.h"
#include "deckmaker/ShapeFile.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

class TestShapeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void learnerFiles_data();
    void learnerFiles();
    void everyProblemInLineOrder();
    void badLineStillGivesItsLetter_data();
    void badLineStillGivesItsLetter();
    void readFile_data();
    void readFile();
};

void TestShapeFile::accepted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QStringList>("shapes");

    const QByteArray header = "# shapes for my drill\n\n   \n\t# indented comment\n";
    QTest::newRow("the plain file") << shapeFile() << QChar(u'k') << QStringList{"丙"};
    QTest::newRow("comments and blank lines")
        << header + shapeFile({}, "\n# the end\n") << QChar(u'a') << QStringList{"春"};
    QTest::newRow("upper-case key")
        << shapeFile({{'k', "K 丙"}}) << QChar(u'k') << QStringList{"丙"};
    QTest::newRow("several shapes, several blanks")
        << shapeFile({{'b', "b   夏  夏夏\t火"}}) << QChar(u'b') << QStringList{"夏", "夏夏", "火"};
    QTest::newRow("ideographic space between shapes")
        << shapeFile({{'b', "b\u3000夏\u3000火"}}) << QChar(u'b') << QStringList{"夏", "火"};
    QTest::newRow("blanks around the line")
        << shapeFile({{'c', "  c 秋  "}}) << QChar(u'c') << QStringList{"秋"};
    QTest::newRow("CR LF line ends")
        << shapeFile().replace("\n", "\r\n") << QChar(u'y') << QStringList{"梅"};
    QTest::newRow("no line break at the end")
        << shapeFile().chopped(1) << QChar(u'y') << QStringList{"梅"};
    QTest::newRow("byte order mark before the first line")
        << "\xEF\xBB\xBF" + shapeFile() << QChar(u'a') << QStringList{"春"};
    // The first e is the key. The mark is accepted because the second e carries it; alone it is
    // refused, as refused_data() has it.
    QTest::newRow("combining mark on a character")
        << shapeFile({{'e', "e e\u0301"}}) << QChar(u'e') << QStringList{"e\u0301"};
    QTest::newRow("right-to-left letters")
        << shapeFile({{'h', "h \u05D0\u05D1"}}) << QChar(u'h') << QStringList{"\u05D0\u05D1"};
    // Outside the BMP one character takes two QChars, and the pair must come through whole.
    QTest::newRow("a character beyond the BMP")
        << shapeFile({{'d', "d \U00020000"}}) << QChar(u'd') << QStringList{"\U00020000"};
    // The limit of 1024 bytes a line, tested in refused_data(), does not hold for comments.
    QTest::newRow("a very long comment")
        << shapeFile({}, "#" + QByteArray(100000, 'c') + "\n") << QChar(u'a') << QStringList{"春"};
    QTest::newRow("control characters in a comment")
        << shapeFile({}, "# \x07\x1B[31m \u200F\n") << QChar(u'a') << QStringList{"春"};
}

void TestShapeFile::accepted()
{
    QFETCH(QByteArray, text);
    QFETCH(QChar, letter);
    QFETCH(QStringList, shapes);
    const ShapeFile file = parseShapes(text);
    QVERIFY2(file.ok(), qPrintable(file.problems.value(0).text));
    QCOMPARE(file.letters.size(), 24);
    // The letters come in the deck's order, one entry each. This also makes sure that the search
    // below finds its letter, so found is used without a test against end().
    for (qsizetype i = 0; i < file.letters.size(); ++i)
        QCOMPARE(file.letters[i].letter, kDeckLetters[i]);
    const auto found = std::find_if(file.letters.begin(), file.letters.end(),
                                    [&](const LetterShapes &l) { return l.letter == letter; });
    QCOMPARE(found->shapes, shapes);
    QVERIFY(found->line > 0);
}

void TestShapeFile::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    // The first problem's line; 0 stands for the file as a whole.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message"); // part of the English half

    // With one line removed 23 are left, and a missing letter is reported at the last of them.
    QTest::newRow("one letter missing")
        << shapeFile({{'q', ""}}) << 23 << "end of file, but no line for the letter(s) q";
    // 24 - 3 = 21 lines. The letters are named in the deck's order, b, q, y, not in the order
    // given here.
    QTest::newRow("several letters missing, named in order")
        << shapeFile({{'y', ""}, {'b', ""}, {'q', ""}}) << 21
        << "no line for the letter(s) b, q, y";
    QTest::newRow("empty file") << QByteArray() << 0 << "the file is empty";
    QTest::newRow("blanks only") << QByteArray(" \r\n\t\n") << 0 << "the file is empty";
    QTest::newRow("comments only")
        << QByteArray("# nothing yet\n\n") << 2
        << "no line for the letter(s) a b c d e f g h i j k l m n o p q r s t u v w y";
    QTest::newRow("a letter given twice")
        << shapeFile({}, "C 冬\n") << 25
        << "letter c is on lines 3, 25: a letter has one line; put all its shapes on it, as in "
           "「c 秋 冬」";
    QTest::newRow("a digit as key") << shapeFile({}, "1 夏\n") << 25 << "unknown key 「1」";
    // A key folded with Unicode's lower-casing would pass as k here, so the folding must be
    // narrower than that.
    QTest::newRow("the Kelvin sign, which Unicode lowers to k")
        << shapeFile({{'k', "\u212A 丙"}}) << 11 << "unknown key 「\u212A」";
    QTest::newRow("dotted capital I, which Unicode lowers to i")
        << shapeFile({{'i', "\u0130 甲"}}) << 9 << "unknown key 「\u0130」";
    QTest::newRow("a long word as key, shortened")
        << shapeFile({}, "abcdefghijklmnopqrstuvwxyz 夏\n") << 25
        << "unknown key 「abcdefghijkl…」: put a blank between the letter a";
    QTest::newRow("a word as key")
        << shapeFile({}, "ab 夏\n") << 25 << "unknown key 「ab」: put a blank between the letter a";
    QTest::newRow("letter and shape without a blank")
        << shapeFile({{'f', "f南"}}) << 6 << "put a blank between the letter f and its shapes";
    // The learner's text goes into a message whole: a %2 in it is not a place for the next value.
    QTest::newRow("a per cent sign and digit run into the letter")
        << shapeFile({{'f', "f%2 南"}}) << 6
        << "unknown key 「f%2」: put a blank between the letter f and its shapes";
    QTest::newRow("a shape with per cent signs on two keys")
        << shapeFile({{'a', "a %1%2"}, {'b', "b %1%2"}}) << 2
        << "shape 「%1%2」 is on letter a (line 1) and letter b (line 2): each shape belongs to "
           "one key";
    QTest::newRow("a letter with no shape")
        << shapeFile({{'g', "g"}}) << 7 << "letter g has no shape";
    QTest::newRow("a letter followed by blanks only")
        << shapeFile({{'g', "g \t\u3000 "}}) << 7 << "letter g has no shape";
    QTest::newRow("Big5 text, not UTF-8")
        << shapeFile({{'b', "b \xAE\xFC"}}) << 2 << "not UTF-8 text (byte 3 of the line is 0xAE)";
    QTest::newRow("Latin-1 text, not UTF-8")
        << shapeFile({}, "caf\xE9\n") << 25 << "not UTF-8 text (byte 4 of the line is 0xE9)";
    // b, a blank, the three bytes of 夏, then 0xE9 as byte 6. The # has no blank before it, so it
    // belongs to the shape and the bad byte is not inside a note.
    QTest::newRow("Latin-1 before a # that starts no note")
        << shapeFile({{'b', "b 夏\xE9#x"}}) << 2 << "not UTF-8 text (byte 6 of the line is 0xE9)";
    // ED A0 80 would be U+D800, C0 AF in the next row a two-byte slash, and F4 90 80 80 after it
    // U+110000: forms that UTF-8 forbids, each named by its first byte.
    QTest::newRow("a surrogate half written as UTF-8")
        << shapeFile({{'s', "s \xED\xA0\x80"}}) << 19 << "not UTF-8 text (byte 3 of the line";
    QTest::newRow("an overlong form")
        << shapeFile({{'s', "s \xC0\xAF"}}) << 19 << "not UTF-8 text (byte 3 of the line is 0xC0)";
    QTest::newRow("past U+10FFFF")
        << shapeFile({{'s', "s \xF4\x90\x80\x80"}}) << 19 << "byte 3 of the line is 0xF4";
    // The first two of a character's three bytes, with no line end after them. The byte that
    // starts the broken character is named, not the end of the file.
    QTest::newRow("cut short at the end of the file")
        << shapeFile({}, "y \xE6\xA2") << 25 << "not UTF-8 text (byte 3 of the line is 0xE6)";
    // Here characters are counted, not bytes: k, blank, 丙 and the bell make 4, though the bell is
    // the sixth byte.
    QTest::newRow("a bell") << shapeFile({{'k', "k 丙\x07"}}) << 11
                            << "character 4 is the control character U+0007";
    // The length is given because QByteArray would otherwise stop at the NUL: k, blank, NUL and
    // the three bytes of 丙 make 6.
    QTest::newRow("a NUL byte") << shapeFile({{'k', QByteArray("k \0丙", 6)}}) << 11
                                << "character 3 is the control character U+0000";
    QTest::newRow("a terminal escape")
        << shapeFile({{'k', "k \x1B[2J丙"}}) << 11 << "control character U+001B";
    QTest::newRow("a carriage return alone ends a line")
        << shapeFile({{'k', "k 丙\r丁"}}) << 12 << "unknown key 「丁」";
    QTest::newRow("DEL") << shapeFile({{'k', "k 丙\x7F"}}) << 11 << "control character U+007F";
    // C2 85 is well-formed UTF-8 for U+0085, so it must be caught as a control character and not
    // as a bad byte.
    QTest::newRow("a C1 control") << shapeFile({{'k', "k 丙\xC2\x85"}}) << 11
                                  << "control character U+0085";
    QTest::newRow("right-to-left mark before the key")
        << shapeFile({{'h', "\u200Fh 北"}}) << 8
        << "character 1 is the invisible format character U+200F RIGHT-TO-LEFT MARK";
    QTest::newRow("right-to-left override in a shape")
        << shapeFile({{'h', "h \u202E北甲"}}) << 8 << "U+202E RIGHT-TO-LEFT OVERRIDE";
    QTest::newRow("first strong isolate")
        << shapeFile({{'h', "h \u2068北\u2069"}}) << 8 << "U+2068 FIRST STRONG ISOLATE";
    QTest::newRow("a byte order mark inside the file")
        << shapeFile({{'h', "\uFEFFh 北"}}) << 8 << "U+FEFF BYTE ORDER MARK";
    QTest::newRow("zero width joiner")
        << shapeFile({{'h', "h 北\u200D甲"}}) << 8 << "U+200D ZERO WIDTH JOINER";
    // Inside a line it is refused; at the end of a line it is dropped with a note, as
    // learnerFiles_data() shows.
    QTest::newRow("zero width space inside a line")
        << shapeFile({{'h', "h 北\u200B甲"}}) << 8 << "U+200B ZERO WIDTH SPACE";
    QTest::newRow("an unnamed format character")
        << shapeFile({{'h', "h 北\U000E0041甲"}}) << 8 << "invisible format character U+E0041";
    QTest::newRow("line separator")
        << shapeFile({{'h', "h 北\u2028甲"}}) << 8 << "character 4 is the line separator U+2028";
    // CD B8 decodes to U+0378 without an error, so the refusal rests on the code point being
    // unassigned.
    QTest::newRow("unassigned code point")
        << shapeFile({{'h', "h \xCD\xB8"}}) << 8 << "character 3, U+0378, is not an assigned";
    QTest::newRow("noncharacter U+FFFF")
        << shapeFile({{'h', "h \xEF\xBF\xBF"}}) << 8 << "U+FFFF, is not an assigned";
    QTest::newRow("a combining mark alone")
        << shapeFile({{'e', "e \u0301"}}) << 5
        << "starts with the combining mark U+0301, which has no character to sit on";
    QTest::newRow("an enclosing mark alone")
        << shapeFile({{'e', "e 東 \u20DD"}}) << 5 << "starts with the combining mark U+20DD";
    QTest::newRow("a very long line") << shapeFile({{'m', "m " + QByteArray(3000, 'a')}}) << 13
                                      << "line too long (3002 bytes, at most 1024)";
    QTest::newRow("a megabyte on one line")
        << shapeFile({{'m', "m " + QByteArray(1024 * 1024, 'a')}}) << 13 << "line too long";
}

void TestShapeFile::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    const ShapeFile file = parseShapes(text);
    QVERIFY(!file.ok());
    // One problem refuses the whole file: no letters are handed over, not even those of the good
    // lines.
    QVERIFY(file.letters.isEmpty());
    const DeckProblem &first = file.problems.front();
    QVERIFY2(first.text.contains(message), qPrintable(first.text));
    QCOMPARE(first.line, line);
    // One line, the file name and line leading.
    QVERIFY(!first.text.contains(QLatin1Char('\n')));
    const QString shown = formatProblem(QStringLiteral("my.txt"), first);
    QVERIFY2(shown.startsWith(line > 0 ? QStringLiteral("my.txt:%1: ").arg(line)
                                       : QStringLiteral("my.txt: ")),
             qPrintable(shown));
}

namespace {

// The text as UTF-16 with a byte order mark in front, as Notepad saves "Unicode" (little-endian)
// and "Unicode big endian".
QByteArray utf16(const QByteArray &utf8, QSysInfo::Endian order, bool mark = true)
{
    QByteArray bytes;
    // The mark goes in as an ordinary character, so it is written in the same byte order as the
    // text: FF FE for little-endian, FE FF for big-endian.
    const QString text = (mark ? QStringLiteral("\uFEFF") : QString()) + QString::fromUtf8(utf8);
    // Goes by UTF-16 units, so a character beyond the BMP is written as its two surrogates in
    // turn. 春, U+6625, has high 0x66 and low 0x25: little-endian writes 25 66.
    for (const QChar unit : text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        if (order == QSysInfo::LittleEndian)
            bytes.append(low).append(high);
        else
            bytes.append(high).append(low);
    }
    return bytes;
}

// The complete file with its 24 shapes in a legacy encoding: `shapes` holds them, two bytes each.
QByteArray legacyShapeFile(const QByteArray &shapes)
{
    // Letter number i takes bytes 2i and 2i + 1 of shapes: c, with i = 2, takes bytes 4 and 5. So
    // 24 letters need 48 bytes. The key, the blank and the CR LF stay ASCII.
    QByteArray text;
    for (qsizetype i = 0; i < qsizetype(std::strlen(kDeckLetters)); ++i)
        text += QByteArray(1, kDeckLetters[i]) + ' ' + shapes.mid(2 * i, 2) + "\r\n";
    return text;
}

// 春夏秋冬東南西北甲乙丙丁天地星川花鳥風雲雨雪松梅, as Big5 and GB18030 write them.
const QByteArray kBig5Shapes =
    QByteArray::fromHex("ac4bae4caceea556aa46ab6ea6e8a55fa5d2a441a4fea442a4d1a661ac50a474aae1b3bead"
                        "b7b6b3ab42b3b7aa51b1f6");
const QByteArray kGb18030Shapes =
    QByteArray::fromHex("b4bacfc4c7efb6ac967cc4cfcef7b1b1bcd7d2d2b1fbb6a1ccecb5d8d0c7b4a8bba8f842ef"
                        "4ceb85d3ead1a9cbc9c3b7");

} // namespace

// Files as learners have them, each with what must come of it: the shapes read for one letter,
// or the problems (how many, the first one's line and text), and any note.
void TestShapeFile::learnerFiles_data()
{
    // The values of a row must come in the order of these eight columns and with their types. The
    // first two lambdas below see to that, and fill in the columns that their kind of row does not
    // use.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QChar>("letter"); // accepted: this letter's shapes are `shapes`
    QTest::addColumn<QStringList>("shapes");
    QTest::addColumn<int>("problems"); // refused: this many problems, the first on `line`
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message"); // part of the first problem's English half
    QTest::addColumn<QString>("note");    // part of the one note; empty: no note
    QTest::addColumn<bool>("font");       // --font named the font of Private Use characters

    const auto accepted = [](const char *name, const QByteArray &text, char letter,
                             const QStringList &shapes, const QString &note = {},
                             bool font = false) {
        QTest::newRow(name) << text << QChar(QLatin1Char(letter)) << shapes << 0 << 0 << QString()
                            << note << font;
    };
    const auto refused = [](const char *name, const QByteArray &text, int problems, int line,
                            const QString &message) {
        QTest::newRow(name) << text << QChar() << QStringList() << problems << line << message
                            << QString() << false;
    };
    // Every line of the file with `change` applied.
    const auto eachLine = [](const std::function<QByteArray(const QByteArray &)> &change) {
        QByteArray text;
        // split() leaves an empty piece after the last line feed; skipping it keeps the file at 24
        // lines.
        for (const QByteArray &line : shapeFile().split('\n')) {
            if (!line.isEmpty())
                text += change(line) + '\n';
        }
        return text;
    };

    accepted("Notepad's UTF-8: byte order mark and CR LF",
             "\xEF\xBB\xBF" + shapeFile().replace("\n", "\r\n"), 'a', {"春"});
    accepted("UTF-16 LE with byte order mark",
             utf16(shapeFile().replace("\n", "\r\n"), QSysInfo::LittleEndian), 'y', {"梅"});
    accepted("UTF-16 BE with byte order mark", utf16(shapeFile(), QSysInfo::BigEndian), 'a',
             {"春"});
    accepted("UTF-16 beyond the BMP",
             utf16(shapeFile({{'d', "d \U00020089"}}), QSysInfo::LittleEndian), 'd',
             {"\U00020089"});
    accepted("classic Mac line ends, CR alone", shapeFile().replace("\n", "\r"), 'y', {"梅"});
    accepted("a note after the shapes", shapeFile({{'a', "a 春   # spring"}}), 'a', {"春"});
    accepted("a note after a tab, with commas in it", shapeFile({{'a', "a 春\t#spring, summer"}}),
             'a', {"春"});
    // Unlike in the two rows above, no blank stands before the #, so no note starts here.
    accepted("a # inside a shape is drawn", shapeFile({{'a', "a 春#夏"}}), 'a', {"春#夏"});
    accepted("ASCII commas", shapeFile({{'d', "d 冬,日,月"}}), 'd', {"冬", "日", "月"});
    accepted("commas with blanks", shapeFile({{'d', "d 冬, 日 ,月"}}), 'd', {"冬", "日", "月"});
    accepted("full-width commas", shapeFile({{'b', "b 夏，火"}}), 'b', {"夏", "火"});
    accepted("ideographic commas", shapeFile({{'b', "b 夏、火"}}), 'b', {"夏", "火"});
    accepted("a comma after the key", shapeFile({{'d', "d,冬"}}), 'd', {"冬"});
    // Full-width letters are folded to plain keys, unlike the Kelvin sign in refused_data().
    accepted("full-width lower-case key", shapeFile({{'a', "ａ 春"}}), 'a', {"春"});
    accepted("full-width upper-case key", shapeFile({{'k', "Ｋ\u3000丙"}}), 'k', {"丙"});
    // x and z are not keys of the deck, but their lines are skipped with a note instead of being
    // refused as unknown keys. Z shows that case does not matter.
    accepted("x and z lines of a 26-line table", shapeFile({}, "x 甲\nZ 乙\n"), 'y', {"梅"},
             "skipped the lines of x and z (line(s) 25, 26)");
    // The rest of a skipped line is not held to the rules: a Private Use character and a bell
    // would be refused on another letter's line.
    accepted("one x line, full-width, with shapes no font has",
             shapeFile({}, "ｘ \U0010FFFD\x07\n"), 'a', {"春"},
             "skipped the lines of x and z (line(s) 25)");

    refused("UTF-16 LE without byte order mark", utf16(shapeFile(), QSysInfo::LittleEndian, false),
            1, 0,
            "it looks like UTF-16LE text without a byte order mark; save the file as UTF-8 (or: "
            "iconv -f UTF-16LE -t UTF-8 OLD > NEW)");
    refused("UTF-16 BE without byte order mark", utf16(shapeFile(), QSysInfo::BigEndian, false), 1,
            0, "UTF-16BE text without a byte order mark");
    // The bytes 00 D8 are U+D800, a high surrogate, and 0A 00 is a line feed where its low
    // surrogate should follow. The length 4 keeps the NULs in.
    refused("UTF-16 with a lone surrogate",
            utf16("a ", QSysInfo::LittleEndian) + QByteArray("\0\xD8\n\0", 4), 1, 0,
            "UTF-16 text with a broken character");
    // One byte more makes the length odd and leaves half a UTF-16 unit.
    refused("UTF-16 cut in the middle of a character",
            utf16(shapeFile(), QSysInfo::LittleEndian) + "\n", 1, 0,
            "UTF-16 text with a broken character");
    refused("Big5", legacyShapeFile(kBig5Shapes), 1, 0,
            "not UTF-8 text: it looks like Big5; save the file as UTF-8 (or: iconv -f BIG5 -t "
            "UTF-8 OLD > NEW)");
    refused("GB18030", legacyShapeFile(kGb18030Shapes), 1, 0,
            "not UTF-8 text: it looks like GB18030");
    // Too little text to tell the two encodings apart, so the message names both.
    refused("two characters of GB2312, which Big5 could hold too", "a \xB4\xBA\nb \xCF\xC4\n", 1, 0,
            "it looks like Big5 or GB18030");
    refused("Latin-1: one line, at the first bad byte",
            shapeFile({{'b', "b caf\xE9"}, {'c', "c \xE9"}}), 1, 2,
            "not UTF-8 text (byte 6 of the line is 0xE9)");
    refused("letter and shape run together: no missing-letter line", shapeFile({{'a', "a春"}}), 1,
            1, "unknown key 「a春」: put a blank between the letter a and its shapes");

    // A mark after the key is read as part of the key, never drawn.
    accepted("a colon and a blank after an upper-case key", shapeFile({{'a', "A: 春"}}), 'a',
             {"春"});
    accepted("an equals sign against the shape", shapeFile({{'a', "a=春"}}), 'a', {"春"});
    accepted("a full-width colon", shapeFile({{'a', "a：春"}}), 'a', {"春"});
    accepted("a colon standing alone", shapeFile({{'a', "a : 春"}}), 'a', {"春"});
    accepted("a dash standing alone", shapeFile({{'b', "b - 夏"}}), 'b', {"夏"});
    accepted("a key mark and nothing else before a note", shapeFile({{'b', "b: 夏 # summer"}}), 'b',
             {"夏"});
    refused("a colon after the key and no shape", shapeFile({{'a', "a:"}}), 1, 1,
            "letter a has no shape");
    // Directly after the key a dash is passed over, as in "b - 夏"; behind a shape it is a word of
    // its own and is refused.
    refused("a dash between shapes names the dash", shapeFile({{'a', "a 春 - 冰"}}), 1, 1,
            "「-」 is punctuation, not a shape: delete it, or keep only blanks or commas between "
            "shapes");
    refused("a full stop as a shape", shapeFile({{'a', "a 。"}}), 1, 1, "「。」 is punctuation");
    // A separator leaves no word behind, so the message is that of a letter without a shape, with
    // the comma named in it.
    refused("a lone ideographic comma", shapeFile({{'a', "a 、"}}), 1, 1,
            "letter a has no shape: 「、」 only separates shapes; write the shapes themselves");

    // Mistakes of the whole file: one line, and no complaint about a correct line.
    refused("a column header", "key shapes\n" + shapeFile(), 1, 1,
            "this line is a column header (「key shapes」), not a letter's line: delete it");
    refused("a spreadsheet's column header", "key,shapes\r\n" + shapeFile(), 1, 1,
            "column header (「key shapes」)");
    refused("numbered lines", eachLine([n = 0](const QByteArray &line) mutable {
                return QByteArray::number(++n) + ". " + line;
            }),
            1, 1,
            "24 lines start with a number (「1.」): delete the numbers, so that each line starts "
            "with its letter");
    // Four line numbers are listed, then … and the count, so the note stays short for 24 lines.
    accepted("a zero-width space at the end of every line",
             eachLine([](const QByteArray &line) { return line + "\u200B"; }), 'k', {"丙"},
             "dropped the invisible U+200B ZERO WIDTH SPACE at the end of line(s) 1, 2, 3, 4 … (24 "
             "lines)");
    accepted("a word joiner and blanks at the end of one line", shapeFile({{'k', "k 丙\u2060 "}}),
             'k', {"丙"}, "dropped the invisible U+2060 WORD JOINER at the end of line(s) 11");
    refused("one line per shape", shapeFile({{'a', "a 春\na 冰"}}), 1, 2,
            "letter a is on lines 1, 2: a letter has one line; put all its shapes on it, as in "
            "「a 春 冰」");
    refused("one line per shape, for many letters",
            shapeFile({{'a', "a 春\na 冰"}, {'b', "b 夏\nb 火"}, {'c', "c 秋\nc 木"}}), 1, 2,
            "3 letters are on more than one line: give each letter one line with all its shapes, "
            "as in 「a 春 冰」");
    // The bytes of a note are not held to UTF-8, so a note in another encoding does not refuse the
    // file.
    accepted("a Latin-1 byte inside a note", shapeFile({{'a', "a 春 # Andr\xE9's"}}), 'a', {"春"});
    accepted("a Latin-1 byte in a note line", shapeFile({}, "# caf\xE9\n"), 'y', {"梅"});
    accepted("a Big5 note after an ideographic space", shapeFile({{'a', "a 春\u3000# \xAE\xFC"}}),
             'a', {"春"});
    refused("an empty file", QByteArray(), 1, 0,
            "the file is empty: write one line per letter key: the letter, a blank, its shapes, as "
            "in a 春");
    refused("an ideographic description sequence", shapeFile({{'d', "d ⿰木木"}}), 1, 4,
            "「⿰木木」 describes a character's parts (U+2FF0): type the character itself, or give "
            "a picture file of it");
    // e, f and g get other shapes because 東, 南 and 西 are theirs in the plain file, and a shape on
    // two keys is refused.
    accepted("a spreadsheet's quote marks",
             shapeFile({{'d', "d,\"東,南,西\""}, {'e', "e 日"}, {'f', "f 月"}, {'g', "g 木"}}), 'd',
             {"東", "南", "西"},
             "read the quote marks on line(s) 4 as separators; they are not drawn");
    refused("a private-use character without --font", shapeFile({{'a', "a \uE000"}}), 1, 1,
            "U+E000 is a Private Use character: name its font with --font FAMILY-OR-FILE, or give "
            "a picture");
    accepted("a private-use character with --font", shapeFile({{'a', "a \uE000 \U000F0001"}}), 'a',
             {"\uE000", "\U000F0001"}, {}, true);
    // The name is kept as typed, folder and capitals included. No such file is made here: the
    // parser accepts the name without it.
    accepted("a picture file for a shape", shapeFile({{'g', "g 西 roots/g-root.PNG"}}), 'g',
             {"西", "roots/g-root.PNG"});
    refused("the same shape on two keys", shapeFile({{'b', "b 春 夏"}}), 1, 2,
            "shape 「春」 is on letter a (line 1) and letter b (line 2): each shape belongs to one "
            "key");
    refused("the same picture file on two keys",
            shapeFile({{'b', "b root.png"}, {'c', "c 秋 root.png"}}), 1, 3,
            "shape 「root.png」 is on letter b (line 2) and letter c (line 3)");
    refused("a full-width key on a refused line", shapeFile({{'a', "ａ \u200F春"}}), 1, 1,
            "U+200F RIGHT-TO-LEFT MARK");
}

void TestShapeFile::learnerFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QChar, letter);
    QFETCH(QStringList, shapes);
    QFETCH(int, problems);
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(QString, note);
    QFETCH(bool, font);
    const ShapeFile file = parseShapes(text, {font});
    if (problems == 0) {
        QVERIFY2(file.ok(), qPrintable(file.problems.value(0).text));
        QCOMPARE(file.letters.size(), 24);
        const auto found =
            std::find_if(file.letters.begin(), file.letters.end(),
                         [&](const LetterShapes &l) { return l.letter == letter.toLatin1(); });
        QCOMPARE(found->shapes, shapes);
    } else {
        // The exact count matters: one mistake must not bring further complaints after it, such as
        // a missing letter.
        QCOMPARE(file.problems.size(), problems);
        QCOMPARE(file.problems.front().line, line);
        QVERIFY2(file.problems.front().text.contains(message),
                 qPrintable(file.problems.front().text));
        QVERIFY(file.letters.isEmpty());
    }
    // Refused rows pass an empty note, so they also check that no notes are given.
    if (note.isEmpty()) {
        QCOMPARE(file.notes.size(), 0);
    } else {
        QCOMPARE(file.notes.size(), 1);
        QVERIFY2(file.notes.front().text.contains(note), qPrintable(file.notes.front().text));
    }
}

void TestShapeFile::everyProblemInLineOrder()
{
    const QByteArray text = shapeFile({{'b', "b"}, {'d', "1 冬"}, {'q', ""}}, "a 甲\n");
    const ShapeFile file = parseShapes(text);
    QList<int> lines;
    for (const DeckProblem &problem : file.problems)
        lines << problem.line;
    // b without shape, the digit key, a twice, then the missing d and q at the end of the file.
    QCOMPARE(lines, (QList<int>{2, 4, 24, 24}));
    QVERIFY(file.problems.back().text.contains(QLatin1String("letter(s) d, q")));
}

void TestShapeFile::badLineStillGivesItsLetter_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not UTF-8") << QByteArray("t \xB5");
    QTest::newRow("control character") << QByteArray("t 雲\x07");
    QTest::newRow("right-to-left mark") << QByteArray("t \u200F雲");
    QTest::newRow("too long") << "t " + QByteArray(2000, 'a');
    QTest::newRow("combining mark alone") << QByteArray("T \u0301");
    QTest::newRow("no shape") << QByteArray("\tt ");
    QTest::newRow("a full-width key") << QByteArray("ｔ 雲\x07");
    QTest::newRow("letter and shape without a blank") << QByteArray("t雲");
    QTest::newRow("punctuation between shapes") << QByteArray("t 雲 。 雨");
    QTest::newRow("a description sequence") << QByteArray("t \u2FF0木木");
    QTest::newRow("a private-use character") << QByteArray("t \uE000");
    // The first letter of the word counts, so tt still stands for t's line.
    QTest::newRow("a word as key") << QByteArray("tt 雲");
}

// A refused line that plainly starts with its letter gives that one problem, and the letter is
// not also reported missing.
void TestShapeFile::badLineStillGivesItsLetter()
{
    QFETCH(QByteArray, line);
    const ShapeFile file = parseShapes(shapeFile({{'t', line}}));
    // A second problem here would be the missing t.
    QCOMPARE(file.problems.size(), 1);
    QCOMPARE(file.problems.front().line, 20);
}

void TestShapeFile::readFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // empty: read and parsed

    QTest::newRow("a good file") << "good" << QString();
    QTest::newRow("no such file") << "missing"
                                  << "no such file";
    QTest::newRow("a folder") << "folder"
                              << "a folder, not a text file";
    QTest::newRow("a named pipe, which could block") << "fifo"
                                                     << "not a regular file";
    QTest::newRow("a device") << "device"
                              << "not a regular file";
    QTest::newRow("a huge file") << "huge"
                                 << "file too large (more than 1048576 bytes)";
    QTest::newRow("just over the limit") << "over"
                                         << "file too large";
}

void TestShapeFile::readFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("shapes.txt"));
    if (kind == QLatin1String("good") || kind == QLatin1String("over")) {
        // The QFile lives in this branch, so it is closed and its bytes are written out before
        // readShapeFile() opens the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray text = shapeFile();
        // The # and kMaxFileBytes - size blanks bring the file to kMaxFileBytes + 1 bytes,
        // 1048577, one over the limit. As a comment the long line is allowed, so the size is the
        // one thing wrong.
        if (kind == QLatin1String("over"))
            text += "#" + QByteArray(kMaxFileBytes - text.size(), ' ');
        file.write(text);
    } else if (kind == QLatin1String("folder")) {
        path = dir.path();
    } else if (kind == QLatin1String("fifo")) {
        if (!wq::test::systemHasFifos())
            QSKIP("no named pipes in folders here");
        QVERIFY(wq::test::makeFifo(path));
    } else if (kind == QLatin1String("device")) {
        path = wq::test::endlessDevice();
        if (path.isEmpty())
            QSKIP("no endless device here");
    } else if (kind == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4 GiB is 4294967296 bytes, more than 32 bits hold; qint64 comes first so that the
        // product is computed in 64 bits.
        QVERIFY(file.resize(qint64(4) * 1024 * 1024 * 1024)); // sparse: costs no disk
    }
    const ShapeFile file = readShapeFile(path);
    if (message.isEmpty()) {
        QVERIFY2(file.ok(), qPrintable(file.problems.value(0).text));
        QCOMPARE(file.letters.size(), 24);
    } else {
        QCOMPARE(file.problems.size(), 1);
        QCOMPARE(file.problems.front().line, 0);
        QVERIFY2(file.problems.front().text.contains(message),
                 qPrintable(file.problems.front().text));
    }
}

// No GUI application is made, so the reader has to work without a display.
QTEST_GUILESS_MAIN(TestShapeFile)
#include "tst_shape_file.moc"
