// The number texts of the drill: counts in signed form, times and speeds in plain form, the speed
// rounded to three decimals, and the lenient reading of a typed number of seconds.

#include "drill/NumberText.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace wq::drill;

namespace {

// Exact comparison (QCOMPARE on doubles is fuzzy), with both numbers in full in the message.
bool sameNumber(double actual, double expected)
{
    // Infinities of the same sign compare equal and those of opposite sign do not, so no separate
    // sign check is needed.
    if (std::isinf(expected))
        return actual == expected;
    // Since 0.0 == -0.0 holds, the sign bit is compared as well: a reading of -0.0 where 0.0 is
    // expected fails. NaN fails too, as it equals nothing.
    return actual == expected && std::signbit(actual) == std::signbit(expected);
}

// Seventeen significant digits are enough to tell any two different doubles apart, so a mismatch
// in the last bit still shows in the message.
QByteArray describe(double actual, double expected)
{
    return "actual " + QByteArray::number(actual, 'g', 17) + ", expected " +
           QByteArray::number(expected, 'g', 17);
}

} // namespace

// Checks the two text forms, the speed calculation and the reading of typed numbers, each as a
// table slot that Qt Test runs before the slot of the same name without "_data". Speeds are
// checked through their plain form, so a failure there may lie in the rounding or in the writing.
// Readings are compared exactly, down to the sign of zero, through the helpers above.
class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signedFormWritesABlankOrMinus_data();
    void signedFormWritesABlankOrMinus();
    void plainFormIsShortestDecimal_data();
    void plainFormIsShortestDecimal();
    void speedRoundsToThreeDecimals_data();
    void speedRoundsToThreeDecimals();
    void readLenientlyTakesWhatItCan_data();
    void readLenientlyTakesWhatItCan();
};

void TestNumberText::signedFormWritesABlankOrMinus_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    // The casts matter: Qt Test checks each value's type against its column, and a bare 25 would
    // be an int in a qint64 column.
    QTest::newRow("25") << qint64(25) << QStringLiteral(" 25");
    QTest::newRow("zero has the blank too") << qint64(0) << QStringLiteral(" 0");
    QTest::newRow("negative") << qint64(-3) << QStringLiteral("-3");
    // Kept in 16 bits, 32768 would wrap to -32768 and show a minus instead of the blank.
    QTest::newRow("one past 16 bits") << qint64(32768) << QStringLiteral(" 32768");
    QTest::newRow("beyond 32 bits") << qint64(5'000'000'000) << QStringLiteral(" 5000000000");
    QTest::newRow("largest 64-bit")
        << std::numeric_limits<qint64>::max() << QStringLiteral(" 9223372036854775807");
    // The magnitude 9223372036854775808 does not fit in a qint64, so code that negates the value
    // before writing its digits would overflow here.
    QTest::newRow("smallest 64-bit")
        << std::numeric_limits<qint64>::min() << QStringLiteral("-9223372036854775808");
}

void TestNumberText::signedFormWritesABlankOrMinus()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(signedForm(value), text);
}

void TestNumberText::plainFormIsShortestDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The nearest double to 59.9 prints as 59.899999999999999 with 17 digits; the expected text is
    // the shortest one that reads back as the same double.
    QTest::newRow("59.9") << 59.9 << QStringLiteral("59.9");
    QTest::newRow("whole number has no point") << 60.0 << QStringLiteral("60");
    QTest::newRow("0.417") << 0.417 << QStringLiteral("0.417");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    // The sign of a negative zero is dropped, so it reads the same as plain zero.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("0.1") << 0.1 << QStringLiteral("0.1");
    // The divisor is a double, so the tenth survives; the integer division 599 / 10 would give 59.
    QTest::newRow("599 tenths") << 599 / 10.0 << QStringLiteral("59.9");
    QTest::newRow("1 tenth") << 1 / 10.0 << QStringLiteral("0.1");
    QTest::newRow("longest period") << 32767 / 10.0 << QStringLiteral("3276.7");
    QTest::newRow("0.033") << 0.033 << QStringLiteral("0.033");
    QTest::newRow("0.001") << 0.001 << QStringLiteral("0.001");
    QTest::newRow("negative") << -2.5 << QStringLiteral("-2.5");
    // The usual "g" format with six digits would write 1e+06 here.
    QTest::newRow("a million, no exponent") << 1e6 << QStringLiteral("1000000");
    QTest::newRow("1e21, no exponent") << 1e21 << QStringLiteral("1000000000000000000000");
    QTest::newRow("small, no exponent") << 1e-7 << QStringLiteral("0.0000001");
    QTest::newRow("many digits") << 16666666666.667 << QStringLiteral("16666666666.667");
}

