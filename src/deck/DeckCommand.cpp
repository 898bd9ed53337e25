/*
 * Runs the deck maker's command line from arguments to exit code. runDeckCommand() settles help
 * and usage first, then reads the shape file, checks each letter's shapes, draws the pictures in
 * memory and only at the end hands them to writeDeck(), so a refused shape file never reaches the
 * folder. Problems go to the err stream through sayProblems() and the success line goes to out. A
 * usage mistake returns kExitUsage, a refused file or folder kExitRefused.
 */
#include "DeckCommand.h"

#include "ShapeFile.h"
#include "ShapePicture.h"

namespace wq::deck {

namespace {

const QString kProgram = QStringLiteral("wq-drill-deck");

void sayProblems(const QString &fileName, const QList<DeckProblem> &problems, QTextStream &err)
{
    // The list is cut at kMaxMessages so that a file that is wrong throughout does not flood the
    // terminal; the difference between size and shown is reported as a count below.
    const qsizetype shown = std::min<qsizetype>(problems.size(), kMaxMessages);
    for (qsizetype i = 0; i < shown; ++i)
        err << formatProblem(fileName, problems[i]) << '\n';
    if (problems.size() > shown) {
        err << QStringLiteral("%1: 另有 %2 個問題未列出 / %2 more problems not shown\n")
                   .arg(fileName)
                   .arg(problems.size() - shown);
    }
    err << QStringLiteral("%1: 沒有寫入任何圖片 / nothing written\n").arg(kProgram);
}

} // namespace

QString helpText()
{
    return QStringLiteral(
        "用法 Usage: wq-drill-deck 字形檔 資料夾 / wq-drill-deck SHAPE_FILE FOLDER\n"
        "依字形檔畫出 24 張字母圖片 a.bmp … w.bmp、y.bmp，放進資料夾（例如程式資料夾的 pic），"
        "資料夾沒有 correct.bmp、incorrect.bmp 時從範例圖片複製。\n"
        "Draws the 24 letter pictures a.bmp ... w.bmp, y.bmp into FOLDER (a program folder's "
        "pic, say), and copies correct.bmp and incorrect.bmp from the sample deck unless FOLDER "
        "has its own.\n"
        "字形檔：UTF-8 文字，每個字母鍵一行：字母、空白、一個或多個字形（以空白分開）。空行和 # "
        "開頭的行略過。a–w 和 y 各出現一次，不分大小寫；沒有 x、z。\n"
        "SHAPE_FILE: UTF-8 text, one line per letter key: the letter, blanks, one or more shapes "
        "separated by blanks. Blank lines and lines starting with # are ignored. a-w and y once "
        "each, in either case; no x or z.\n"
        "有任何問題就逐行說明、什麼都不寫，結束碼不是 0。\n"
        "On any problem it names the file and line, writes nothing and exits with a status other "
        "than 0.\n");
}

bool asksForHelp(const QStringList &arguments)
{
    // The whole list is searched, so a help word counts wherever it stands, even after a bare --
    // or beside an unknown option.
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

int runDeckCommand(const QStringList &arguments, const SamplePictures &sample, QTextStream &out,
                   QTextStream &err)
{
    if (asksForHelp(arguments)) {
        out << helpText();
        return kExitDone;
    }
    QStringList names;
    bool optionsEnd = false;
    // After a bare -- each argument is a name, which lets a file whose name starts with a dash be
    // given. A lone - is also a name, since only a longer word starting with a dash is taken for
    // an option.
    for (const QString &argument : arguments) {
        if (!optionsEnd && argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            err << QStringLiteral("%1: 不明的選項 %2 / unknown option %2 (--help)\n")
                       .arg(kProgram, argument);
            return kExitUsage;
        } else {
            names << argument;
        }
    }
    if (names.size() != 2) {
        err << QStringLiteral("%1: 需要字形檔和資料夾兩個參數 / needs two arguments, SHAPE_FILE "
                              "FOLDER (--help)\n")
                   .arg(kProgram);
        return kExitUsage;
    }
    const QString &shapeFile = names[0];
    const QString &folder = names[1];

    const ShapeFile parsed = readShapeFile(shapeFile);
    for (const DeckProblem &note : parsed.notes)
        err << formatProblem(shapeFile, note) << '\n';
    if (!parsed.ok()) {
        sayProblems(shapeFile, parsed.problems, err);
        return kExitRefused;
    }
    // Problems of all the letters are gathered before refusing, so one run shows everything there
    // is to mend.
    QList<DeckProblem> problems;
    for (const LetterShapes &letter : parsed.letters)
        problems << checkShapes(letter);
    if (!problems.isEmpty()) {
        sayProblems(shapeFile, problems, err);
        return kExitRefused;
    }

    QList<DeckPicture> pictures;
    for (const LetterShapes &letter : parsed.letters) {
        // The letter is lower case whatever the file used, so a line starting with A still gives
        // a.bmp.
        pictures.append({QString(QLatin1Char(letter.letter)) + QLatin1String(".bmp"),
                         drawLetterPicture(letter.shapes)});
    }
    if (const QString problem = writeDeck(folder, pictures, sample); !problem.isEmpty()) {
        sayProblems(folder, {{0, problem}}, err);
        return kExitRefused;
    }
    out << QStringLiteral("%1: 已把 %2 張字母圖片寫入 %3 / wrote %2 letter pictures into %3\n")
               .arg(kProgram)
               .arg(pictures.size())
               .arg(folder);
    return kExitDone;
}

} // namespace wq::deck
