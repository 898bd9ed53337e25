// How a shape file's bytes become text: well-formed UTF-8, the legacy Chinese encoding a file
// that is not UTF-8 most likely is, and the text or the one line that refuses the file.

#include "deckmaker/TextEncoding.h"

#include <QTest>

using namespace wq::deckmaker;
using namespace Qt::StringLiterals;

namespace {

// 春夏秋冬東南西北, as Big5 and GB18030 write them.
const QByteArray kBig5 = QByteArray::fromHex("ac4bae4caceea556aa46ab6ea6e8a55f");
// The fifth pair, 96 7C, is the traditional 東; the GB2312 rows below have B6 AB in its place.
const QByteArray kGb18030 = QByteArray::fromHex("b4bacfc4c7efb6ac967cc4cfcef7b1b1");

} // namespace

class TestTextEncoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void utf8Check_data();
    void utf8Check();
    void legacyEncoding_data();
    void legacyEncoding();
    void decode_data();
    void decode();
};

void TestTextEncoding::utf8Check_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An invalid sequence is reported at its first byte, even if a later byte breaks it: E6 41 41
    // gives 0, not 1. The values are wrapped in qsizetype() because QFETCH needs the column's
    // exact type.
    QTest::addColumn<qsizetype>("invalidAt");

    QTest::newRow("ASCII") << QByteArray("abc") << qsizetype(-1);
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xC3\xA9\xE6\x98\xA5\xF0\xA0\x80\x80") << qsizetype(-1);
    QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << qsizetype(-1);
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << qsizetype(1);
    // C0 AF would decode to 0x2F, the slash, which has a one-byte form; UTF-8 allows only the
    // shortest.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << qsizetype(0);
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << qsizetype(0);
    // ED BF BF would decode to U+DFFF, half of a surrogate pair and no character.
    QTest::newRow("surrogate") << QByteArray("ab\xED\xBF\xBF") << qsizetype(2);
    QTest::newRow("lead byte F5") << QByteArray("\xF5\x80\x80\x80") << qsizetype(0);
    QTest::newRow("cut short") << QByteArray("\xE6\x98") << qsizetype(0);
    QTest::newRow("continuation missing") << QByteArray("\xE6\x41\x41") << qsizetype(0);
    // One step past the highest code point accepted above: F4 90 80 80 would be U+110000.
    QTest::newRow("past U+10FFFF") << QByteArray("a\xF4\x90\x80\x80") << qsizetype(1);
    QTest::newRow("empty") << QByteArray() << qsizetype(-1);
}

void TestTextEncoding::utf8Check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, invalidAt);
    QCOMPARE(firstInvalidUtf8(bytes), invalidAt);
}

void TestTextEncoding::legacyEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LegacyEncoding>("guess");

    // GB18030 also allows second bytes from 0x40 to 0x7E, so these pairs fit both encodings, and
    // Big5 must win.
    QTest::newRow("Big5: second bytes below 0x7F") << "a " + kBig5 + "\n" << LegacyEncoding::Big5;
    QTest::newRow("GB18030: a lead byte Big5 lacks (0x96)") << "a " + kGb18030 + "\n"
                                                            << LegacyEncoding::Gb18030;
    // This row and the next differ only in the last pair, B1 B1, and so pin the threshold: with
    // every second byte at 0xA1 or above, eight pairs decide for GB18030 and seven leave both
    // open.
    QTest::newRow("GB2312, eight characters: no longer likely Big5")
        << QByteArray::fromHex("b4bacfc4c7efb6acb6abc4cfcef7b1b1") << LegacyEncoding::Gb18030;
    QTest::newRow("GB2312, seven characters: too short to tell")
        << QByteArray::fromHex("b4bacfc4c7efb6acb6abc4cfcef7") << LegacyEncoding::Big5OrGb18030;
    // The second byte 0x30 is below the 0x40 at which Big5's second bytes start.
    QTest::newRow("GB18030's four-byte form")
        << QByteArray("a \x81\x30\x81\x30\n") << LegacyEncoding::Gb18030;
    QTest::newRow("a first byte of neither (0xFF)")
        << QByteArray("a \xFF\xA1\n") << LegacyEncoding::None;
    QTest::newRow("cut after a first byte") << QByteArray("a \xAC") << LegacyEncoding::None;
    // E9 could start a pair, but the space after it is no second byte in either encoding.
    QTest::newRow("Latin-1, one accented letter")
        << QByteArray("caf\xE9 au lait") << LegacyEncoding::None;
}

