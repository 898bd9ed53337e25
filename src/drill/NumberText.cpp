#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace wq::drill {

QString signedForm(std::int64_t value)
{
    return (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value);
}

QString plainForm(double value)
{
    char buffer[400]; // room for the longest fixed-notation double
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(value);
    QString text = QString::fromLatin1(buffer, end - buffer);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double speed(std::int64_t correctCount, int totalTenths)
{
    // keys per second = correct * 10 / tenths; in thousandths, rounded half away from zero.
    const std::int64_t numerator = correctCount * 10'000;
    const std::int64_t magnitude = (std::abs(numerator) * 2 + totalTenths) / (2 * totalTenths);
    const std::int64_t thousandths = numerator < 0 ? -magnitude : magnitude;
    return double(thousandths) / 1000.0;
}

namespace {

// Full-width forms (what a Chinese input method types: "３０", "１２．５") read as their ASCII
// counterparts, and the ideographic space counts as a blank.
char16_t narrowed(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        return char16_t(u - 0xFEE0);
    return u == 0x3000 ? u' ' : u;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Decimal exponent of the first significant digit of a number text as gathered below
// ("123.4e5" gives 7, "0.004" gives -3), saturated far beyond a double's range.
long decimalMagnitude(const std::string &number)
{
    const std::size_t mark = number.find('e');
    const std::string mantissa = number.substr(0, mark);
    long exponent = 0;
    if (mark != std::string::npos) {
        const bool negative = number[mark + 1] == '-';
        for (std::size_t i = mark + 1; i < number.size(); ++i) {
            if (isDigit(char16_t(number[i])))
                exponent = std::min(exponent * 10 + (number[i] - '0'), 100'000'000L);
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string::npos)
        return 0;
    const long position = firstSignificant < point ? long(point - firstSignificant) - 1
                                                   : -long(firstSignificant - point);
    return position + exponent;
}

} // namespace

double readLeniently(QStringView text)
{
    // Gather the characters that form the number, blanks left out, then let from_chars read them.
    std::string number;
    enum class Stage
    {
        Sign,
        Whole,
        Fraction,
        ExponentSign,
        Exponent
    } stage = Stage::Sign;
    bool mantissaDigits = false;
    std::size_t exponentMark = std::string::npos;
    for (const QChar original : text) {
        const char16_t c = narrowed(original);
        if (isBlank(c))
            continue;
        if (isDigit(c)) {
            number += char(c);
            if (stage == Stage::Sign)
                stage = Stage::Whole;
            else if (stage == Stage::ExponentSign)
                stage = Stage::Exponent;
            if (stage != Stage::Exponent)
                mantissaDigits = true;
        } else if ((c == u'+' || c == u'-') && stage == Stage::Sign) {
            number += char(c);
            stage = Stage::Whole;
        } else if ((c == u'+' || c == u'-') && stage == Stage::ExponentSign &&
                   number.back() == 'e') {
            number += char(c);
        } else if (c == u'.' && (stage == Stage::Sign || stage == Stage::Whole)) {
            number += '.';
            stage = Stage::Fraction;
        } else if ((c == u'e' || c == u'E') && mantissaDigits &&
                   (stage == Stage::Whole || stage == Stage::Fraction)) {
            exponentMark = number.size();
            number += 'e';
            stage = Stage::ExponentSign;
        } else {
            break;
        }
    }
    if (!mantissaDigits)
        return 0.0;
    // An exponent mark with no digits after it is not part of the number ("5e" and "5e+" read 5).
    if (stage == Stage::ExponentSign)
        number.resize(exponentMark);

    const bool negative = number.front() == '-';
    const std::size_t start = (number.front() == '-' || number.front() == '+') ? 1 : 0;
    const char *first = number.data() + start;
    const char *last = number.data() + number.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit; tell overflow from underflow.
        value = decimalMagnitude(number.substr(start)) > 0 ? std::numeric_limits<double>::infinity()
                                                           : 0.0;
    } else if (error != std::errc() || end != last) {
        return 0.0;
    }
    return negative ? -value : value;
}

} // namespace wq::drill
