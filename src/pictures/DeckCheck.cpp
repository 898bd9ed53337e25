/*
 * Finds the deck's picture files that cannot be used and words the message about them. checkDeck
 * gathers each failing path with its reason, and unusablePicturesText turns that list into one
 * text, which also explains which files the program needs.
 */
#include "DeckCheck.h"

#include "Deck.h"

namespace wq::pictures {

QList<PictureProblem> checkDeck(const PictureFolder &folder)
{
    QList<PictureProblem> problems;
    for (const QString &path : folder.deckPaths()) {
        // An empty reason means that the picture is usable.
        if (QString reason = checkPicture(path); !reason.isEmpty())
            problems.append({path, std::move(reason)});
    }
    return problems;
}

std::array<FeedbackPicture, 2> feedbackPictures(const PictureFolder &folder)
{
    return {FeedbackPicture{folder.correctPath(), QStringLiteral("正確")},
            FeedbackPicture{folder.incorrectPath(), QStringLiteral("錯誤")}};
}

QString unusablePicturesText(const QList<PictureProblem> &problems)
{
    // No problems give an empty text, without the explanation of the needed files.
    if (problems.isEmpty())
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("下列圖片檔無法使用：") + crlf + crlf;
    for (const PictureProblem &problem : problems)
        text += problem.path + QStringLiteral("：") + problem.reason + crlf;
    // The letters' files, a run of letters in a row written as its first and last: a.bmp 至
    // w.bmp、y.bmp.
    QStringList letters;
    // The first pass takes last from 0 (a) to 22 (w); the next starts at 23, where y forms a run
    // of its own.
    for (std::size_t first = 0; first < kDeckLetters.size();) {
        std::size_t last = first;
        while (last + 1 < kDeckLetters.size() && kDeckLetters[last + 1] == kDeckLetters[last] + 1)
            ++last;
        letters << (last == first ? letterFileName(kDeckLetters[first])
                                  : QStringLiteral("%1 至 %2")
                                        .arg(letterFileName(kDeckLetters[first]),
                                             letterFileName(kDeckLetters[last])));
        first = last + 1;
    }
    // Only the number of paths is used, so the folder can be empty; counting deckPaths keeps the
    // figure in step with what checkDeck examines.
    return text + crlf +
           QStringLiteral(
               "本程式需要程式所在資料夾中的 pic 資料夾，內有 %1、%2 及 %3 共 %4 個圖片檔。"
               "無法讀取的字母圖片在抽到時會以文字代替。")
               .arg(correctFileName(), incorrectFileName(), letters.join(QStringLiteral("、")))
               .arg(PictureFolder(QString()).deckPaths().size());
}

QString unusablePicturesTitle()
{
    return QStringLiteral("圖片檔有問題");
}

} // namespace wq::pictures
