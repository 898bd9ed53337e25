// The command line as a learner uses it: a shape file made into a deck or refused with its
// problems, the notes, the usage, the folders it may write, a named font, a picture file for a
// shape, and lines that fit a terminal.

#include "DeckMakerTools.h"

#include "SystemTraits.h"
#include "deckmaker/DeckText.h"
#include "deckmaker/ShapePicture.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

using namespace wq::deckmaker;
using namespace wq::deckmaker::test;

namespace {

// The program as the system names its file.
const QString kDrillFile = QStringLiteral("wq-drill" WQ_EXECUTABLE_SUFFIX);

// Columns a text takes in a terminal: two for a wide (East Asian) character, one otherwise.
int columns(const QString &text)
{
    // Counts whole code points, not UTF-16 units, so a character beyond U+FFFF is one step of the
    // loop. The text 「春a」 gives 2 + 2 + 1 + 2 = 7 columns, as the corner brackets lie in the
    // second wide range.
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        // The range from 0xFF00 stops at 0xFF60 because the half-width forms after it take one
        // column; the full-width colon, U+FF1A, falls inside and takes two.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

} // namespace

// Qt Test fills a table from each function ending in _data, then runs the function of the same
// name once per row. The tests share two pieces of process state, the current folder and the
// language of the messages, so a test that changes either has to put it back for the next one.
class TestDeckCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void command_data();
    void command();
    void commandNotes_data();
    void commandNotes();
    void commandUsage_data();
    void commandUsage();
    void manyProblemsAreCut();
    void folders_data();
    void folders();
    void privateUse_data();
    void privateUse();
    void pictureFileForAShape();
    void linesFitTheTerminal_data();
    void linesFitTheTerminal();
};

void TestDeckCommand::command_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // on standard error; the file name and line lead

    // The capital K still makes k.bmp, so the case of a key does not matter. Blanks divide the
    // shapes: this line holds three, the middle one made of two characters.
    QTest::newRow("a good file") << shapeFile({{'k', "K 丙 丁丁 冰"}}) << 0 << QString();
    QTest::newRow("a missing letter")
        << shapeFile({{'u', ""}}) << 1
        << "shapes.txt:23: end of file, but no line for the letter(s) u";
    QTest::newRow("a letter twice") << shapeFile({}, "a 冰\n") << 1
                                    << "shapes.txt:25: letter a is on lines 1, 25: a letter has "
                                       "one line; put all its shapes on "
                                       "it, as in 「a 春 冰」";
    QTest::newRow("a letter run into its shape")
        << shapeFile({{'a', "a春"}}) << 1
        << "shapes.txt:1: unknown key 「a春」: put a blank between the letter a and its shapes";
    QTest::newRow("an unknown key")
        << shapeFile({}, "? 春\n") << 1
        << "shapes.txt:25: unknown key 「?」: a key is one letter, a–w or y";
    QTest::newRow("no shape") << shapeFile({{'w', "w"}}) << 1
                              << "shapes.txt:23: letter w has no shape";
    // The message counts bytes from 1: w, the blank, then 0xB5 as byte 3. That byte can only
    // continue a UTF-8 character, never begin one.
    QTest::newRow("not UTF-8")
        << shapeFile({{'w', "w \xB5"}}) << 1
        << "shapes.txt:23: not UTF-8 text (byte 3 of the line is 0xB5); save "
           "the file as UTF-8";
    // U+17000 takes two UTF-16 units, so this row also holds the message to naming one whole
    // character, not half of a pair.
    QTest::newRow("a character no font draws")
        << shapeFile({{'w', "w 松\U00017000"}}) << 1
        << "shapes.txt:23: no installed font can draw 「\U00017000」 (U+17000)";
    // The four bytes are the UTF-8 form of U+10FFFD. Unicode gives such a character no shape of
    // its own, so the command asks for a font or a picture and does not pick a font itself.
    QTest::newRow("a private-use character")
        << shapeFile({{'w', "w 松\xF4\x8F\xBF\xBD"}}) << 1
        << "shapes.txt:23: U+10FFFD is a Private Use character: name its font with --font "
           "FAMILY-OR-FILE, or give a picture";
    // The position counts characters of the line, key and blank included: w, blank, 松, then the
    // mark as character 4. The mark cannot be seen on a screen, so the message has to give its
    // place and name.
    QTest::newRow("a right-to-left mark") << shapeFile({{'w', "w 松\u200F松"}}) << 1
                                          << "shapes.txt:23: character 4 is the invisible format "
                                             "character U+200F RIGHT-TO-LEFT MARK";
    // The line holds two control characters, but only the first is named, by its number; printed
    // as it stands, the sequence could change the title of the learner's terminal.
    QTest::newRow("a control character") << shapeFile({{'w', "w \x1B]0;title\x07"}}) << 1
                                         << "shapes.txt:23: character 3 is the control character "
                                            "U+001B";
    QTest::newRow("a very long line") << shapeFile({{'w', "w " + QByteArray(5000, 'w')}}) << 1
                                      << "shapes.txt:23: line too long (5002 bytes, at most 1024)";
    // Each of the 200 shapes is a blank and three bytes, so the line has 1 + 200 × 4 = 801 bytes.
    // That is under the limit of 1024, and the refusal comes from the room in the picture, not
    // from the length of the line.
    QTest::newRow("too many shapes")
        << shapeFile({{'w', "w" + QByteArray(" 松").repeated(200)}}) << 1
        << "shapes.txt:23: letter w has too many or too long shapes";
    // The expected text stops before the path, which differs from run to run; the test compares
    // only the start of the line.
    QTest::newRow("a picture file that is not there")
        << shapeFile({{'w', "w 松 root.png"}}) << 1 << "shapes.txt:23: no picture file ";
}

