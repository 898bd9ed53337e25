// The preview sheet: every letter's picture in its cell under its letter, and nothing else written.

#include "DeckMakerTools.h"

#include "deckmaker/ContactSheet.h"
#include "deckmaker/ShapePicture.h"

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

class TestContactSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preview();
};

// --preview writes one sheet and nothing else.
void TestContactSheet::preview()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), shapeFile());
    const auto before = snapshot(dir.path());
    const CommandResult result = runCommand(
        {QStringLiteral("--preview"), QStringLiteral("sheet.png"), QStringLiteral("shapes.txt")});
    QDir::setCurrent(QDir::tempPath());
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(
        result.out.contains(QLatin1String("wrote the preview of 24 letter pictures to sheet.png")),
        qPrintable(result.out));
    auto after = snapshot(dir.path());
    QVERIFY(after.remove(QStringLiteral("sheet.png")) == 1);
    QCOMPARE(after, before);
    const QImage sheet(dir.filePath(QStringLiteral("sheet.png")));
    QVERIFY(!sheet.isNull());
    // Each letter's picture in its cell, as drawn, made smaller.
    for (int i = 0; i < 24; ++i) {
        const QRect cell = sheetCell(i);
        QVERIFY(QRect(QPoint(), sheet.size()).contains(cell));
        const QImage expected =
            drawLetterPicture({madeUpShape(kDeckLetters[i])})
                .scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage shown = sheet.copy(cell.adjusted(2, 2, -2, -2));
        QCOMPARE(inkBox(shown).isEmpty(), inkBox(expected).isEmpty());
        QVERIFY(!inkBox(shown).isEmpty());
        // And its letter above it.
        QVERIFY(!inkBox(sheet.copy(cell.left(), cell.top() - 30, cell.width(), 28)).isEmpty());
    }
}

QTEST_MAIN(TestContactSheet)
#include "tst_contact_sheet.moc"
