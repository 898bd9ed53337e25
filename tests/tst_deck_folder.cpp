// A deck put into its folder: all or nothing, the sample's feedback pictures copied in unless the
// folder has its own, and a refused or failed write that leaves every file as it was.

#include "DeckMakerTools.h"

#include "SystemTraits.h"

#include <QFileInfo>

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

// Qt Test runs the private slots in turn. A slot ending in _data fills the table from which the
// slot of the same name without that ending takes its rows. The tests expect writeDeck to answer
// with an empty string on success and with the reason otherwise, so they compare its result with
// QString() or look for words in it. That a refusal or failure changed nothing is shown by two
// snapshots of the temporary folder, one from before the call and one from after it.
class TestDeckFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFolder();
    void existingFolderKeepsItsOwnFeedbackPictures();
    void refusedFolder_data();
    void refusedFolder();
    void missingSamplePictureIsANote_data();
    void missingSamplePictureIsANote();
    void failedMoveLeavesFolderUnchanged();
};

void TestDeckFolder::newFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pic"));
    // The folder does not exist yet and its path ends in a slash, a form for which
    // QFileInfo::fileName() gives an empty name; the deck must still end up in pic.
    QCOMPARE(writeDeck(folder + QLatin1Char('/'), plainDeck(Qt::white), kSample), QString());
    QStringList expected;
    for (const char *letter = kDeckLetters; *letter; ++letter)
        expected << QString(QLatin1Char(*letter)) + QLatin1String(".bmp");
    expected << QStringLiteral("correct.bmp") << QStringLiteral("incorrect.bmp");
    // The listing below is sorted by name, which puts correct.bmp between c.bmp and d.bmp, while
    // the two feedback pictures were appended after the letters.
    expected.sort();
    // Hidden files and subfolders are listed too, so that a leftover working file would make the
    // lists differ.
    QCOMPARE(QDir(folder).entryList(
                 QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    QCOMPARE(QImage(folder + QLatin1String("/k.bmp")).size(), QSize(8, 8));
    QCOMPARE(fileBytes(folder + QLatin1String("/correct.bmp")), fileBytes(kSample.correctPath));
    QCOMPARE(fileBytes(folder + QLatin1String("/incorrect.bmp")), fileBytes(kSample.incorrectPath));
    // Only the new folder in its parent: no temporary folder left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"pic"});
    // QTemporaryDir makes folders that only their owner can enter. A deck folder that was such a
    // folder, merely renamed into place, would keep those permissions and fail here.
    QVERIFY(QFileInfo(folder).permissions().testFlag(QFileDevice::ReadOther));
}

void TestDeckFolder::existingFolderKeepsItsOwnFeedbackPictures()
{
    QTemporaryDir dir;
    // One feedback picture is there and the other is not, so a single call has to keep the first
    // and copy in the second. The old a.bmp is to be replaced, and notes.txt is no part of a deck
    // and must survive.
    writeFile(dir.filePath(QStringLiteral("correct.bmp")), "my own");
    writeFile(dir.filePath(QStringLiteral("a.bmp")), "old a");
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "mine");
    QCOMPARE(writeDeck(dir.path(), plainDeck(Qt::white), kSample), QString());
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("correct.bmp"))), QByteArray("my own"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("incorrect.bmp"))),
             fileBytes(kSample.incorrectPath));
    // The bytes "old a" are no image and would load with an invalid size, so 8 by 8 proves that
    // the letter was replaced.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("a.bmp"))).size(), QSize(8, 8));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("mine"));
    // 24 letters, the two feedback pictures and notes.txt make 27; a temporary or backup file left
    // behind would make it 28.
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
        27);
}

void TestDeckFolder::refusedFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a file, not a folder") << "file"
                                          << "not a folder";
    QTest::newRow("parent missing") << "no parent"
                                    << "its parent folder";
    QTest::newRow("a folder no one can create in") << "proc"
                                                   << "cannot write in it";
    QTest::newRow("a read-only folder") << "read-only"
                                        << "cannot write in it";
    QTest::newRow("a new folder under a read-only parent") << "read-only parent"
                                                           << "cannot create the folder in its "
                                                              "parent folder";
    // The message names /proc/self, so this row holds only where folderNoOneWritesIn() gives that
    // folder.
    QTest::newRow("a new folder where nothing can be created") << "proc parent"
                                                               << "cannot create the folder in its "
                                                                  "parent folder /proc/self";
    QTest::newRow("the sample picture unreadable") << "unreadable sample"
                                                   << "cannot copy correct.bmp";
}