void TestTextEncoding::legacyEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LegacyEncoding, guess);
    QCOMPARE(guessLegacyEncoding(bytes), guess);
}

void TestTextEncoding::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");    // the text, when read
    QTest::addColumn<QString>("problem"); // a part of the refusal; empty when read
    // 0 marks a refusal that concerns the whole file; otherwise lines count from 1.
    QTest::addColumn<int>("line");

    const QString shapes = QStringLiteral("a 春\r\nb 夏\n");
    QTest::newRow("UTF-8") << shapes.toUtf8() << shapes << QString() << 0;
    QTest::newRow("UTF-8 with a byte order mark: the mark is not text")
        << "\xEF\xBB\xBF" + shapes.toUtf8() << shapes << QString() << 0;
    // The literal is split because a hex escape takes in every hex digit that follows, so \xBF and
    // the letter b would merge.
    QTest::newRow("a byte order mark further in is kept")
        << "a 春\n\xEF\xBB\xBF"
           "b 夏\n"_ba
        << QStringLiteral("a 春\n\uFEFFb 夏\n") << QString() << 0;
    // The _ba suffix keeps the literal's full length; a QByteArray built from a plain char pointer
    // would stop at the first zero byte. The bytes 25 66 are U+6625, low byte first.
    QTest::newRow("UTF-16 LE with its mark") << "\xFF\xFE"
                                                "a\0 \0\x25\x66\n\0"_ba
                                             << QStringLiteral("a 春\n") << QString() << 0;
    QTest::newRow("UTF-16 BE with its mark")
        << "\xFE\xFF\0a\0 \x66\x25\0\n"_ba << QStringLiteral("a 春\n") << QString() << 0;
    QTest::newRow("UTF-16 cut in a code unit")
        << "\xFF\xFE"
           "a\0 "_ba
        << QString() << "UTF-16 text with a broken character" << 0;
    // 00 D8 is the high surrogate U+D800, followed by a space instead of its low half.
    QTest::newRow("UTF-16 with a lone surrogate")
        << "\xFF\xFE"
           "a\0\x00\xD8 \0"_ba
        << QString() << "UTF-16 text with a broken character" << 0;
    // Every byte here is below 0x80, so the text would pass as valid UTF-8; the zero bytes have to
    // be noticed separately.
    QTest::newRow("UTF-16 LE without a mark")
        << "a\0 \0\x25\x66\n\0b\0 \0\x0F\x59\n\0"_ba << QString()
        << "UTF-16LE text without a byte order mark" << 0;
    QTest::newRow("Big5") << "a " + kBig5 + "\n"
                          << QString()
                          << "it looks like Big5; save the file as UTF-8 (or: iconv -f BIG5 -t "
                             "UTF-8 OLD > NEW)"
                          << 0;
    // Bytes count from 1 within the line: b, space, c, a, f, then E9 as the sixth.
    QTest::newRow("Latin-1 on the second line: its line and byte")
        << "a 春\nb caf\xE9\n"_ba << QString()
        << "not UTF-8 text (byte 6 of the line is 0xE9); save the file as UTF-8" << 2;
    // The cut falls just after the #, and the line break stays, so later lines keep their numbers.
    QTest::newRow("Latin-1 in a note after #: the note is cut, the file read")
        << "a 春 # caf\xE9\nb 夏\n"_ba << QStringLiteral("a 春 #\nb 夏\n") << QString() << 0;
    // 春 takes bytes 3 to 5 and # is byte 6, which puts E9 at byte 10.
    QTest::newRow("a # inside a word starts no note")
        << "a 春#caf\xE9\n"_ba << QString() << "not UTF-8 text (byte 10 of the line is 0xE9)" << 1;
}

void TestTextEncoding::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QFETCH(int, line);
    const DecodedText decoded = decodeShapeText(bytes);
    if (problem.isEmpty()) {
        // The text is tested for before use because the message can be evaluated even when there
        // is no problem.
        QVERIFY2(!decoded.problem, qPrintable(decoded.problem ? decoded.problem->text : QString()));
        QCOMPARE(decoded.text, text);
    } else {
        QVERIFY(decoded.problem.has_value());
        QVERIFY2(decoded.problem->text.contains(problem), qPrintable(decoded.problem->text));
        QCOMPARE(decoded.problem->line, line);
        // A refused file must hand over no partly decoded text.
        QVERIFY(decoded.text.isEmpty());
    }
}

QTEST_MAIN(TestTextEncoding)
#include "tst_text_encoding.moc"
