// Letters whose pictures a learner cannot tell apart: as drawn, as Unicode's canonical forms, and
// as forms of one character.

#include "DeckMakerTools.h"

#include "deckmaker/LookAlike.h"
#include "deckmaker/ShapePicture.h"

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

// Checks how two letters are judged alike and how that verdict becomes a deck problem. Each table
// row goes first through the three separate tests (same shapes, small picture difference, equal
// forms) and then, with the same pictures and shapes, through the deck-wide search, so both have
// to agree with the expected result. The last slot needs no table: it makes the pictures differ on
// purpose, so the drawn comparison cannot be what joins the pair.
class TestLookAlike : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookAlikes_data();
    void lookAlikes();
    void canonicalFormsAlikeWhateverTheFaces();
};

void TestLookAlike::lookAlikes_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");

    QTest::newRow("the same character") << QStringList{"春"} << QStringList{"春"} << true;
    QTest::newRow("the same shapes, the same way")
        << QStringList{"東", "南西"} << QStringList{"東", "南西"} << true;
    // Unicode gives U+FA10 a canonical decomposition to U+585A, so the pair is one character even
    // where a face draws the two differently.
    QTest::newRow("U+FA10 and U+585A, a compatibility pair")
        << QStringList{"\uFA10"} << QStringList{"\u585A"} << true;
    QTest::newRow("U+F91D and U+6B04, a compatibility pair")
        << QStringList{"\uF91D"} << QStringList{"\u6B04"} << true;
    // Look-alikes a learner meets: a radical form and its character, a stroke and its character,
    // a compatibility ideograph of Extension B's block and its ordinary form.
    QTest::newRow("U+2ECF ⻏ and U+961D 阝")
        << QStringList{"\u2ECF"} << QStringList{"\u961D"} << true;
    // Strokes have no Unicode decomposition to an ideograph, so normalising the text cannot join
    // this pair.
    QTest::newRow("U+31D1 ㇑ and U+4E28 丨")
        << QStringList{"\u31D1"} << QStringList{"\u4E28"} << true;
    QTest::newRow("U+31D0 ㇐ and U+4E00 一")
        << QStringList{"\u31D0"} << QStringList{"\u4E00"} << true;
    QTest::newRow("U+2F800 and U+4E3D 丽")
        << QStringList{"\U0002F800"} << QStringList{"\u4E3D"} << true;
    // The canonical form still counts beside another shape, unlike the stroke in the later row "a
    // form among other shapes is compared as drawn".
    QTest::newRow("U+2F800 beside another shape and U+4E3D 丽 beside it")
        << QStringList{"春", "\U0002F800"} << QStringList{"春", "\u4E3D"} << true;
    QTest::newRow("U+2F08 ⼈ and U+4EBA 人")
        << QStringList{"\u2F08"} << QStringList{"\u4EBA"} << true;
    QTest::newRow("U+2E85 ⺅ and U+4EBB 亻")
        << QStringList{"\u2E85"} << QStringList{"\u4EBB"} << true;
    QTest::newRow("different characters") << QStringList{"春"} << QStringList{"夏"} << false;
    QTest::newRow("一 and 二") << QStringList{"一"} << QStringList{"二"} << false;
    // Near misses such as this one limit the threshold from above: raising kLookAlikeDifference
    // past their picture difference turns the row's false into true.
    QTest::newRow("丨 and 亅, a hook apart") << QStringList{"丨"} << QStringList{"亅"} << false;
    QTest::newRow("阝 and 卩") << QStringList{"阝"} << QStringList{"卩"} << false;
    QTest::newRow("人 and 入") << QStringList{"人"} << QStringList{"入"} << false;
    QTest::newRow("日 and 曰") << QStringList{"日"} << QStringList{"曰"} << false;
    QTest::newRow("U+31D0 ㇐ and U+31D1 ㇑, two strokes")
        << QStringList{"\u31D0"} << QStringList{"\u31D1"} << false;
    QTest::newRow("乙 and U+31E0 ㇠") << QStringList{"乙"} << QStringList{"\u31E0"} << false;
    // The same stroke pair is alike when it stands alone; with 春 beside it the expected result
    // flips to false.
    QTest::newRow("a form among other shapes is compared as drawn")
        << QStringList{"\u31D1", "春"} << QStringList{"\u4E28", "春"} << false;
    QTest::newRow("己 and 已, a gap apart") << QStringList{"己"} << QStringList{"已"} << false;
    QTest::newRow("土 and 士, stroke lengths") << QStringList{"土"} << QStringList{"士"} << false;
    QTest::newRow("未 and 末") << QStringList{"未"} << QStringList{"末"} << false;
    QTest::newRow("王 and 玉, a dot apart") << QStringList{"王"} << QStringList{"玉"} << false;
    QTest::newRow("the same shapes in another order")
        << QStringList{"東", "南"} << QStringList{"南", "東"} << false;
}

