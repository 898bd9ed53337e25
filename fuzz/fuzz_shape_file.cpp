// libFuzzer target for the shape-file reader of wq-drill-deck: any bytes, in any encoding or none,
// go through parseShapes, with and without the learner's Private Use font. The bytes are read in
// place from libFuzzer's block of exactly their length, so AddressSanitizer stops any read past
// their end; UndefinedBehaviorSanitizer stops anything undefined. On top of that the results must
// keep these properties:
//   - the same bytes give the same result every time;
//   - a file that can be drawn gives the 24 letters in the drill's order, each once, each from a
//     line of its own, each with at least one shape and no empty shape;
//   - a file that cannot be drawn says why: at least one problem;
//   - every problem and note has a text and a line number of 0 (the whole file) or more, and
//     formats as the learner reads it;
//   - naming the font only lifts refusals: a file that can be drawn without it can be drawn with it.

#include "deckmaker/DeckProblem.h"
#include "deckmaker/ShapeFile.h"
#include "pictures/Deck.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using wq::deckmaker::DeckProblem;
using wq::deckmaker::ShapeFile;
using wq::deckmaker::ShapeFileOptions;

[[noreturn]] void fail(const char *what, const QByteArray &bytes)
{
    std::fprintf(stderr, "fuzz_shape_file: %s\n  file (%lld bytes):", what,
                 static_cast<long long>(bytes.size()));
    for (const char byte : bytes.first(std::min<qsizetype>(bytes.size(), 256)))
        std::fprintf(stderr, " %02x", unsigned(static_cast<unsigned char>(byte)));
    std::fprintf(stderr, "\n");
    std::abort();
}

#define CHECK(condition, bytes)                                                                    \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail("failed: " #condition, bytes);                                                    \
    } while (false)

bool sameProblems(const QList<DeckProblem> &a, const QList<DeckProblem> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].line != b[i].line || a[i].text != b[i].text)
            return false;
    }
    return true;
}

bool sameFile(const ShapeFile &a, const ShapeFile &b)
{
    if (a.letters.size() != b.letters.size() || !sameProblems(a.problems, b.problems) ||
        !sameProblems(a.notes, b.notes))
        return false;
    for (qsizetype i = 0; i < a.letters.size(); ++i) {
        if (a.letters[i].letter != b.letters[i].letter || a.letters[i].line != b.letters[i].line ||
            a.letters[i].shapes != b.letters[i].shapes)
            return false;
    }
    return true;
}

void checkSaid(const QList<DeckProblem> &said, const QByteArray &bytes)
{
    for (const DeckProblem &problem : said) {
        CHECK(!problem.text.isEmpty(), bytes);
        CHECK(problem.line >= 0, bytes);
        CHECK(!wq::deckmaker::formatProblem(QStringLiteral("shapes.txt"), problem).isEmpty(), bytes);
    }
}

ShapeFile checkedParse(const QByteArray &bytes, bool privateUseFont)
{
    ShapeFileOptions options;
    options.privateUseFont = privateUseFont;
    const ShapeFile file = wq::deckmaker::parseShapes(bytes, options);
    CHECK(sameFile(file, wq::deckmaker::parseShapes(bytes, options)), bytes);
    checkSaid(file.problems, bytes);
    checkSaid(file.notes, bytes);
    if (!file.ok())
        return file;

    using wq::pictures::kDeckLetterCount;
    using wq::pictures::kDeckLetters;
    CHECK(file.letters.size() == kDeckLetterCount, bytes);
    QSet<int> lines;
    for (qsizetype i = 0; i < file.letters.size(); ++i) {
        const auto &letter = file.letters[i];
        CHECK(letter.letter == kDeckLetters[std::size_t(i)], bytes);
        CHECK(letter.line >= 1, bytes);
        CHECK(!lines.contains(letter.line), bytes);
        lines.insert(letter.line);
        CHECK(!letter.shapes.isEmpty(), bytes);
        for (const QString &shape : letter.shapes)
            CHECK(!shape.isEmpty(), bytes);
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // No copy: a read past the end of libFuzzer's block is a read past the end of the file.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const ShapeFile withoutFont = checkedParse(bytes, false);
    const ShapeFile withFont = checkedParse(bytes, true);
    CHECK(!withoutFont.ok() || withFont.ok(), bytes);
    return 0;
}
