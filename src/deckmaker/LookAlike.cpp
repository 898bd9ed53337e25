/*
 * Finds letters whose pictures are hard to tell apart at the smallest size the drill shows.
 * lookAlikes() compares every picture with the earlier ones by their shapes, their pixels and, for
 * single characters, their forms in several faces, then reports each group once. Two measures
 * serve this: difference() compares pixels at the same spot, while formDifference() forgives ink
 * that is slightly shifted. Both are relative to the ink, not to the picture's area, so that a
 * wide white margin cannot make two pictures seem alike.
 */
#include "LookAlike.h"

#include "DeckText.h"
#include "ShapePicture.h"
#include "fonts/FontFamilies.h"
#include "pictures/Deck.h"

#include <QStringList>
#include <QtMath>

#include <algorithm>
#include <numeric>
#include <optional>

namespace wq::deckmaker {

namespace {

// A pixel darker than this is ink; two pixels further apart than kDifferent are told apart.
constexpr int kInk = 128;
constexpr int kDifferent = 64;

// Smooth scaling turns thin strokes into greys, which is why ink and difference have thresholds.
// Grayscale8 has one byte per pixel, as the loops over uchar rows below expect.
QImage asShown(const QImage &image)
{
    const QSize size(qRound(image.width() * pictures::kSmallestPictureScale),
                     qRound(image.height() * pictures::kSmallestPictureScale));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

qsizetype inkOf(const QImage &grey)
{
    qsizetype ink = 0;
    for (int y = 0; y < grey.height(); ++y) {
        // Fetched row by row, since a QImage row may be padded beyond its width.
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ink += row[x] < kInk;
    }
    return ink;
}

// Differing pixels per ink pixel of the lighter picture; the result can exceed 1. Black shapes of
// 100 and 400 pixels that do not overlap differ in 500 places, which gives 500 / 100 = 5.
double difference(const QImage &first, const QImage &second, qsizetype firstInk,
                  qsizetype secondInk)
{
    if (first.size() != second.size())
        return 1;
    qsizetype differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        const uchar *a = first.constScanLine(y);
        const uchar *b = second.constScanLine(y);
        for (int x = 0; x < first.width(); ++x)
            differing += std::abs(int(a[x]) - int(b[x])) > kDifferent;
    }
    // At least 1, so that blank pictures do not divide by zero: two of them give 0 / 1 = 0, no
    // difference.
    const qsizetype ink = std::max<qsizetype>(1, std::min(firstInk, secondInk));
    return double(differing) / double(ink);
}

// Dark pixels of a picture as the drill shows it at its smallest.
QList<bool> inkMask(const QImage &grey)
{
    QList<bool> mask(qsizetype(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            mask[qsizetype(y) * grey.width() + x] = row[x] < kInk;
    }
    return mask;
}

// Spreads each ink pixel into a disc: radius 1 gives the pixel and its four neighbours, radius 2
// gives 13 pixels. The result goes into a second mask, because growing in place would grow the new
// pixels again. The bounds check also stops a disc at the left or right edge from running into the
// next row.
QList<bool> grown(const QList<bool> &mask, int width, int height, int radius)
{
    QList<bool> out(mask.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!mask[qsizetype(y) * width + x])
                continue;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (dx * dx + dy * dy <= radius * radius && nx >= 0 && ny >= 0 && nx < width &&
                        ny < height)
                        out[qsizetype(ny) * width + nx] = true;
                }
            }
        }
    }
    return out;
}

// The one character of a one-shape picture, or nothing.
std::optional<char32_t> onlyCharacter(const QStringList &shapes)
{
    if (shapes.size() != 1)
        return std::nullopt;
    // Counts code points, not UTF-16 units: U+2F800 takes two units and is still one character,
    // while a letter with a separate combining mark is two and gives nothing.
    const QList<uint> codePoints = shapes.front().toUcs4();
    if (codePoints.size() != 1)
        return std::nullopt;
    return char32_t(codePoints.front());
}

} // namespace

// The Unicode blocks of radicals, strokes and compatibility ideographs, whose characters can look
// like an ordinary one: U+2F00 and U+4E00 are both a single horizontal stroke.
bool isFormCharacter(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2EFF) || (c >= 0x2F00 && c <= 0x2FDF) ||
           (c >= 0x31C0 && c <= 0x31EF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x2F800 && c <= 0x2FA1F);
}

double formDifference(const QImage &first, const QImage &second)
{
    const QImage a = asShown(first);
    const QImage b = asShown(second);
    if (a.size() != b.size())
        return 1;
    const QList<bool> inkA = inkMask(a);
    const QList<bool> inkB = inkMask(b);
    const QList<bool> nearA = grown(inkA, a.width(), a.height(), kFormTolerance);
    const QList<bool> nearB = grown(inkB, b.width(), b.height(), kFormTolerance);
    qsizetype countA = 0, countB = 0, farA = 0, farB = 0;
    for (qsizetype i = 0; i < inkA.size(); ++i) {
        countA += inkA[i];
        countB += inkB[i];
        farA += inkA[i] && !nearB[i];
        farB += inkB[i] && !nearA[i];
    }
    // A blank picture has no form to compare, so it counts as different, even from another blank
    // one.
    if (countA == 0 || countB == 0)
        return 1;
    // The worse of the two directions decides. If one shape lies wholly within the other, none of
    // its ink is far, but the extra stroke of the other is: 0 of 100 and 40 of 200 give 0.2.
    return std::max(double(farA) / double(countA), double(farB) / double(countB));
}