void TestDeckCommand::command()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The command gets relative names here, so its messages begin with plain shapes.txt or pic and
    // the rows can spell them out.
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    QVERIFY(QDir().mkdir(QStringLiteral("pic")));
    writeFile(QStringLiteral("pic/a.bmp"), "old a");
    // Taken after the old a.bmp is in place, so a refused file must leave that picture as it was,
    // not merely add nothing.
    const auto before = snapshot(QStringLiteral("pic"));

    const CommandResult result = runCommand({QStringLiteral("shapes.txt"), QStringLiteral("pic")});
    QCOMPARE(result.status, status);
    if (status == 0) {
        // The one letter picture already there was a deck's: replaced, and said so.
        QCOMPARE(result.err,
                 QStringLiteral("pic: replaced 1 letter picture(s) of the deck that was there\n"));
        QVERIFY(result.out.contains(QLatin1String("wrote 24 letter pictures into pic")));
        for (const char *letter = kDeckLetters; *letter; ++letter) {
            const QImage picture(QStringLiteral("pic/%1.bmp").arg(QLatin1Char(*letter)));
            QCOMPARE(picture.size(), kPictureSize);
            // The line of k was replaced by three shapes in the one accepted row, so its picture
            // is compared on its own below; the other letters keep their single made-up shape.
            if (*letter != 'k')
                QCOMPARE(picture, drawLetterPicture({madeUpShape(*letter)}));
        }
        QCOMPARE(QImage(QStringLiteral("pic/k.bmp")),
                 drawLetterPicture(
                     {QStringLiteral("丙"), QStringLiteral("丁丁"), QStringLiteral("冰")}));
        // The folder had no correct.bmp, so the command has to supply the sample's, byte for byte.
        QCOMPARE(fileBytes(QStringLiteral("pic/correct.bmp")), fileBytes(kSample.correctPath));
    } else {
        const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each refused row has one fault, which must give one line and then the closing line. A
        // fault that set off further messages would fail here, and the check also makes the two
        // indexes below valid.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(message), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("wq-drill-deck: nothing written"));
        QCOMPARE(snapshot(QStringLiteral("pic")), before);
        QVERIFY(result.out.isEmpty());
    }
    // Step out of the temporary folder before its object removes it: Windows does not delete a
    // folder that is some process's current one.
    QDir::setCurrent(QDir::tempPath());
}

