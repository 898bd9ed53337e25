// Which folders the deck maker may write into: a new, an empty and a deck's folder; a folder
// with other files, the program's own folder and the installed deck refused with a hint unless
// forced; and the line that says how to start the drill with the deck.

#include "DeckMakerTools.h"

#include "SystemTraits.h"
#include "deckmaker/FolderRules.h"

#include <QFileInfo>
#include <QScopeGuard>

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

namespace {

// The program as the system names its file.
const QString kDrillFile = QStringLiteral("wq-drill" WQ_EXECUTABLE_SUFFIX);

// A program folder with its drill and its installed deck.
void makeProgram(const QString &folder, bool executable = true)
{
    // The path may be relative, as judge() passes it after changing the current folder, or
    // absolute, as startLines() passes it; mkpath makes the program folder and its pic folder in
    // one call.
    QVERIFY(QDir().mkpath(folder + QLatin1String("/pic")));
    writeFile(folder + QLatin1Char('/') + kDrillFile, "the drill");
    // setPermissions replaces the whole set, so with executable false the drill is there and
    // readable but cannot be started.
    QFile::setPermissions(folder + QLatin1Char('/') + kDrillFile,
                          QFileDevice::ReadOwner |
                              (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
    for (const char *letter = kDeckLetters; *letter; ++letter)
        writeFile(folder + QStringLiteral("/pic/%1.bmp").arg(QLatin1Char(*letter)), "sample");
    // One feedback picture is enough here: rows that count replaced pictures in prog/pic expect
    // 24, the letters alone.
    writeFile(folder + QLatin1String("/pic/correct.bmp"), "sample");
}

} // namespace

// Qt Test runs each _data function first and then its namesake once per row, so every row starts
// with a fresh temporary folder.
class TestFolderRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void judge_data();
    void judge();
    void startLines_data();
    void startLines();
};

// Each row makes one folder, `target`, in a fresh folder that also holds a program folder `prog`
// (the drill and its installed deck, prog/pic).
void TestFolderRules::judge_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("force");
    QTest::addColumn<FolderKind>("kind");
    // Counts letter pictures only: a whole deck of 24 letters and two feedback pictures gives 24,
    // not 26.
    QTest::addColumn<int>("replaced");
    QTest::addColumn<QString>("problem"); // a part of it; empty: the folder may be written
    QTest::addColumn<QString>("note");    // a part of it; empty: none

