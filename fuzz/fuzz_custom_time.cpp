// libFuzzer target for the custom practice time: any bytes, taken as UTF-8 text and as UTF-16
// text, go through readLeniently and customTenths. Every text is copied into a heap block of
// exactly its length, so AddressSanitizer stops any read past its end; UndefinedBehaviorSanitizer
// stops anything undefined. On top of that the results must keep these properties:
//   - customTenths gives a refusal or a time of 0..32767 tenths (0: falls back to one minute),
//     and the time agrees with the number read: a refusal only for more than 3276.75 seconds,
//     0 only for at most 0.05 seconds, otherwise the number times ten within a half;
//   - readLeniently never gives NaN, and a negative number only after a leading "-";
//   - reading stops at the number's end: text after a character that cannot continue the number
//     changes nothing;
//   - blanks anywhere count for nothing, and full-width characters read as their ASCII forms;
//   - a "-" put in front of text that has no sign of its own negates the number;
//   - a plain run of up to 15 ASCII digits reads as exactly that whole number.

#include "drill/NumberText.h"
#include "drill/PracticeTime.h"

#include <QString>
#include <QStringView>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using wq::drill::customTenths;
using wq::drill::kMaxTenths;
using wq::drill::readLeniently;

[[noreturn]] void fail(const char *what, const std::u16string &text)
{
    std::fprintf(stderr, "fuzz_custom_time: %s\n  text (%zu UTF-16 units):", what, text.size());
    for (const char16_t unit : text)
        std::fprintf(stderr, " %04x", unsigned(unit));
    std::fprintf(stderr, "\n  as UTF-8: \"%s\"\n", QStringView(text).toUtf8().constData());
    std::abort();
}

#define CHECK(condition, text)                                                                     \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail("failed: " #condition, text);                                                     \
    } while (false)

// A copy of the text in a block of exactly its size: no terminating zero and no spare room.
struct ExactText
{
    explicit ExactText(const std::u16string &text)
        : size(text.size()), units(std::make_unique<char16_t[]>(text.size()))
    {
        if (size > 0)
            std::memcpy(units.get(), text.data(), size * sizeof(char16_t));
    }
    QStringView view() const { return QStringView(units.get(), qsizetype(size)); }

    std::size_t size;
    std::unique_ptr<char16_t[]> units;
};

double read(const std::u16string &text)
{
    const ExactText exact(text);
    return readLeniently(exact.view());
}

char16_t narrowed(char16_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return char16_t(c - 0xFEE0);
    return c == 0x3000 ? u' ' : c;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000;
}

// The first character that is not a blank, as its ASCII form, or 0 when there is none.
char16_t firstNonBlank(const std::u16string &text)
{
    for (const char16_t c : text) {
        if (!isBlank(c))
            return narrowed(c);
    }
    return 0;
}

bool same(double a, double b)
{
    return a == b; // +0 and -0 both mean "no time"
}

void checkText(const std::u16string &text)
{
    const double value = read(text);
    CHECK(!std::isnan(value), text);

    const char16_t first = firstNonBlank(text);
    if (first != u'-')
        CHECK(value >= 0.0, text);

    const ExactText exact(text);
    const std::optional<int> tenths = customTenths(exact.view());
    if (!tenths) {
        CHECK(value * 10.0 >= kMaxTenths + 0.5, text);
    } else {
        CHECK(*tenths >= 0 && *tenths <= kMaxTenths, text);
        if (*tenths == 0)
            CHECK(value * 10.0 <= 0.5, text);
        else
            CHECK(std::fabs(value * 10.0 - *tenths) <= 0.5, text);
    }

    // Characters that can never continue a number end it, whatever follows.
    CHECK(same(read(text + u'x'), value), text);
    CHECK(same(read(text + u"\u4e00123"), value), text);
    CHECK(same(read(text + u"/9"), value), text);

    std::u16string withoutBlanks;
    std::u16string ascii;
    for (const char16_t c : text) {
        if (!isBlank(c))
            withoutBlanks += c;
        ascii += narrowed(c);
    }
    CHECK(same(read(withoutBlanks), value), text);
    CHECK(same(read(ascii), value), text);
    CHECK(same(read(u" \t" + text + u"\r\n"), value), text);

    if (first != u'-' && first != u'+')
        CHECK(same(read(u'-' + text), -value), text);

    if (!text.empty() && text.size() <= 15) {
        double whole = 0.0;
        bool digitsOnly = true;
        for (const char16_t c : text) {
            digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
            whole = whole * 10.0 + double(c - u'0');
        }
        if (digitsOnly)
            CHECK(value == whole, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // As UTF-8 (what a typed entry is most like), with invalid sequences replaced by Qt.
    const QString utf8 = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkText(
        std::u16string(reinterpret_cast<const char16_t *>(utf8.utf16()), std::size_t(utf8.size())));

    // As raw UTF-16 units in the machine's order, lone surrogates and all; an odd byte is left.
    std::u16string utf16(size / 2, u'\0');
    if (!utf16.empty())
        std::memcpy(utf16.data(), data, utf16.size() * sizeof(char16_t));
    checkText(utf16);
    return 0;
}