void TestLookAlike::lookAlikes()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, same);
    const QImage a = drawLetterPicture(first);
    const QImage b = drawLetterPicture(second);
    // The same characters, whatever the installed faces draw; as drawn; or as forms drawn in one
    // face.
    const bool shapes = sameShapes(first, second);
    // A smaller number means more alike, and the limit itself already counts as different.
    const double difference = pictureDifference(a, b);
    const bool forms = formsLookAlike(first, second);
    // One test out of three is enough for true, while a false row needs all three to say no. The
    // message shows which one decided.
    QVERIFY2((shapes || difference < kLookAlikeDifference || forms) == same,
             qPrintable(QStringLiteral("same shapes %1, difference %2, forms alike %3")
                            .arg(shapes)
                            .arg(difference)
                            .arg(forms)));
    // The qualified name is needed, since plain lookAlikes would find this slot. Letter c stands
    // between the pair and the lines run 1, 3, 2, so the pair has to be found without being
    // adjacent or sorted.
    const QList<DeckProblem> problems = wq::deckmaker::lookAlikes(
        {{'a', 1, a, first}, {'c', 3, drawLetterPicture({"口"}), {"口"}}, {'b', 2, b, second}});
    // A count of exactly one also shows that c with 口 matches neither letter. A failed comparison
    // leaves the slot here, so front() is not reached on an empty list.
    QCOMPARE(problems.size(), same ? 1 : 0);
    if (same) {
        QCOMPARE(problems.front().line, 2);
        QVERIFY2(problems.front().text.contains(
                     QLatin1String("letters a (line 1) and b (line 2) look alike: give one of "
                                   "them other shapes")),
                 qPrintable(problems.front().text));
    }
}

// A face that has U+2F800 draws it in its own style, unlike the Kai face's 丽 beside it (WenQuanYi
// Zen Hei, where installed): the two are one character all the same.
void TestLookAlike::canonicalFormsAlikeWhateverTheFaces()
{
    // Flipping left to right stands in for a face with another style, so the result does not
    // depend on which faces are installed.
    QImage otherStyle = drawLetterPicture({"丽"}).mirrored(true, false);
    const QList<DeckProblem> problems = wq::deckmaker::lookAlikes(
        {{'a', 1, otherStyle, {"\U0002F800"}}, {'b', 2, drawLetterPicture({"丽"}), {"丽"}}});
    // Guards the fixture: if the mirrored picture fell under the limit, the problem could come
    // from the drawing and would prove nothing about canonical forms.
    QVERIFY2(pictureDifference(otherStyle, drawLetterPicture({"丽"})) >= kLookAlikeDifference,
             "the fixture must look different");
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.front().line, 2);
}

// Drawing text with fonts needs a GUI application object, which this macro creates.
QTEST_MAIN(TestLookAlike)
#include "tst_look_alike.moc"