void TestDeckCommand::commandNotes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("folder"); // "pic", or "prog": a program folder holding pic/
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines"); // on standard error, in order, each a part of its line

    QTest::newRow("x and z lines are skipped, with one note")
        << shapeFile({}, "x 甲\nz 乙\n") << "pic" << 0
        << QStringList{"shapes.txt: skipped the lines of x and z (line(s) 25, 26): the drill never "
                       "shows these letters"};
    QTest::newRow("strokes the Kai face lacks")
        << shapeFile({{'f', "f ㇏ ㇐ ㇑"}}) << "pic" << 0
        << QStringList{"wq-drill-deck: letter(s) f drawn in Noto Serif CJK TC: AR PL UKai TW lacks "
                       "some of them"};
    // Both letters must share one note: the test compares the number of lines too, so a note for
    // each letter would fail.
    QTest::newRow("two letters in another face, one line")
        << shapeFile({{'f', "f ㇐"}, {'g', "g 㐂"}}) << "pic" << 0
        << QStringList{"letter(s) f, g drawn in Noto Serif CJK TC: AR PL UKai TW lacks some of "
                       "them"};
    QTest::newRow("the same shape on two keys")
        << shapeFile({{'b', "b 春"}}) << "pic" << 1
        << QStringList{"shapes.txt:2: shape 「春」 is on letter a (line 1) and letter b (line 2): "
                       "each shape belongs to one key"};
    // The two code points differ, but U+FA10 is a compatibility form of U+585A and looks the same,
    // so comparing characters alone would miss the clash. The later line, 13, leads the message.
    QTest::newRow("a compatibility ideograph and its ordinary form")
        << shapeFile({{'c', "c \uFA10"}, {'m', "m \u585A"}}) << "pic" << 1
        << QStringList{"shapes.txt:13: letters c (line 3) and m (line 13) look alike: give one of "
                       "them other shapes"};
    // A stroke, an ideograph and a Kangxi radical, all drawn as one horizontal bar. The three are
    // reported together at the last of their lines, 14, not as three pairs.
    QTest::newRow("three keys alike: one line names them all")
        << shapeFile({{'c', "c \u31D0"}, {'m', "m \u4E00"}, {'n', "n \u2F00"}}) << "pic" << 1
        << QStringList{"shapes.txt:14: letters c (line 3), m (line 13) and n (line 14) look alike"};
    QTest::newRow("two groups alike, a line each")
        << shapeFile({{'b', "b \u2F08"}, {'d', "d \u4EBA"}, {'m', "m \u585A"}, {'y', "y \uFA10"}})
        << "pic" << 1 << QStringList{"shapes.txt:4: ", "shapes.txt:24: "};
    // Without blanks the 40 characters are one shape. At the smallest allowed size of 40 px they
    // would need about 40 × 40 = 1600 px in a row, far beyond either side of the picture. Their
    // 120 bytes are well within the limit for a line.
    QTest::newRow("one shape too long to read: blanks separate shapes")
        << shapeFile(
               {{'w', "w " + QByteArray("春夏秋冬東南西北甲乙丙丁天地星川花鳥風雲").repeated(2)}})
        << "pic" << 1
        << QStringList{
               "shapes.txt:23: letter w has too many or too long shapes for 433 × 481: they "
               "would be 8 px (at least 40 px); put blanks between separate shapes"};
    QTest::newRow("the program's folder, with /pic forgotten")
        << shapeFile() << "prog" << 1
        << QStringList{"prog: this is the program's folder, not its picture folder: did you mean "
                       "prog/pic?"};
}

void TestDeckCommand::commandNotes()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, folder);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    QVERIFY(QDir().mkpath(QStringLiteral("prog/pic")));
    // The drill's own file beside pic is what makes prog look like a program folder. It is there
    // in every row, but matters only to the one that names prog.
    writeFile(QStringLiteral("prog/") + kDrillFile, "the drill");
    const auto before = snapshot(dir.path());
    const CommandResult result = runCommand({QStringLiteral("shapes.txt"), folder});
    // Go back at once: a failing check returns from the function early, and the current folder
    // must not be one that is about to be removed.
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    const QStringList shown = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A refused file adds the closing line to the expected ones. This has to come before the loop,
    // as it also ensures that shown has an entry for each index used there.
    QCOMPARE(shown.size(), lines.size() + (status == 0 ? 0 : 1));
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(shown[i].contains(lines[i]), qPrintable(shown[i]));
    if (status == 0) {
        QVERIFY(QFileInfo::exists(dir.filePath(folder + QLatin1String("/y.bmp"))));
    } else {
        QCOMPARE(shown.back(), QStringLiteral("wq-drill-deck: nothing written"));
        QCOMPARE(snapshot(dir.path()), before);
    }
}

