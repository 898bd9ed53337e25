#include "TextEncoding.h"

#include "DeckText.h"

#include <QStringDecoder>

namespace wq::deckmaker {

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
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codePoint = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codePoint = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codePoint = lead & 0x07, least = 0x10000;
        } else {
            return i;
        }
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            const auto next = quint8(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        if (codePoint < least || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

namespace {

bool within(quint8 byte, quint8 low, quint8 high)
{
    return byte >= low && byte <= high;
}

struct Big5Scan
{
    bool wellFormed = true;
    int characters = 0; // two-byte characters
    int lowSecond = 0;  // of them, with a second byte 0x40 to 0x7E
};

// Big5 as Taiwan's standard has it: first byte 0xA1 to 0xF9, second 0x40 to 0x7E or 0xA1 to 0xFE.
Big5Scan scanBig5(QByteArrayView bytes)
{
    Big5Scan scan;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = quint8(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const auto second = i + 1 < bytes.size() ? quint8(bytes[i + 1]) : quint8(0);
        if (!within(lead, 0xA1, 0xF9) ||
            !(within(second, 0x40, 0x7E) || within(second, 0xA1, 0xFE))) {
            scan.wellFormed = false;
            return scan;
        }
        ++scan.characters;
        if (second <= 0x7E)
            ++scan.lowSecond;
        i += 2;
    }
    return scan;
}

// GB18030: two bytes (0x81 to 0xFE, then 0x40 to 0x7E or 0x80 to 0xFE) or four (0x81 to 0xFE,
// 0x30 to 0x39, 0x81 to 0xFE, 0x30 to 0x39).
bool wellFormedGb18030(QByteArrayView bytes)
{
    const auto at = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : quint8(0); };
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 lead = at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (!within(lead, 0x81, 0xFE))
            return false;
        const quint8 second = at(i + 1);
        if (within(second, 0x40, 0x7E) || within(second, 0x80, 0xFE)) {
            i += 2;
        } else if (within(second, 0x30, 0x39) && within(at(i + 2), 0x81, 0xFE) &&
                   within(at(i + 3), 0x30, 0x39)) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// A shape file is mostly ASCII (letters, blanks, line breaks), so UTF-16 without a byte order mark
// shows as zero bytes in the same half of most code units: the second for little-endian, the
// first for big-endian. Gives "LE", "BE" or nothing.
QString utf16WithoutMark(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    qsizetype zeroFirst = 0;
    qsizetype zeroSecond = 0;
    for (qsizetype i = 0; i < units; ++i) {
        zeroFirst += bytes[2 * i] == 0;
        zeroSecond += bytes[2 * i + 1] == 0;
    }
    const qsizetype enough = std::max<qsizetype>(2, units / 8);
    if (zeroSecond >= enough && zeroFirst * 8 <= zeroSecond)
        return QStringLiteral("LE");
    if (zeroFirst >= enough && zeroSecond * 8 <= zeroFirst)
        return QStringLiteral("BE");
    return {};
}

// The one line for a file in another encoding: what it looks like, and how to save it as UTF-8.
DeckProblem saveAsUtf8(const QString &what, const QString &iconvName,
                       const QString &otherIconvName = {})
{
    const QString other =
        otherIconvName.isEmpty() ? QString() : QStringLiteral(" (or %1)").arg(otherIconvName);
    return {0, DeckText::tr("%1; save the file as UTF-8 (or: iconv -f %2%3 -t UTF-8 OLD > NEW)")
                   .arg(what, iconvName, other)};
}

// Where a note starts on the line that begins at `start`: a # at the line's start or after a
// blank or a comma (ASCII, or the ideographic space and commas as UTF-8 writes them); -1 for none.
qsizetype noteStart(QByteArrayView bytes, qsizetype start, qsizetype end)
{
    for (qsizetype i = start; i < end; ++i) {
        if (bytes[i] != '#')
            continue;
        if (i == start || bytes[i - 1] == ' ' || bytes[i - 1] == '\t' || bytes[i - 1] == ',')
            return i;
        if (i - start >= 3) {
            const QByteArrayView before = bytes.sliced(i - 3, 3);
            if (before == "\xE3\x80\x80" || before == "\xEF\xBC\x8C" || before == "\xE3\x80\x81")
                return i;
        }
    }
    return -1;
}

// The text with every note that is not UTF-8 cut short after its #: a note is never drawn, so a
// Latin-1 byte there (a name, a word of another language) does not refuse the file.
QByteArray withoutBrokenNotes(QByteArrayView bytes)
{
    QByteArray kept;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const qsizetype note = noteStart(bytes, start, end);
        const qsizetype bad = firstInvalidUtf8(bytes.sliced(start, end - start));
        if (note >= 0 && bad >= 0 && start + bad > note)
            kept += bytes.sliced(start, note + 1 - start);
        else
            kept += bytes.sliced(start, end - start);
        if (end < bytes.size())
            kept += bytes[end];
        start = end + 1;
    }
    return kept;
}

// The line and the byte within it of a byte of the file, both counted from 1; a line ends at LF,
// CR or CR LF.
std::pair<int, qsizetype> lineAndByte(QByteArrayView bytes, qsizetype offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, offset - lineStart + 1};
}

// Qt's UTF-16 decoder passes a surrogate half without its partner through.
bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

LegacyEncoding guessLegacyEncoding(QByteArrayView bytes)
{
    // Below this many characters, a Big5 text without a low second byte is not yet unlikely:
    // (3/5)^8 is under 2 %.
    constexpr int kEnoughToTell = 8;
    const Big5Scan big5 = scanBig5(bytes);
    const bool gb18030 = wellFormedGb18030(bytes);
    if (big5.wellFormed && big5.lowSecond > 0)
        return LegacyEncoding::Big5;
    if (gb18030 && (!big5.wellFormed || big5.characters >= kEnoughToTell))
        return LegacyEncoding::Gb18030;
    if (gb18030 && big5.wellFormed)
        return LegacyEncoding::Big5OrGb18030;
    return LegacyEncoding::None;
}

DecodedText decodeShapeText(const QByteArray &bytes)
{
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE
                                            : QStringConverter::Utf16BE);
        QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError() || (bytes.size() % 2) != 0 || hasLoneSurrogate(text))
            return {{},
                    DeckProblem{0, DeckText::tr("UTF-16 text with a broken character; save the "
                                                "file as UTF-8")}};
        return {std::move(text), std::nullopt};
    }
    // A byte order mark at the start, as some editors write, is not part of the first line.
    const QByteArray cleaned = withoutBrokenNotes(
        bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes));
    const QByteArrayView text(cleaned);
    if (const QString order = utf16WithoutMark(text); !order.isEmpty()) {
        return {
            {},
            saveAsUtf8(
                DeckText::tr("it looks like UTF-16%1 text without a byte order mark").arg(order),
                QStringLiteral("UTF-16") + order)};
    }
    if (const qsizetype bad = firstInvalidUtf8(text); bad >= 0) {
        switch (guessLegacyEncoding(text)) {
        case LegacyEncoding::Big5:
            return {{},
                    saveAsUtf8(DeckText::tr("not UTF-8 text: it looks like Big5"),
                               QStringLiteral("BIG5"))};
        case LegacyEncoding::Gb18030:
            return {{},
                    saveAsUtf8(DeckText::tr("not UTF-8 text: it looks like GB18030 (GBK, "
                                            "GB2312)"),
                               QStringLiteral("GB18030"))};
        case LegacyEncoding::Big5OrGb18030:
            return {{},
                    saveAsUtf8(DeckText::tr("not UTF-8 text: it looks like Big5 or GB18030"),
                               QStringLiteral("BIG5"), QStringLiteral("GB18030"))};
        case LegacyEncoding::None:
            break;
        }
        const auto [line, byte] = lineAndByte(text, bad);
        const QString value =
            QLatin1String("0x") +
            QString::number(quint8(text[bad]), 16).toUpper().rightJustified(2, u'0');
        return {{},
                DeckProblem{line, DeckText::tr("not UTF-8 text (byte %1 of the line is %2); save "
                                               "the file as UTF-8")
                                      .arg(byte)
                                      .arg(value)}};
    }
    // Decoded with any later byte order mark kept, so that one inside the file is refused.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return {decoder.decode(text), std::nullopt};
}

} // namespace wq::deckmaker