void TestNumberText::plainFormIsShortestDecimal()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(plainForm(value), text);
}

void TestNumberText::speedRoundsToThreeDecimals_data()
{
    QTest::addColumn<qint64>("correct");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");

    // The time is in tenths of a second: 600 tenths are 60 seconds, and 25 / 60 = 0.41666...
    // rounds to 0.417.
    QTest::newRow("25 in 600") << qint64(25) << 600 << QStringLiteral("0.417");
    // Three decimals are the limit of the rounding, not a fixed width: the text is 1 and not
    // 1.000.
    QTest::newRow("60 in 600") << qint64(60) << 600 << QStringLiteral("1");
    QTest::newRow("0 in 600") << qint64(0) << 600 << QStringLiteral("0");
    QTest::newRow("100 in 3000") << qint64(100) << 3000 << QStringLiteral("0.333");
    QTest::newRow("2 in 600") << qint64(2) << 600 << QStringLiteral("0.033");
    QTest::newRow("0 in 1") << qint64(0) << 1 << QStringLiteral("0");
    QTest::newRow("2 in 10") << qint64(2) << 10 << QStringLiteral("2");
    // 1 in 2000 seconds is exactly 0.0005. Rounding halves to even would give 0 here, whereas the
    // next row, 0.0015, gives 0.002 under either rule.
    QTest::newRow("0.0005 rounds away from zero") << qint64(1) << 20000 << QStringLiteral("0.001");
    QTest::newRow("0.0015 rounds away from zero") << qint64(3) << 20000 << QStringLiteral("0.002");
    // 10 / 20001 is about 0.000499975, so it has to fall to 0. Rounding in two steps, first to
    // four decimals, would wrongly lift it to 0.001.
    QTest::newRow("just under halfway rounds down") << qint64(1) << 20001 << QStringLiteral("0");
    // 3277 * 10 = 32770 exceeds 32767, so the tenfold count cannot be held in a signed 16-bit
    // number. The speed is 3277 / 60 = 54.6166...
    QTest::newRow("tenfold past 16 bits") << qint64(3277) << 600 << QStringLiteral("54.617");
    // Ten times the count is 10,000,000,000, beyond 32 bits; divided by 32767 it gives
    // 305185.0947..., hence .095.
    QTest::newRow("a billion in the longest period")
        << qint64(1'000'000'000) << 32767 << QStringLiteral("305185.095");
    QTest::newRow("a trillion in a minute")
        << qint64(1'000'000'000'000) << 600 << QStringLiteral("16666666666.667");
}

void TestNumberText::speedRoundsToThreeDecimals()
{
    QFETCH(qint64, correct);
    QFETCH(int, tenths);
    QFETCH(QString, text);
    QCOMPARE(plainForm(speed(correct, tenths)), text);
}

void TestNumberText::readLenientlyTakesWhatItCan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("30") << QStringLiteral("30") << 30.0;
    // Blanks are skipped rather than ending the number, so the digits join to 12 instead of
    // stopping at 1.
    QTest::newRow("blank inside") << QStringLiteral("1 2") << 12.0;
    QTest::newRow("blanks everywhere") << QStringLiteral("  - 1 . 5 e 1 ") << -15.0;
    QTest::newRow("tab and ideographic space") << QStringLiteral("\t\u30003 0") << 30.0;
    QTest::newRow("plus sign") << QStringLiteral("+5") << 5.0;
    QTest::newRow("minus sign") << QStringLiteral("-5") << -5.0;
    QTest::newRow("fraction") << QStringLiteral("12.5") << 12.5;
    QTest::newRow("exponent 1E2") << QStringLiteral("1E2") << 100.0;
    QTest::newRow("exponent 1e2") << QStringLiteral("1e2") << 100.0;
    QTest::newRow("negative exponent") << QStringLiteral("25e-1") << 2.5;
    QTest::newRow("exponent with plus") << QStringLiteral("1e+2") << 100.0;
    // Reading keeps the longest numeric beginning and ignores the rest, so a typed unit does no
    // harm to the value.
    QTest::newRow("stops at a letter") << QStringLiteral("45s") << 45.0;
    QTest::newRow("stops at a second point") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("stops at a comma") << QStringLiteral("1,5") << 1.0;
    QTest::newRow("stops at a second exponent") << QStringLiteral("1e2e3") << 100.0;
    // There is no hexadecimal reading: the number ends before the x, giving 0 and not 16.
    QTest::newRow("0x10 reads the 0") << QStringLiteral("0x10") << 0.0;
    QTest::newRow("not a number") << QStringLiteral("abc") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("blanks only") << QStringLiteral("   ") << 0.0;
    // The result has to be positive zero; applying the minus to an empty number would give -0.0,
    // which sameNumber rejects.
    QTest::newRow("sign only") << QStringLiteral("-") << 0.0;
    QTest::newRow("two signs") << QStringLiteral("--5") << 0.0;
    QTest::newRow("point only") << QStringLiteral(".") << 0.0;
    QTest::newRow("exponent without mantissa") << QStringLiteral("e5") << 0.0;
    QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
    QTest::newRow("signed leading point") << QStringLiteral("-.5") << -0.5;
    QTest::newRow("trailing point") << QStringLiteral("5.") << 5.0;
    // An exponent mark counts only with digits after it; otherwise the mark and its sign are
    // dropped and the mantissa 5 stands.
    QTest::newRow("exponent mark without digits") << QStringLiteral("5e") << 5.0;
    QTest::newRow("exponent sign without digits") << QStringLiteral("5e+") << 5.0;
    QTest::newRow("exponent mark then letter") << QStringLiteral("5ex") << 5.0;
    // Overflow yields an infinity with the sign of the text, not 0, so callers have to expect
    // non-finite values.
    QTest::newRow("too large") << QStringLiteral("1e400") << infinity;
    QTest::newRow("too large, negative") << QStringLiteral("-1e400") << -infinity;
    QTest::newRow("too small") << QStringLiteral("1e-400") << 0.0;
    // Four hundred nines exceed the largest double, about 1.8e308, without any exponent in the
    // text.
    QTest::newRow("many digits too large") << QString(QString(400, QLatin1Char('9'))) << infinity;
    QTest::newRow("full-width digits") << QStringLiteral("３０") << 30.0;
    // The full-width point has to be recognised along with the digits; otherwise the reading would
    // stop at 12.
    QTest::newRow("full-width fraction") << QStringLiteral("１２．５") << 12.5;
    QTest::newRow("full-width minus") << QStringLiteral("－５") << -5.0;
}

void TestNumberText::readLenientlyTakesWhatItCan()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const double read = readLeniently(text);
    // The QByteArray from describe lives until the check's full expression ends, so the pointer
    // from constData stays valid for the message.
    QVERIFY2(sameNumber(read, value), describe(read, value).constData());
}

// Number texts need no window system, so a core application object is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