// Status 0 is help, 2 a command line that makes no sense, and 1 a sound command line whose work
// was refused. Help goes to standard output and the rest to standard error.
void TestDeckCommand::commandUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: wq-drill-deck";
    // Help wins over a command line that would otherwise be refused for having one argument where
    // two are needed.
    QTest::newRow("-h among others") << QStringList{"a", "-h"} << 0 << "SHAPE_FILE: UTF-8 text";
    QTest::newRow("--font without its value")
        << QStringList{"a", "b", "--font"} << 2 << "--font needs a value";
    // No file named a exists either, yet the status is 2, not 1: a bad option outranks a missing
    // shape file.
    QTest::newRow("--font naming no font")
        << QStringList{"--font", "No Such Face 7", "a", "b"} << 2
        << "--font No Such Face 7: no such font file or installed family";
    // sheet.png is the value of --preview, which leaves a and b; a preview writes no deck, so it
    // takes the shape file alone.
    QTest::newRow("--preview with a folder too")
        << QStringList{"--preview", "sheet.png", "a", "b"} << 2 << "with --preview, needs one";
    // --preview takes the argument after it as the sheet to write, so shapes.txt is an output name
    // here and a is the shape file. The ending .png is required of that output name.
    QTest::newRow("--preview not a PNG")
        << QStringList{"--preview", "shapes.txt", "a"} << 2 << "give a name ending in .png";
    QTest::newRow("nothing") << QStringList{} << 2 << "needs two arguments";
    QTest::newRow("one") << QStringList{"shapes.txt"} << 2 << "needs two arguments";
    QTest::newRow("three") << QStringList{"a", "b", "c"} << 2 << "needs two arguments";
    QTest::newRow("unknown option")
        << QStringList{"--colour", "a", "b"} << 2 << "unknown option --colour";
    // After -- the leading dash no longer marks an option, so the name is accepted and the only
    // trouble left is that no such file exists: status 1, not 2.
    QTest::newRow("file named like an option, after --")
        << QStringList{"--", "-shapes.txt", "pic"} << 1 << "-shapes.txt: no such file";
}