    // Passing every row through typed parameters keeps the values in step with the columns above;
    // a row without a note can leave the last one out.
    const auto row = [](const char *name, const char *setup, const char *target, bool force,
                        FolderKind kind, int replaced, const QString &problem,
                        const QString &note = {}) {
        QTest::newRow(name) << QString::fromLatin1(setup) << QString::fromLatin1(target) << force
                            << kind << replaced << problem << note;
    };
    const QString others = QStringLiteral("the folder holds other files (「%1」): name a new or "
                                          "empty folder, or add --force to write among them");
    row("not there yet", "", "new", false, FolderKind::New, 0, {});
    row("empty", "mkdir", "empty", false, FolderKind::Empty, 0, {});
    row("a whole deck, replaced and counted", "deck", "deck", false, FolderKind::Deck, 24, {},
        "replaced 24 letter picture(s) of the deck that was there");
    // The two feedback pictures are enough to make the folder a deck, but with no letter picture
    // to replace there is no note either.
    row("a deck's two feedback pictures only", "feedback", "deck", false, FolderKind::Deck, 0, {});
    row("a picture of a letter the drill never shows", "x.bmp", "deck", false, FolderKind::Other, 0,
        others.arg(QLatin1String("x.bmp")));
    // The hidden entry has to be found and named in the hint, so a folder that merely looks empty
    // is not taken for an empty one.
    row("a hidden file", ".directory", "deck", false, FolderKind::Other, 0,
        others.arg(QLatin1String(".directory")));
    // The trailing slash makes judge() create a folder instead of a file; the name alone does not
    // make an entry a deck picture.
    row("a folder by a picture's name", "a.bmp/", "deck", false, FolderKind::Other, 0,
        others.arg(QLatin1String("a.bmp")));
    // This setup writes a.bmp beside notes.txt, hence one replaced picture. Force lifts the
    // refusal but leaves the kind as Other.
    row("other files, forced", "notes.txt", "deck", true, FolderKind::Other, 1, {});
    // Force is set and the problem still stands: it allows writing among other files, not onto a
    // path that is itself a file.
    row("a file, not a folder", "file", "file", true, FolderKind::Other, 0, "not a folder");
    row("the program's folder", "", "prog", false, FolderKind::Program, 0,
        "this is the program's folder, not its picture folder: did you mean prog/pic?");
    row("the program's folder, forced", "", "prog", true, FolderKind::Program, 0, {});
    // The same drill file in prog, with pic beside it, gives Program; without pic it counts as
    // just another file.
    row("the drill alone, with no pic beside it", "drill", "deck", false, FolderKind::Other, 0,
        others.arg(kDrillFile));
    if (kOnWindows) {
        // The installer keeps pic\ on an update: the installed deck is the learner's to replace.
        row("the installed deck", "", "prog/pic", false, FolderKind::Deck, 24, {},
            "replaced 24 letter picture(s)");
    } else {
        row("the installed deck", "", "prog/pic", false, FolderKind::Installed, 0,
            "an upgrade puts the installed deck back: copy the program (cp -r PROG ~/wq-drill) "
            "and use ~/wq-drill/pic");
        // Force turns the refusal into a warning: the problem is empty and the note speaks
        // instead. Replaced stays 0 although 24 letter pictures are there.
        row("the installed deck, forced", "", "prog/pic", true, FolderKind::Installed, 0, {},
            "this is the installed deck: the next package upgrade puts the sample deck back");
        // The path leads back to prog/pic only once its dots and last slash are resolved, so
        // comparing the text as given would miss the installed deck.
        row("the installed deck by another path", "", "prog/../prog/./pic/", false,
            FolderKind::Installed, 0, "an upgrade puts the installed deck back");
    }
    if (wq::test::linksAreSymbolic()) {
        // The link has a letter's name but leads to outside.bmp, beyond the folder, so the folder
        // is not accepted as a deck.
        row("a link among a deck's pictures", "link", "deck", false, FolderKind::Other, 0,
            others.arg(QLatin1String("a.bmp")));
        if (!kOnWindows) {
            row("the installed deck through a link", "", "link-to-pic", false,
                FolderKind::Installed, 0, "an upgrade puts the installed deck back");
        }
    }
}

void TestFolderRules::judge()
{
    QFETCH(QString, setup);
    QFETCH(QString, target);
    QFETCH(bool, force);
    QFETCH(FolderKind, kind);
    QFETCH(int, replaced);
    QFETCH(QString, problem);
    QFETCH(QString, note);
    QTemporaryDir dir;
    // The targets are relative while the installed folder is passed as an absolute path, so the
    // verdict has to match the two forms.
    QVERIFY(QDir::setCurrent(dir.path()));
    makeProgram(QStringLiteral("prog"));
    // Declared after dir and so run before its destructor: the process leaves the temporary folder
    // before that folder is removed.
    const auto cleanUp = qScopeGuard([] { QDir::setCurrent(QDir::tempPath()); });
    const QString deck = QStringLiteral("deck");
    if (setup == QLatin1String("mkdir")) {
        QVERIFY(QDir().mkdir(target));
    } else if (setup == QLatin1String("file")) {
        writeFile(target, "a file");
    } else if (!setup.isEmpty()) {
        // The setups from here on fill the folder deck, so their rows must name deck as the
        // target.
        QVERIFY(QDir().mkdir(deck));
        if (setup == QLatin1String("deck") || setup == QLatin1String("feedback") ||
            setup == QLatin1String("link")) {
            writeFile(deck + QLatin1String("/correct.bmp"), "mine");
            writeFile(deck + QLatin1String("/incorrect.bmp"), "mine");
        }
        if (setup == QLatin1String("deck")) {
            for (const char *letter = kDeckLetters; *letter; ++letter)
                writeFile(deck + QStringLiteral("/%1.bmp").arg(QLatin1Char(*letter)), "old");
        } else if (setup == QLatin1String("notes.txt")) {
            writeFile(deck + QLatin1String("/a.bmp"), "old");
            writeFile(deck + QLatin1String("/notes.txt"), "mine");
        } else if (setup == QLatin1String("drill")) {
            writeFile(deck + QLatin1Char('/') + kDrillFile, "the drill");
        } else if (setup == QLatin1String("link")) {
            writeFile(QStringLiteral("outside.bmp"), "mine");
            // The link's target is absolute because a relative one would be looked up from inside
            // deck, where outside.bmp is not.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.bmp")),
                                deck + QLatin1String("/a.bmp")));
        } else if (setup.endsWith(QLatin1Char('/'))) {
            // For "a.bmp/" this makes the folder deck/a.bmp.
            QVERIFY(QDir().mkdir(deck + QLatin1Char('/') + setup));
        } else if (setup != QLatin1String("feedback")) {
            // What is left is a file name used as it stands, such as x.bmp. Without the exclusion
            // of feedback, that row would gain a stray file of this name.
            writeFile(deck + QLatin1Char('/') + setup, "something");
        }
    }
    if (target == QLatin1String("link-to-pic"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("prog/pic")), target));
    const QString installed = dir.filePath(QStringLiteral("prog/pic"));

    const FolderVerdict verdict = judgeFolder(target, installed, force);
    QCOMPARE(verdict.kind, kind);
    QCOMPARE(verdict.replaced, replaced);
    QCOMPARE(verdict.ok(), problem.isEmpty());
    // The rows are written before the temporary folder exists, so PROG is filled in here with its
    // real path.
    problem.replace(QLatin1String("PROG"), dir.filePath(QStringLiteral("prog")));
    // Every text contains the empty one, so a row without a problem relies on the ok() check
    // above; the note's emptiness is compared for the same reason.
    QVERIFY2(verdict.problem.contains(problem), qPrintable(verdict.problem));
    QCOMPARE(verdict.note.isEmpty(), note.isEmpty());
    QVERIFY2(verdict.note.contains(note), qPrintable(verdict.note));
}

