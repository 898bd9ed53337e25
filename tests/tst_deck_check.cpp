// What the program tells the learner of its deck at start-up, decided without a window: which
// files cannot be used and why (each named once, in the deck's order, whatever is wrong with it),
// the word each feedback box shows instead, and the one message naming them all.

#include "PictureFixtures.h"

#include "pictures/DeckCheck.h"

#include <QTemporaryDir>
#include <QTest>

using namespace wq::pictures;
using namespace wq::test;

class TestDeckCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkNamesEachUnusableFileOnceInOrder_data();
    void checkNamesEachUnusableFileOnceInOrder();
    void messageNamesEveryProblemAndWhatTheDrillNeeds();
    void feedbackPicturesAndTheirWords();
};

void TestDeckCheck::checkNamesEachUnusableFileOnceInOrder_data()
{
    QTest::addColumn<bool>("picFolder");
    QTest::addColumn<QStringList>("changes");  // "kind:file"
    QTest::addColumn<QStringList>("expected"); // "file:reason", in the deck's order

    const bool root = runningAsRoot();
    // clang-format off
    QTest::newRow("a sound deck") << true << QStringList{} << QStringList{};
    QTest::newRow("two missing, one not a picture")
        << true << QStringList{"missing:m.bmp", "text:q.bmp", "missing:correct.bmp"}
        << QStringList{"correct.bmp:" + kMissing, "m.bmp:" + kMissing, "q.bmp:" + kUnreadable};
    QTest::newRow("folder, empty file and a huge claim")
        << true << QStringList{"folder:a.bmp", "empty:y.bmp", "huge png claim:incorrect.bmp"}
        << QStringList{"incorrect.bmp:" + kHugePngClaim, "a.bmp:" + kFolder, "y.bmp:" + kUnreadable};
    QTest::newRow("bitmaps cut in the header and in the pixels")
        << true << QStringList{"header cut:w.bmp", "pixels cut:b.bmp"}
        << QStringList{"b.bmp:" + kCutShort, "w.bmp:" + kUnreadable};
    if (wq::test::systemHasFifos()) {
        QTest::newRow("a FIFO and a link to a device, which must not hang")
            << true << QStringList{"fifo:m.bmp", "link to /dev/zero:o.bmp"}
            << QStringList{"m.bmp:" + kNotAFile, "o.bmp:" + kNotAFile};
    }
    QTest::newRow("no read permission")
        << true << QStringList{"no permission:n.bmp"}
        << (root ? QStringList{} : QStringList{"n.bmp:" + kNoPermission});
    // Only decoding finds these pixels damaged: the window names such a feedback picture later.
    QTest::newRow("PNG pixels damaged behind a sound header")
        << true << QStringList{"png pixels broken:correct.bmp"} << QStringList{};
    // clang-format on
    QStringList everything;
    for (const QString &file : kDeckFiles)
        everything << file + ':' + kMissing;
    QTest::newRow("no pic folder at all") << false << QStringList{} << everything;
}

void TestDeckCheck::checkNamesEachUnusableFileOnceInOrder()
{
    QFETCH(bool, picFolder);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeDeckFolder(dir.path(), picFolder, changes));

    QList<PictureProblem> want;
    for (const QString &entry : expected) {
        want.append({dir.path() + QStringLiteral("/pic/") + entry.section(':', 0, 0),
                     entry.section(':', 1)});
    }
    const QList<PictureProblem> found = checkDeck(PictureFolder(dir.path()));
    QStringList foundLines;
    for (const PictureProblem &problem : found)
        foundLines << problem.path + " - " + problem.reason;
    QVERIFY2(found == want, qPrintable(foundLines.join('\n')));
}

void TestDeckCheck::messageNamesEveryProblemAndWhatTheDrillNeeds()
{
    QCOMPARE(unusablePicturesText({}), QString());
    QCOMPARE(unusablePicturesTitle(), QStringLiteral("圖片檔有問題"));

    const QList<PictureProblem> problems = {{"/d/pic/correct.bmp", kMissing},
                                            {"/d/pic/k.bmp", kCutShort}};
    const QString text = unusablePicturesText(problems);
    QVERIFY(
        text.startsWith(QStringLiteral("下列圖片檔無法使用：\r\n\r\n"
                                       "/d/pic/correct.bmp：找不到檔案\r\n"
                                       "/d/pic/k.bmp：圖片檔不完整（圖片資料被截斷）\r\n\r\n")));
    // It says what the drill needs: the pic folder and its 26 files.
    QVERIFY(text.contains(QStringLiteral("pic 資料夾")));
    QVERIFY(text.contains(
        QStringLiteral("correct.bmp、incorrect.bmp 及 a.bmp 至 w.bmp、y.bmp 共 26 個圖片檔")));
    // Every line ends in CR LF, like every message of the program.
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
}

void TestDeckCheck::feedbackPicturesAndTheirWords()
{
    const auto feedback = feedbackPictures(PictureFolder(QStringLiteral("/d")));
    QCOMPARE(feedback[0].path, QStringLiteral("/d/pic/correct.bmp"));
    QCOMPARE(feedback[0].word, QStringLiteral("正確"));
    QCOMPARE(feedback[1].path, QStringLiteral("/d/pic/incorrect.bmp"));
    QCOMPARE(feedback[1].word, QStringLiteral("錯誤"));
}

QTEST_GUILESS_MAIN(TestDeckCheck)
#include "tst_deck_check.moc"