void TestDeckCommand::commandUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    const CommandResult result = runCommand(arguments);
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    const QString shown = status == 0 ? result.out : result.err;
    QVERIFY2(shown.contains(message), qPrintable(shown));
    if (status == 0) {
        // A few lines: the options, the file, the sample file.
        QVERIFY(shown.count(QLatin1Char('\n')) <= 16);
        for (const char *word : {"SHAPE_FILE", "correct.bmp", "# ", "x", "--force", "--font",
                                 "--preview", "share/doc/wq-drill/examples/shapes-example.txt"})
            QVERIFY2(shown.contains(QString::fromUtf8(word)), word);
    } else {
        // Hidden entries count too, so a temporary file left behind would also fail the test.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

void TestDeckCommand::manyProblemsAreCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shapes.txt"));
    // The bad lines are 25 to 124, each an unknown key and so a problem of its own: 100 in all.
    writeFile(path, shapeFile({}, QByteArray("? 春\n").repeated(100)));
    const CommandResult result = runCommand({path, dir.filePath(QStringLiteral("pic"))});
    QCOMPARE(result.status, 1);
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The messages shown, one line counting the rest, and the closing line. With 70 of the 100
    // problems left out, 30 are shown, and index kMaxMessages is the line that counts the rest.
    QCOMPARE(lines.size(), kMaxMessages + 2);
    QVERIFY(lines[kMaxMessages].endsWith(QLatin1String("70 more problems not shown")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic"))));
}

// Where a deck may go, as a learner names it: a program folder `prog` with its installed deck in
// prog/pic, and folders beside it.
void TestDeckCommand::folders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a part of standard error, or of standard output

    // PROG and COPY in the messages are placeholders: folders() puts in the full paths of this
    // run, which no row can know. The lower-case prog and copy are the relative names given to the
    // command and stay as they are.
    if (kOnWindows) {
        QTest::newRow("a new folder")
            << "new" << false << 0
            << "to play it: make the deck in PROG\\pic, the pic folder beside wq-drill.exe";
    } else {
        QTest::newRow("a new folder") << "new" << false << 0
                                      << "to play it: cp -r PROG ~/wq-drill; make the deck in "
                                         "~/wq-drill/pic; run ~/wq-drill/wq-drill";
    }
    QTest::newRow("an empty folder") << "empty" << false << 0 << "wrote 24 letter pictures";
    // The pictures in previous hold only the text "old", so a deck is recognised by its file names
    // and not by what the files contain.
    QTest::newRow("a previous deck: how many replaced")
        << "previous" << false << 0
        << "previous: replaced 24 letter picture(s) of the deck that was there";
    // The folder also holds a.bmp, but the message names only notes.txt: a file named like a
    // letter picture does not count as foreign.
    QTest::newRow("a folder with other files")
        << "mine" << false << 1
        << "mine: the folder holds other files (「notes.txt」): name a new or empty folder, or "
           "add --force to write among them";
    QTest::newRow("a folder with other files, --force") << "mine" << true << 0 << "wrote 24";
    // QFile::link makes a shortcut file on Windows, not a symbolic link, so these two rows run
    // only where a link really is one.
    if (wq::test::linksAreSymbolic()) {
        // The name a.bmp would pass as a letter picture, but a link counts as a foreign file,
        // since it may lead to a picture kept elsewhere.
        QTest::newRow("a link among a deck's pictures")
            << "linked" << false << 1 << "the folder holds other files (「a.bmp」)";
        // --force replaces the link itself. The checks in folders() require that a.bmp is no
        // longer a link and that the picture it pointed to is unchanged.
        QTest::newRow("a link among a deck's pictures, --force")
            << "linked" << true << 0 << "wrote 24";
    }
    QTest::newRow("the program's folder")
        << "prog" << false << 1 << "prog: this is the program's folder, not its picture folder";
    QTest::newRow("the program's folder, --force") << "prog" << true << 0 << "wrote 24";
    if (kOnWindows) {
        // The installer keeps pic\ on an update: the installed deck is the learner's to replace.
        QTest::newRow("the installed deck: replaced")
            << "prog/pic" << false << 0
            << "prog/pic: replaced 24 letter picture(s) of the deck that was there";
        // Same run as the row before; each row looks for one piece of text, so a second message of
        // that run needs its own row.
        QTest::newRow("the installed deck: the command to start")
            << "prog/pic" << false << 0 << "to drill with this deck, start: PROG\\wq-drill.exe";
        QTest::newRow("a copy of the program folder: the command to start")
            << "copy/pic" << false << 0 << "to drill with this deck, start: COPY\\wq-drill.exe";
    } else {
        // Outside Windows a package upgrade would put the sample deck back over the learner's, so
        // the installed folder is refused unless --force is given; with it, the same warning comes
        // as a note.
        QTest::newRow("the installed deck")
            << "prog/pic" << false << 1
            << "prog/pic: an upgrade puts the installed deck back: copy the program (cp -r PROG "
               "~/wq-drill) and use ~/wq-drill/pic";
        QTest::newRow("the installed deck, --force")
            << "prog/pic" << true << 0
            << "prog/pic: this is the installed deck: the next package upgrade puts the sample "
               "deck back";
        QTest::newRow("a copy of the program folder: the command to start")
            << "copy/pic" << false << 0 << "to drill with this deck, start: COPY/wq-drill";
    }
    // --force allows writing among other files, but it cannot turn a file into a folder, so the
    // refusal stands.
    QTest::newRow("a file, not a folder") << "notes.txt" << true << 1 << "not a folder";
}

void TestDeckCommand::folders()
{
    QFETCH(QString, folder);
    QFETCH(bool, force);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), shapeFile());
    writeFile(QStringLiteral("notes.txt"), "the learner's");
    writeFile(QStringLiteral("outside.bmp"), "the learner's picture");
    // The program with its installed deck, and a copy of it.
    for (const QString &program : {QStringLiteral("prog"), QStringLiteral("copy")}) {
        QVERIFY(QDir().mkpath(program + QLatin1String("/pic")));
        writeFile(program + QLatin1Char('/') + kDrillFile, "the drill");
        QFile::setPermissions(program + QLatin1Char('/') + kDrillFile,
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (const QString &name : QDir(kSampleFolder).entryList({"*.bmp"}, QDir::Files))
            QVERIFY(QFile::copy(kSampleFolder + QLatin1Char('/') + name,
                                program + QLatin1String("/pic/") + name));
    }
    QVERIFY(QDir().mkdir(QStringLiteral("empty")));
    QVERIFY(QDir().mkdir(QStringLiteral("previous")));
    for (const char *letter = kDeckLetters; *letter; ++letter)
        writeFile(QStringLiteral("previous/%1.bmp").arg(QLatin1Char(*letter)), "old");
    writeFile(QStringLiteral("previous/correct.bmp"), "my own correct");
    QVERIFY(QDir().mkdir(QStringLiteral("mine")));
    writeFile(QStringLiteral("mine/a.bmp"), "mine");
    writeFile(QStringLiteral("mine/notes.txt"), "mine");
    QVERIFY(QDir().mkdir(QStringLiteral("linked")));
    if (wq::test::linksAreSymbolic()) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.bmp")),
                            QStringLiteral("linked/a.bmp")));
    }
    // This tells the command which deck is the installed one. It points into prog, so prog/pic
    // counts as installed, while copy/pic, with the same files, is an ordinary deck.
    const SamplePictures installed{dir.filePath(QStringLiteral("prog/pic/correct.bmp")),
                                   dir.filePath(QStringLiteral("prog/pic/incorrect.bmp"))};
    const auto before = snapshot(dir.path());

    QStringList arguments{QStringLiteral("shapes.txt"), folder};
    if (force)
        arguments.prepend(QStringLiteral("--force"));
    const CommandResult result = runCommand(arguments, installed);
    QDir::setCurrent(QDir::tempPath());
    // The paths as the learner's system writes them.
    message.replace(QLatin1String("PROG"), QDir::toNativeSeparators(dir.filePath("prog")))
        .replace(QLatin1String("COPY"), QDir::toNativeSeparators(dir.filePath("copy")));
    QCOMPARE(result.status, status);
    // Notes and refusals go to standard error and the report of what was written to standard
    // output; a row may look for either, so the two are searched together.
    QVERIFY2((result.err + result.out).contains(message), qPrintable(result.err + result.out));
    // Nothing outside the folder is ever written, a link's target least of all.
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("outside.bmp"))),
             QByteArray("the learner's picture"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("the learner's"));
    auto after = snapshot(dir.path());
    if (status != 0) {
        QCOMPARE(after, before);
        return;
    }
    const QString written = dir.filePath(folder);
    QCOMPARE(QImage(written + QLatin1String("/y.bmp")), drawLetterPicture({madeUpShape('y')}));
    QVERIFY(!QFileInfo(written + QLatin1String("/a.bmp")).isSymLink());
    // Walks the files that were there before the run, so the pictures the command adds are not
    // judged here. Only letter pictures inside the named folder may change.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // The slash after the name keeps a folder from matching another whose name merely starts
        // the same way.
        const bool inFolder = folder == QLatin1String(".") ||
                              it.key().startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
        // A letter picture has a name of five characters, one letter and ".bmp". correct.bmp has
        // eleven, so a feedback picture already in the folder must keep its contents.
        const bool aPicture =
            it.key().endsWith(QLatin1String(".bmp")) && QFileInfo(it.key()).fileName().size() == 5;
        if (!inFolder || !aPicture)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // A deck's own feedback picture stays.
    if (folder == QLatin1String("previous"))
        QCOMPARE(fileBytes(written + QLatin1String("/correct.bmp")), QByteArray("my own correct"));
}

