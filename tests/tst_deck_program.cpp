// The built wq-drill-deck, started as from a learner's terminal: the language of the locale, a
// system with no Kai face, and no display at all.

#include "DeckMakerTools.h"

#include "SystemTraits.h"
#include "deckmaker/ShapePicture.h"

#include <QProcess>
#include <QRegularExpression>

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

namespace {

// The program as the build names its file.
const QString kDeckMaker = QStringLiteral(WQ_BUILD_DIR "/wq-drill-deck" WQ_EXECUTABLE_SUFFIX);

} // namespace

class TestDeckProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languages_data();
    void languages();
    void programWithoutKaiFace();
    void programRunsWithoutDisplay();
};

// The built program speaks the locale's language: Traditional Chinese for every Chinese locale,
// English otherwise; one language on each line. On Linux the locale is the environment's
// (LC_ALL); on Windows it is the user's settings, which LC_ALL (a learner's shell may set it) does
// not change: there the program speaks the language those settings give this test too.
// `locales` is where the C library finds them: the system's, or a folder that holds only C.UTF-8
// (as a minimal system does) and, "generated", zh_TW.UTF-8; Qt says nothing about a locale that is
// missing.
void TestDeckProgram::languages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("locales");
    QTest::addColumn<bool>("chinese");
    // clang-format off
    QTest::newRow("zh_TW") << "zh_TW.UTF-8" << "system" << true;
    QTest::newRow("zh_CN") << "zh_CN.UTF-8" << "system" << true;
    QTest::newRow("en_US") << "en_US.UTF-8" << "system" << false;
    QTest::newRow("C") << "C.UTF-8" << "system" << false;
    QTest::newRow("de_DE: no German catalogue") << "de_DE.UTF-8" << "system" << false;
    QTest::newRow("zh_TW generated") << "zh_TW.UTF-8" << "generated" << true;
    QTest::newRow("zh_TW not generated") << "zh_TW.UTF-8" << "none" << true;
    QTest::newRow("zh_HK in Big5, not generated") << "zh_HK.BIG5-HKSCS" << "none" << true;
    QTest::newRow("en_GB not generated") << "en_GB.UTF-8" << "none" << false;
    // clang-format on
}

void TestDeckProgram::languages()
{
    QFETCH(QString, locale);
    QFETCH(QString, locales);
    QFETCH(bool, chinese);
    if (!wq::test::languageFromEnvironment())
        chinese = QLocale::system().language() == QLocale::Chinese;
    QTemporaryDir localeFolder;
    QVERIFY(!wq::test::languageFromEnvironment() ||
            QFile::link(QStringLiteral("/usr/lib/locale/C.utf8"),
                        localeFolder.filePath(QStringLiteral("C.utf8"))));
    if (locales == QLatin1String("generated") && wq::test::languageFromEnvironment()) {
        // Generated for the test alone, as locale-gen would for the whole system.
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("zh_TW"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), localeFolder.filePath(locale)});
        QVERIFY2(localedef.waitForFinished(60000) && localedef.exitCode() == 0,
                 qPrintable(localedef.errorString() + localedef.readAllStandardError()));
    }
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("shapes.txt")), shapeFile({{'k', ""}}));
    writeFile(dir.filePath(QStringLiteral("good.txt")), shapeFile());
    const auto run = [&](const QStringList &arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LANGUAGE"));
        // The program picks its own platform, as from a learner's terminal.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("LC_ALL"), locale);
        if (locales != QLatin1String("system"))
            environment.insert(QStringLiteral("LOCPATH"), localeFolder.path());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        program.start(kDeckMaker, arguments);
        program.waitForFinished(60000);
        return std::pair{QString::fromUtf8(program.readAllStandardOutput()),
                         QString::fromUtf8(program.readAllStandardError())};
    };
    const auto [out, err] = run({QStringLiteral("shapes.txt"), QStringLiteral("pic")});
    QVERIFY2(out.isEmpty(), qPrintable(out));
    const QStringList refused =
        chinese ? QStringList{QStringLiteral("shapes.txt:23: 檔案結束，卻沒有字母 k 的行"),
                              QStringLiteral("wq-drill-deck: 沒有寫入任何圖片")}
                : QStringList{QStringLiteral("shapes.txt:23: end of file, but no line for the "
                                             "letter(s) k"),
                              QStringLiteral("wq-drill-deck: nothing written")};
    // A Windows console ends its lines with CR LF.
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    QCOMPARE(err.split(lineEnd, Qt::SkipEmptyParts), refused);
    // The help and a deck made take the same way to the language; once is enough.
    if (locales != QLatin1String("system"))
        return;
    const auto [helpOut, helpErr] = run({QStringLiteral("--help")});
    QVERIFY(helpErr.isEmpty());
    QCOMPARE(helpOut.contains(QStringLiteral("用法")), chinese);
    QCOMPARE(helpOut.contains(QStringLiteral("Usage")), !chinese);
    // The manual page is named only where there are manual pages.
    QCOMPARE(helpOut.contains(QStringLiteral("man wq-drill-deck")), !kOnWindows);
    const auto [doneOut, doneErr] = run({QStringLiteral("good.txt"), QStringLiteral("pic")});
    QVERIFY2(doneErr.isEmpty(), qPrintable(doneErr));
    QCOMPARE(doneOut.contains(QStringLiteral("已把 24 張字母圖片寫入 pic")), chinese);
    QCOMPARE(doneOut.contains(QStringLiteral("wrote 24 letter pictures into pic")), !chinese);
}

// With no Kai face installed (a font configuration that holds only the Noto faces), the command
// says so and which face it drew in.
void TestDeckProgram::programWithoutKaiFace()
{
    if (!wq::test::fontsChosenByFontconfig())
        QSKIP("the fonts here are not fontconfig's to choose");
    QTemporaryDir dir;
    const QString shapes = dir.filePath(QStringLiteral("shapes.txt"));
    writeFile(shapes, shapeFile());
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    writeFile(config, QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                     "<dir>/usr/share/fonts/opentype/noto</dir>\n"
                                     "<cachedir>%1</cachedir>\n</fontconfig>\n")
                          .arg(dir.filePath(QStringLiteral("cache")))
                          .toUtf8());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    program.start(kDeckMaker, {shapes, dir.filePath(QStringLiteral("pic"))});
    QVERIFY(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitCode() == 0, qPrintable(err));
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("wq-drill-deck: no Kai face is installed (標楷體, AR PL UKai "
                                      "TW, TW-Kai)"));
    QCOMPARE(lines[1],
             QStringLiteral("wq-drill-deck: letter(s) a b c d e f g h i j k l m n o p q r "
                            "s t u v w y drawn in Noto Serif CJK TC"));
}

void TestDeckProgram::programRunsWithoutDisplay()
{
    // The built command, from a terminal with no display at all: it picks its own platform.
    QTemporaryDir dir;
    const QString shapes = dir.filePath(QStringLiteral("shapes.txt"));
    writeFile(shapes, shapeFile());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    program.setProcessEnvironment(environment);
    program.start(kDeckMaker, {shapes, dir.filePath(QStringLiteral("pic"))});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QCOMPARE(program.readAllStandardError(), QByteArray());
    // Its sample pictures come from the pic folder beside it.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("pic/incorrect.bmp"))),
             fileBytes(QStringLiteral(WQ_BUILD_DIR "/pic/incorrect.bmp")));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("pic/y.bmp"))),
             drawLetterPicture({QStringLiteral("梅")}));
}

QTEST_MAIN(TestDeckProgram)
#include "tst_deck_program.moc"