bool formsLookAlike(const QStringList &first, const QStringList &second)
{
    const std::optional<char32_t> a = onlyCharacter(first);
    const std::optional<char32_t> b = onlyCharacter(second);
    // Equal characters are left to sameShapes(). Two ordinary characters are not compared by form,
    // since the tolerance for shifted ink could hide a small but real difference.
    if (!a || !b || *a == *b || (!isFormCharacter(*a) && !isFormCharacter(*b)))
        return false;
    QStringList faces{installedKaiFace()};
    for (const QString &family : {fonts::kMingFamily, fonts::kHeavyMingFamily})
        faces << fonts::fullFaces(family);
    // An empty name is no face to draw with, and a face listed twice would only be drawn twice.
    faces.removeAll(QString());
    faces.removeDuplicates();
    for (const QString &face : std::as_const(faces)) {
        if (!faceHasEvery(face, first) || !faceHasEvery(face, second))
            continue;
        // One face in which the two nearly coincide is enough.
        if (formDifference(drawLetterPicture(first, face), drawLetterPicture(second, face)) <
            kFormLookAlike)
            return true;
    }
    return false;
}

// Canonically equal texts count as the same: U+F900 normalizes to U+8C48. A Kangxi radical such as
// U+2F00 is unchanged by form C, so that pair is left to formsLookAlike(). Lists of different
// lengths are unequal.
bool sameShapes(const QStringList &first, const QStringList &second)
{
    return std::equal(first.cbegin(), first.cend(), second.cbegin(), second.cend(),
                      [](const QString &a, const QString &b) {
                          return a.normalized(QString::NormalizationForm_C) ==
                                 b.normalized(QString::NormalizationForm_C);
                      });
}

double pictureDifference(const QImage &first, const QImage &second)
{
    const QImage a = asShown(first);
    const QImage b = asShown(second);
    return difference(a, b, inkOf(a), inkOf(b));
}

QList<DeckProblem> lookAlikes(const QList<LetterPicture> &pictures)
{
    // Shrunk and counted once per picture, not once per pair: 24 pictures make 276 pairs.
    QList<QImage> shown;
    QList<qsizetype> ink;
    for (const LetterPicture &picture : pictures) {
        shown << asShown(picture.image);
        ink << inkOf(shown.back());
    }
    // Letters that look alike fall into groups (a looks like b, b like c: one group of three),
    // each named once, on the line of its last letter.
    QList<qsizetype> group(pictures.size());
    // Each picture starts as its own group; a group is known by the index of its first member.
    std::iota(group.begin(), group.end(), 0);
    for (qsizetype j = 1; j < pictures.size(); ++j) {
        for (qsizetype i = 0; i < j; ++i) {
            // A picture that has joined a group is not compared again. The tests run from cheap to
            // costly, so formsLookAlike() draws only when shapes and pixels have not settled it.
            // As group[i] is final by now, copying it passes on the first member's index: if 1 is
            // like 0 and 2 is like 1, all three get 0.
            if (group[j] != j ||
                (!sameShapes(pictures[i].shapes, pictures[j].shapes) &&
                 difference(shown[i], shown[j], ink[i], ink[j]) >= kLookAlikeDifference &&
                 !formsLookAlike(pictures[i].shapes, pictures[j].shapes)))
                continue;
            group[j] = group[i];
        }
    }
    QList<DeckProblem> problems;
    for (qsizetype first = 0; first < pictures.size(); ++first) {
        QList<qsizetype> members;
        // No member comes before the first. An index that is not a group's first finds no members
        // and is skipped below, like a letter that stands alone.
        for (qsizetype k = first; k < pictures.size(); ++k) {
            if (group[k] == first)
                members << k;
        }
        if (members.size() < 2)
            continue;
        QStringList named;
        for (const qsizetype k : std::as_const(members))
            named << DeckText::tr("%1 (line %2)").arg(pictures[k].letter).arg(pictures[k].line);
        // Taken off for the "and": a, b and c. With two members or more, a name is left to join.
        const QString last = named.takeLast();
        const QString letters =
            DeckText::tr("%1 and %2").arg(named.join(QLatin1String(", ")), last);
        problems.append(
            {pictures[members.back()].line,
             DeckText::tr("letters %1 look alike: give one of them other shapes").arg(letters)});
    }
    // Groups were found by their first letter but are reported on their last: groups of pictures 0
    // and 3, and 1 and 2, can come out in the wrong line order.
    std::sort(problems.begin(), problems.end(),
              [](const DeckProblem &a, const DeckProblem &b) { return a.line < b.line; });
    return problems;
}

} // namespace wq::deckmaker