void TestDeckCommand::privateUse_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("without --font") << QStringList{} << 1
                                    << "shapes.txt:1: U+E000 is a Private Use character: name its "
                                       "font with --font FAMILY-OR-FILE, or give a picture";
    QTest::newRow("--font naming a family that has it")
        << QStringList{"--font", "AR PL UKai HK"} << 0 << QString();
    // The file is a collection of several faces. The test expects the same drawing as for the
    // family AR PL UKai HK, so the command must find the face in it that has the character.
    QTest::newRow("--font naming a font file that has it")
        << QStringList{"--font", WQ_TEST_DRIVE "/usr/share/fonts/truetype/arphic/ukai.ttc"} << 0
        << QString();
    // The named font exists, so the command line is sound and the status is 1: the shape file asks
    // for a character that this font lacks, and no other font is tried.
    QTest::newRow("--font naming a family that lacks it")
        << QStringList{"--font", "Noto Serif CJK TC"} << 1
        << "shapes.txt:1: the font Noto Serif CJK TC has no 「\uE000」 (U+E000)";
}

// A Private Use character is drawn from the face the learner names, and from no other.
void TestDeckCommand::privateUse()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), shapeFile({{'a', "a \uE000"}}));
    const CommandResult result =
        runCommand(options + QStringList{QStringLiteral("shapes.txt"), QStringLiteral("pic")});
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(result.status, status);
    if (status != 0) {
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
        // The folder did not exist before, and a refused file must not even create it.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic"))));
        return;
    }
    const QImage drawn(dir.filePath(QStringLiteral("pic/a.bmp")));
    QCOMPARE(drawn, drawLetterPicture({QStringLiteral("\uE000")}, QStringLiteral("AR PL UKai HK")));
    // The comparison above would also hold if both pictures were blank; this makes sure that the
    // character left some ink.
    QVERIFY(!inkBox(drawn).isEmpty());
    // The other letters are drawn as ever, in the Kai face.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("pic/b.bmp"))),
             drawLetterPicture({madeUpShape('b')}));
}