void TestDeckFolder::refusedFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("pic"));
    // A copy, so that a row can change a path without touching kSample for the rows after it.
    SamplePictures sample = kSample;
    if (kind == QLatin1String("file")) {
        writeFile(folder, "a file");
    } else if (kind == QLatin1String("no parent")) {
        folder = dir.filePath(QStringLiteral("nothing/pic"));
    } else if (kind == QLatin1String("proc")) {
        folder = wq::test::folderNoOneWritesIn();
        if (folder.isEmpty())
            QSKIP("no folder here that no one writes in");
    } else if (kind == QLatin1String("read-only")) {
        // Permission bits do not stop every user, root for one. Where they do not bind, the
        // refusal cannot be brought about and the row is skipped.
        if (!wq::test::permissionsBind())
            QSKIP("read-only folders take new files here");
        QVERIFY(QDir().mkdir(folder));
        // Read and execute stay on, so the folder can still be listed and entered for the
        // snapshots; only creating files in it is refused.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else if (kind == QLatin1String("read-only parent")) {
        if (!wq::test::permissionsBind())
            QSKIP("read-only folders take new files here");
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("locked"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        folder = dir.filePath(QStringLiteral("locked/pic"));
    } else if (kind == QLatin1String("proc parent")) {
        if (wq::test::folderNoOneWritesIn().isEmpty())
            QSKIP("no folder here that no one writes in");
        folder = wq::test::folderNoOneWritesIn() + QStringLiteral("/pic");
    } else if (kind == QLatin1String("unreadable sample")) {
        sample.correctPath = dir.filePath(QStringLiteral("correct.bmp"));
        QVERIFY(QDir().mkdir(sample.correctPath)); // a folder: there, but no file to copy
    }
    // Taken after the row's own files, folders and permissions are set up, so that only what
    // writeDeck does can make a difference.
    const auto before = snapshot(dir.path());
    const QString problem = writeDeck(folder, plainDeck(Qt::white), sample);
    // A deck that was written after all gives an empty problem, which does not contain the
    // message, so this fails then too.
    QVERIFY2(problem.contains(message), qPrintable(problem));
    QCOMPARE(snapshot(dir.path()), before);
    // QTemporaryDir can only empty folders it may write in, so the rights are given back before
    // dir is destroyed. In rows where one of these paths does not exist, setPermissions just
    // returns false.
    for (const QString &path : {folder, dir.filePath(QStringLiteral("locked"))})
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    // The folder to name is the locked parent, which is where the user has to change something,
    // and not only the pic that could not be made.
    if (kind == QLatin1String("read-only parent"))
        QVERIFY2(problem.contains(dir.filePath(QStringLiteral("locked"))), qPrintable(problem));
}

// The program's own deck without its correct.bmp: the letters are still written, and the note
// says what is missing.
void TestDeckFolder::missingSamplePictureIsANote_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("correct.bmp") << "correct.bmp";
    QTest::newRow("incorrect.bmp") << "incorrect.bmp";
}

void TestDeckFolder::missingSamplePictureIsANote()
{
    QFETCH(QString, missing);
    QTemporaryDir dir;
    SamplePictures sample = kSample;
    // A reference into sample, so that the assignment below changes the chosen path and leaves the
    // other picture usable.
    QString &gone =
        missing == QLatin1String("correct.bmp") ? sample.correctPath : sample.incorrectPath;
    // Nothing creates program/pic, so the file is truly absent. That gives a note and a written
    // deck, unlike the folder in the picture's place in refusedFolder, which is an error.
    gone = dir.filePath(QStringLiteral("program/pic/") + missing);
    const QString folder = dir.filePath(QStringLiteral("pic"));
    QStringList notes;
    QCOMPARE(writeDeck(folder, plainDeck(Qt::white), sample, &notes), QString());
    QCOMPARE(notes.size(), 1);
    // Both values go into one arg() call, which fills the places in a single pass, so a per cent
    // sign in the temporary path cannot be taken for a place.
    QVERIFY2(notes.front().contains(QStringLiteral("the sample picture %1 is missing, so there is "
                                                   "no %2")
                                        .arg(gone, missing)),
             qPrintable(notes.front()));
    // 24 letters and the one feedback picture that was found.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 25);
    QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + missing));
}

void TestDeckFolder::failedMoveLeavesFolderUnchanged()
{
    // k.bmp is a folder with something in it: the move of the new k.bmp fails after a to j are
    // in place, and those are put back.
    QTemporaryDir dir;
    // Two of the letters before k have old files and the others have none, so undoing must both
    // restore contents (a, c) and remove new files (such as b).
    writeFile(dir.filePath(QStringLiteral("a.bmp")), "old a");
    writeFile(dir.filePath(QStringLiteral("c.bmp")), "old c");
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("k.bmp/inside")));
    const auto before = snapshot(dir.path());
    const QString problem = writeDeck(dir.path(), plainDeck(Qt::white), kSample);
    QVERIFY2(problem.contains(QLatin1String("cannot put k.bmp in place")), qPrintable(problem));
    QVERIFY(problem.contains(QLatin1String("the folder is unchanged")));
    // Holds the message to its word: old a and old c are back, no other letter was added, and
    // k.bmp still has its folder inside.
    QCOMPARE(snapshot(dir.path()), before);
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestDeckFolder)
#include "tst_deck_folder.moc"