void TestFolderRules::startLines_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("executable"); // the drill beside the folder
    QTest::addColumn<QString>("line");    // PROG: the program folder, COPY: its copy

    QTest::newRow("the pic folder of a copy of the program")
        << "copy/pic" << true
        << QStringLiteral("to drill with this deck, start: COPY/") + kDrillFile;
    // The last slash must not change the answer: both spellings lead to the drill in copy.
    QTest::newRow("the pic folder of a copy of the program, given as copy/pic/")
        << "copy/pic/" << true
        << QStringLiteral("to drill with this deck, start: COPY/") + kDrillFile;
    if (kOnWindows) {
        QTest::newRow("a folder elsewhere")
            << "mine" << true
            << "to play it: make the deck in PROG\\pic, the pic folder beside wq-drill.exe";
    } else {
        QTest::newRow("a folder elsewhere")
            << "mine" << true
            << "to play it: cp -r PROG ~/wq-drill; make the deck in ~/wq-drill/pic; run "
               "~/wq-drill/wq-drill";
        // The drill file exists here, but being unable to start it must give the copying advice,
        // not a start line.
        QTest::newRow("a pic folder beside a drill that cannot be started")
            << "copy/pic" << false << "to play it: cp -r PROG ~/wq-drill";
    }
    // Only the opening words are expected, since the advice after them differs between systems.
    QTest::newRow("a folder called pic with no drill beside it")
        << "mine/pic" << true << "to play it: ";
}

void TestFolderRules::startLines()
{
    QFETCH(QString, folder);
    QFETCH(bool, executable);
    QFETCH(QString, line);
    QTemporaryDir dir;
    // Only copy is created. The program folder prog is a mere path in this test, used for the text
    // of the advice.
    makeProgram(dir.filePath(QStringLiteral("copy")), executable);
    const QString program = dir.filePath(QStringLiteral("prog"));
    // COPY/ is replaced together with its slash so that the separator becomes native too:
    // COPY/wq-drill turns into the temporary folder's path followed by copy, the separator and
    // wq-drill.
    line.replace(QLatin1String("PROG"), QDir::toNativeSeparators(program))
        .replace(QLatin1String("COPY/"), QDir::toNativeSeparators(dir.filePath("copy/")));
    const QString said = startLine(dir.filePath(folder), program);
    // Comparing the beginning lets a row give just the part of the line it is about.
    QVERIFY2(said.startsWith(line), qPrintable(said + QLatin1String("\n  expected: ") + line));
}

QTEST_MAIN(TestFolderRules)
#include "tst_folder_rules.moc"
