#pragma once
// How a shape file's bytes become text. UTF-8 (with or without a byte order mark) and UTF-16 with
// a byte order mark (Notepad's "Unicode", either byte order) are read. Anything else is refused
// with one line that says what the file most likely is, so that the learner knows how to save it
// again: UTF-16 without a mark, or one of the legacy Chinese encodings, Big5 or GB18030.

#include "DeckProblem.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace wq::deckmaker {

// Offset of the first byte that is not part of well-formed UTF-8 (overlong forms, surrogates
// and code points past U+10FFFF included), or -1 when all of it is.
qsizetype firstInvalidUtf8(QByteArrayView bytes);

enum class LegacyEncoding
{
    None,         // not a well-formed file of either encoding
    Big5,         // Taiwan and Hong Kong
    Gb18030,      // mainland China (GB2312 and GBK are parts of it)
    Big5OrGb18030 // well-formed in both, and too short to tell apart
};

// Which legacy Chinese encoding a file that is not UTF-8 is most likely in, judged from its bytes
// alone: a sequence the encoding cannot hold rules it out, and among the survivors Big5 is told
// from GB18030 by second bytes below 0x7F, which about two Big5 characters in five have and a
// GB2312 text (the common part of GB18030) never does.
LegacyEncoding guessLegacyEncoding(QByteArrayView bytes);

struct DecodedText
{
    QString text;                       // the whole file, line breaks included
    std::optional<DeckProblem> problem; // the one line that refuses the file's encoding
};

// The file's text, without any byte order mark at its start; a byte order mark further in is
// kept, so that it is refused where it stands.
DecodedText decodeShapeText(const QByteArray &bytes);

} // namespace wq::deckmaker
