// How the deck maker's messages name a file, a line, a code point, a character and letters: the
// learner's own text shown as it is, and a character that would be invisible or would upset the
// terminal shown by its code point alone.

#include "deckmaker/DeckProblem.h"

#include <QTest>

using namespace wq::deckmaker;

// Each test is a table of inputs and the exact text expected for them, so a change to the wording
// or punctuation of a message shows up here as a failed row.
class TestDeckProblem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void characters_data();
    void characters();
    void letters_data();
    void letters();
};

void TestDeckProblem::format_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a line") << "shapes.txt" << 3 << "letter g has no shape"
                            << "shapes.txt:3: letter g has no shape";
    QTest::newRow("no line in particular") << "shapes.txt" << 0 << "the file is empty"
                                           << "shapes.txt: the file is empty";
    // Filling "%1:%2: %3" by one arg() call after another would break this row: once the file name
    // is in, the next call would also replace the %2 inside it and give "1007 %3.txt:7:".
    QTest::newRow("per cent signs in the file name and the text")
        << "100%2 %3.txt" << 7 << "shape 「%1」"
        << "100%2 %3.txt:7: shape 「%1」";
    QTest::newRow("a path with blanks") << "/home/learner/my shapes.txt" << 12 << "x"
                                        << "/home/learner/my shapes.txt:12: x";
}

void TestDeckProblem::format()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(formatProblem(file, {line, text}), shown);
}

void TestDeckProblem::characters_data()
{
    QTest::addColumn<char32_t>("codePoint");
    QTest::addColumn<QString>("codePointShown");
    QTest::addColumn<QString>("characterShown");

    // The number is padded to four digits, so 0x61 becomes U+0061; longer ones keep all their
    // digits.
    QTest::newRow("a letter") << U'a' << "U+0061"
                              << "「a」 (U+0061)";
    QTest::newRow("a character") << U'春' << "U+6625"
                                 << "「春」 (U+6625)";
    // Above U+FFFF a QString holds two units, here D842 and DF9F, so code that took a single QChar
    // would show half a character.
    QTest::newRow("Extension B, five digits") << U'\U00020B9F' << "U+20B9F"
                                              << "「\U00020B9F」 (U+20B9F)";
    // Private Use belongs to the same broad Unicode class, "Other", as control and unassigned
    // characters, yet it has to be shown, so hiding that whole class would be wrong.
    QTest::newRow("the last Private Use, six digits") << U'\U0010FFFD' << "U+10FFFD"
                                                      << "「\U0010FFFD」 (U+10FFFD)";
    // Shown by code point alone: the character itself would move the cursor, start a terminal's
    // escape sequence, turn the line right to left or vanish.
    QTest::newRow("escape") << U'\x1B' << "U+001B"
                            << "U+001B";
    QTest::newRow("bell") << U'\x07' << "U+0007"
                          << "U+0007";
    QTest::newRow("a right-to-left mark") << U'\u200F' << "U+200F"
                                          << "U+200F";
    QTest::newRow("a right-to-left override") << U'\u202E' << "U+202E"
                                              << "U+202E";
    // Printed as itself, it could break the message over two lines.
    QTest::newRow("the line separator") << U'\u2028' << "U+2028"
                                        << "U+2028";
    // It would join the opening bracket before it instead of standing between the two.
    QTest::newRow("a combining accent") << U'\u0301' << "U+0301"
                                        << "U+0301";
    QTest::newRow("not assigned") << U'\u0378' << "U+0378"
                                  << "U+0378";
}

void TestDeckProblem::characters()
{
    QFETCH(char32_t, codePoint);
    QFETCH(QString, codePointShown);
    QFETCH(QString, characterShown);
    // The same code point goes through both functions: the bare form is the same for all rows, and
    // only characterText decides whether the character can be shown with it.
    QCOMPARE(codePointText(codePoint), codePointShown);
    QCOMPARE(characterText(codePoint), characterShown);
}

void TestDeckProblem::letters_data()
{
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<QString>("shown");

    QTest::newRow("one") << QStringList{"k"} << "k";
    QTest::newRow("three, with commas") << QStringList{"a", "b", "c"} << "a, b, c";
    // Splitting at an empty separator also yields an empty string at each end, which
    // SkipEmptyParts drops; otherwise the list would have twelve entries. Ten letters is the
    // longest list that still has commas.
    QTest::newRow("ten, with commas") << QString("abcdefghij").split(QString(), Qt::SkipEmptyParts)
                                      << "a, b, c, d, e, f, g, h, i, j";
    // One letter more, and blanks alone separate them. The two rows together fix the limit between
    // ten and eleven.
    QTest::newRow("eleven, with blanks")
        << QString("abcdefghijk").split(QString(), Qt::SkipEmptyParts) << "a b c d e f g h i j k";
}

void TestDeckProblem::letters()
{
    QFETCH(QStringList, letters);
    QFETCH(QString, shown);
    QCOMPARE(letterList(letters), shown);
}

QTEST_MAIN(TestDeckProblem)
#include "tst_deck_problem.moc"
