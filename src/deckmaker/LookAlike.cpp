#include "LookAlike.h"

#include "DeckText.h"
#include "pictures/Deck.h"

#include <QStringList>
#include <QtMath>

#include <algorithm>
#include <numeric>

namespace wq::deckmaker {

namespace {

// A pixel darker than this is ink; two pixels further apart than kDifferent are told apart.
constexpr int kInk = 128;
constexpr int kDifferent = 64;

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
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ink += row[x] < kInk;
    }
    return ink;
}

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
    const qsizetype ink = std::max<qsizetype>(1, std::min(firstInk, secondInk));
    return double(differing) / double(ink);
}

} // namespace

double pictureDifference(const QImage &first, const QImage &second)
{
    const QImage a = asShown(first);
    const QImage b = asShown(second);
    return difference(a, b, inkOf(a), inkOf(b));
}

QList<DeckProblem> lookAlikes(const QList<LetterPicture> &pictures)
{
    QList<QImage> shown;
    QList<qsizetype> ink;
    for (const LetterPicture &picture : pictures) {
        shown << asShown(picture.image);
        ink << inkOf(shown.back());
    }
    // Letters that look alike fall into groups (a looks like b, b like c: one group of three),
    // each named once, on the line of its last letter.
    QList<qsizetype> group(pictures.size());
    std::iota(group.begin(), group.end(), 0);
    for (qsizetype j = 1; j < pictures.size(); ++j) {
        for (qsizetype i = 0; i < j; ++i) {
            if (group[j] != j ||
                difference(shown[i], shown[j], ink[i], ink[j]) >= kLookAlikeDifference)
                continue;
            group[j] = group[i];
        }
    }
    QList<DeckProblem> problems;
    for (qsizetype first = 0; first < pictures.size(); ++first) {
        QList<qsizetype> members;
        for (qsizetype k = first; k < pictures.size(); ++k) {
            if (group[k] == first)
                members << k;
        }
        if (members.size() < 2)
            continue;
        QStringList named;
        for (const qsizetype k : std::as_const(members))
            named << DeckText::tr("%1 (line %2)").arg(pictures[k].letter).arg(pictures[k].line);
        const QString last = named.takeLast();
        problems.append({pictures[members.back()].line,
                         DeckText::tr("the pictures of letters %1 and %2 look the same in the "
                                      "drill: give one of them other shapes")
                             .arg(named.join(QLatin1String(", ")), last)});
    }
    std::sort(problems.begin(), problems.end(),
              [](const DeckProblem &a, const DeckProblem &b) { return a.line < b.line; });
    return problems;
}

} // namespace wq::deckmaker
