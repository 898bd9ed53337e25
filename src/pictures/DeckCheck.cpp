#include "DeckCheck.h"

namespace wq::pictures {

QList<PictureProblem> checkDeck(const PictureFolder &folder)
{
    QList<PictureProblem> problems;
    for (const QString &path : folder.deckPaths()) {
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
    if (problems.isEmpty())
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("下列圖片檔無法使用：") + crlf + crlf;
    for (const PictureProblem &problem : problems)
        text += problem.path + QStringLiteral("：") + problem.reason + crlf;
    return text + crlf +
           QStringLiteral("本程式需要程式所在資料夾中的 pic 資料夾，內有 correct.bmp、"
                          "incorrect.bmp 及 a.bmp 至 w.bmp、y.bmp 共 %1 個圖片檔。"
                          "無法讀取的字母圖片在抽到時會以文字代替。")
               .arg(PictureFolder(QString()).deckPaths().size());
}

QString unusablePicturesTitle()
{
    return QStringLiteral("圖片檔有問題");
}

} // namespace wq::pictures