// A root with no character, given as a picture file beside the shape file: scaled into the letter
// picture like a shape, beside the characters of its line.
void TestDeckCommand::pictureFileForAShape()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("roots")));
    // The bar covers columns 20 to 39 of 60, the middle third, and the full height. The
    // measurements further down depend on these proportions.
    QImage root(60, 120, QImage::Format_RGB32); // a tall black bar on white
    root.fill(Qt::white);
    QPainter(&root).fillRect(20, 0, 20, 120, Qt::black);
    QVERIFY(root.save(dir.filePath(QStringLiteral("roots/g root.png"))));
    QVERIFY(root.save(dir.filePath(QStringLiteral("roots/g.png"))));
    // This test never changes the current folder, so roots/g.png can be found only if the command
    // looks it up from the folder of the shape file.
    writeFile(dir.filePath(QStringLiteral("shapes.txt")), shapeFile({{'g', "g 西 roots/g.png"}}));
    const QString folder = dir.filePath(QStringLiteral("pic"));
    const CommandResult result = runCommand({dir.filePath(QStringLiteral("shapes.txt")), folder});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QImage drawn(folder + QLatin1String("/g.bmp"));
    QCOMPARE(drawn,
             drawLetterPicture({QStringLiteral("西"), dir.filePath(QStringLiteral("roots/g.png"))},
                               QStringLiteral("AR PL UKai TW")));
    // Rules out that the picture file was silently left out and 西 drawn alone.
    QVERIFY(drawn != drawLetterPicture({QStringLiteral("西")}));
    // The bar stands where the second shape goes, as tall as a line of the characters' text: ink
    // at its middle, above and below; paper beside it.
    const QStringList shapes{QStringLiteral("西"), dir.filePath(QStringLiteral("roots/g.png"))};
    // The layout gives the character size and the centre of each shape in the order of the line,
    // so index 1 below is the picture file.
    const ShapeLayout layout = layOutShapes(shapes, QStringLiteral("AR PL UKai TW"));
    const double height =
        QFontMetricsF(pictureFont(QStringLiteral("AR PL UKai TW"), layout.pixelSize)).height();
    QVERIFY(height > 120); // scaled up from the file's 120 pixels
    const QPointF middle = layout.centres[1];
    // Scaled to a line height of, say, 150, the file is 75 wide and its bar 25 wide, reaching 75
    // up and down from the centre and 12.5 to each side. Points 60 above and below are still ink.
    // The limit of 60 for grey leaves room for softened edges.
    for (const QPointF &offset :
         {QPointF(0, 0), QPointF(0, 0.4 * height), QPointF(0, -0.4 * height)})
        QVERIFY(qGray(drawn.pixel((middle + offset).toPoint())) < 60);
    // With the same height of 150, these points are 30 to each side: past the bar, which ends at
    // 12.5, but within the white of the file, which ends at 37.5. A bar stretched too wide would
    // fail here.
    for (const QPointF &offset : {QPointF(0.2 * height, 0), QPointF(-0.2 * height, 0)})
        QVERIFY(qGray(drawn.pixel((middle + offset).toPoint())) > 200);
    // A picture that cannot be read refuses the file, naming it.
    writeFile(dir.filePath(QStringLiteral("roots/bad.png")), "not a picture");
    writeFile(dir.filePath(QStringLiteral("shapes.txt")), shapeFile({{'g', "g roots/bad.png"}}));
    // A new folder name, because pic is there from the first run and could not show that the
    // refused run created nothing.
    const CommandResult bad = runCommand(
        {dir.filePath(QStringLiteral("shapes.txt")), dir.filePath(QStringLiteral("pic2"))});
    QCOMPARE(bad.status, 1);
    QVERIFY2(bad.err.contains(QLatin1String("shapes.txt:7: cannot read the picture ")),
             qPrintable(bad.err));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pic2"))));
}

