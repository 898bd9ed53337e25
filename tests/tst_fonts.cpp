// Font resolution: a control's font asks for the family the window was designed with where it is
// installed, and otherwise for its free stand-ins (the build's subset first), with the stand-in's
// weight; each designed family then draws in a face of its own style.

#include "FontFaces.h"
#include "app/ControlTable.h"
#include "app/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void designedFamiliesDrawInTheirStyle_data();
    void designedFamiliesDrawInTheirStyle();
    void controlFontAsksForAnInstalledFamilyItself_data();
    void controlFontAsksForAnInstalledFamilyItself();
};

void TestFonts::initTestCase()
{
    wq::app::installFontSubstitutes(QStringLiteral(WQ_BUILD_DIR));
}

void TestFonts::designedFamiliesDrawInTheirStyle_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QStringList>("faces"); // the faces that may draw it, best first
    QTest::addColumn<int>("leastWeight");   // of the face drawn

    using namespace wq::test;
    QTest::newRow("Ming, bold") << kMing << int(QFont::Bold) << kMingFaces << int(QFont::Bold);
    QTest::newRow("Kai, bold") << kKai << int(QFont::Bold) << kKaiFaces << int(QFont::Bold);
    // The heavy Ming's regular weight is already heavy: its stand-in is drawn bold.
    QTest::newRow("heavy Ming, regular")
        << kHeavyMing << int(QFont::Normal) << kHeavyMingFaces << int(QFont::Bold);
}

void TestFonts::designedFamiliesDrawInTheirStyle()
{
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(QStringList, faces);
    QFETCH(int, leastWeight);

    const QFont font = wq::app::controlFont({family, QFont::Weight(weight), 18}, QFont());
    if (QFontDatabase::hasFamily(family))
        QCOMPARE(font.families().value(0), family);
    else
        QCOMPARE(font.families(), QFont::substitutes(family));
    const QFontInfo drawn(font);
    QVERIFY2(faces.contains(drawn.family()), qPrintable(drawn.family()));
    QVERIFY2(drawn.weight() >= leastWeight, qPrintable(QString::number(drawn.weight())));
    QCOMPARE(font.pointSizeF(), 18.0);
}

void TestFonts::controlFontAsksForAnInstalledFamilyItself_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("substitutes");
    QTest::addColumn<QStringList>("asked"); // the font's families
    QTest::addColumn<QString>("drawn");     // the face drawn; empty: whatever Qt falls back to

    const QStringList standIns = {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")};
    // An installed family is asked for itself even where it has substitutes: the real face wins.
    QTest::newRow("installed, with substitutes")
        << "DejaVu Sans Mono" << standIns << QStringList{"DejaVu Sans Mono"} << "DejaVu Sans Mono";
    QTest::newRow("missing, with substitutes")
        << "WQ No Such Family 1" << standIns << standIns << "DejaVu Serif";
    // Nothing to ask for instead: the family itself, and Qt's own fallback.
    QTest::newRow("missing, without substitutes")
        << "WQ No Such Family 2" << QStringList{} << QStringList{"WQ No Such Family 2"} << "";
}

void TestFonts::controlFontAsksForAnInstalledFamilyItself()
{
    QFETCH(QString, family);
    QFETCH(QStringList, substitutes);
    QFETCH(QStringList, asked);
    QFETCH(QString, drawn);
    QVERIFY2(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")),
             "the tests' packages install fonts-dejavu-core");
    QFont::removeSubstitutions(family);
    if (!substitutes.isEmpty())
        QFont::insertSubstitutions(family, substitutes);
    const QFont font = wq::app::controlFont({family, QFont::Bold, 12}, QFont());
    const QString drawnFamily = QFontInfo(font).family();
    QFont::removeSubstitutions(family);
    // Qt keeps substitutes' names in lower case; family names are matched regardless of case.
    QCOMPARE(font.families().join(QLatin1Char('|')).toLower(),
             asked.join(QLatin1Char('|')).toLower());
    QCOMPARE(font.weight(), QFont::Bold);
    QCOMPARE(font.pointSizeF(), 12.0);
    if (!drawn.isEmpty())
        QCOMPARE(drawnFamily, drawn);
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