// Every line the command says fits 100 columns, in either language, apart from the file name and
// a quoted shape.
void TestDeckCommand::linesFitTheTerminal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");
    // Options are left out in most rows; the test then adds the usual shape file and folder
    // itself.
    const auto row = [](const char *name, const QByteArray &text, const QStringList &options = {}) {
        QTest::newRow(name) << text << options;
    };
    row("a good file", shapeFile());
    row("the help", shapeFile(), {"--help"});
    row("every letter missing", "# nothing yet\n");
    row("an empty file", QByteArray());
    row("a column header", "key shapes\n" + shapeFile());
    row("numbered lines", "1. a 春\n2. b 夏\n");
    row("invisible ends and quotes", shapeFile({{'a', "a \"春\"\u200B"}}));
    row("one line per shape", shapeFile({{'a', "a 春\na 冰"}, {'b', "b 夏\nb 火"}}));
    row("a description sequence", shapeFile({{'d', "d ⿰木木"}}));
    row("a private-use character", shapeFile({{'a', "a \uE000"}}));
    row("punctuation", shapeFile({{'a', "a 春 - 冰"}, {'b', "b 、"}, {'c', "c:"}}));
    row("shapes on two keys", shapeFile({{'b', "b 春"}}));
    row("look-alikes", shapeFile({{'c', "c \u31D0"}, {'m', "m \u4E00"}, {'n', "n \u2F00"}}));
    row("too many shapes", shapeFile({{'w', "w" + QByteArray(" 松").repeated(200)}}));
    row("not UTF-8", shapeFile({{'w', "w \xB5"}}));
    // The byte 0xAE cannot begin a UTF-8 character, so the line is refused as text in some other
    // encoding, as a file saved in Big5 would be.
    row("Big5", QByteArray("a \xAE\xFC\xAE\xFC\xAE\xFC\xAE\xFC\xA4\x40\xA4\x40\xA4\x40\xA4\x40\n"));
    row("control and format characters", shapeFile({{'w', "w \x1B松"}, {'v', "v 雪\u200F雪"}}));
    row("strokes in another face", shapeFile({{'f', "f ㇏ ㇐ ㇑"}, {'g', "g 㐂"}}));
    // The folder is the current one, which holds shapes.txt itself, so the command finds a foreign
    // file in it. The row gives its own file and folder, and the test adds none.
    row("other files in the folder", shapeFile(), {"--", "shapes.txt", "."});
    row("unknown option", shapeFile(), {"--colour"});
    row("unknown font", shapeFile(), {"--font", "No Such Face"});
}

void TestDeckCommand::linesFitTheTerminal()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("shapes.txt"), text);
    // Added at the end, after options and their values. In the row with --font and its value, the
    // two names are then still the shape file and the folder.
    if (!options.contains(QLatin1String("shapes.txt")))
        options << QStringLiteral("shapes.txt") << QStringLiteral("pic");
    // Quoted shapes come from the learner's file and can be of any length, so they are taken out
    // before a line is measured.
    static const QRegularExpression quotedShape(QStringLiteral("「[^」]*」"));
    // Linux paths, and Windows ones with their drive and backslashes.
    static const QRegularExpression path(QStringLiteral("[~/.\\w:\\\\-]*[/\\\\][~/.\\w:\\\\-]*"));
    for (const QLocale &locale :
         {QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::English)}) {
        DeckText::useLanguageOf(locale);
        // The second language runs in the same folder, so for a good file it finds the deck
        // written by the first and must also fit the note about replaced pictures.
        const CommandResult result = runCommand(options);
        // With no output the loop below would have nothing to measure and the row would pass
        // without testing anything.
        QVERIFY(!(result.out + result.err).isEmpty());
        for (QString line :
             (result.out + result.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Keeps the line as printed for the failure message, since the next step cuts pieces
            // out of it.
            const QString whole = line;
            // The file names: the shape file, the folder, and paths.
            line.remove(QStringLiteral("shapes.txt")).remove(path).remove(quotedShape);
            // A line of Chinese reaches the limit at 50 characters, as each takes two columns.
            QVERIFY2(columns(line) <= 100,
                     qPrintable(QStringLiteral("%1 columns: %2").arg(columns(line)).arg(whole)));
        }
    }
    // The language outlives this function, and the other tests compare English messages, so
    // English is set again before leaving.
    DeckText::useLanguageOf(QLocale(QLocale::English));
    QDir::setCurrent(QDir::tempPath());
}

// Drawing text and measuring fonts need a GUI application object, which QTEST_MAIN creates when
// the test is built with Qt GUI.
QTEST_MAIN(TestDeckCommand)
#include "tst_deck_command.moc"
