#include "DeckCommand.h"

#include "LookAlike.h"
#include "ShapeFile.h"
#include "ShapePicture.h"
#include "fonts/FontFamilies.h"
#include "pictures/Deck.h"

#include <QMap>

namespace wq::deckmaker {

namespace {

const QString kProgram = QStringLiteral("wq-drill-deck");

void sayProblems(const QString &fileName, const QList<DeckProblem> &problems, QTextStream &err)
{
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

// Which letters were drawn in a face other than the Kai face, one line for each face; and, when no
// Kai face is installed at all, that it is not.
QStringList faceNotes(const QList<LetterShapes> &letters, const QList<QString> &faces)
{
    const QString kai = installedKaiFace();
    QList<QString> used; // in the order first used
    QMap<QString, QStringList> lettersOf;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        if (!kai.isEmpty() && faces[i] == kai)
            continue;
        if (!used.contains(faces[i]))
            used << faces[i];
        lettersOf[faces[i]] << QString(QLatin1Char(letters[i].letter));
    }
    QStringList notes;
    if (kai.isEmpty()) {
        const QString kaiFaces =
            (QStringList{fonts::kKaiFamily} + fonts::fullFaces(fonts::kKaiFamily))
                .join(QLatin1String(", "));
        notes << bilingual(QStringLiteral("沒有安裝楷書字型（%1）").arg(kaiFaces),
                           QStringLiteral("no Kai face is installed (%1)").arg(kaiFaces));
    }
    for (const QString &face : std::as_const(used)) {
        const QStringList &drawnIn = lettersOf[face];
        const QString list = drawnIn.join(QLatin1String(", "));
        const QString plural = drawnIn.size() > 1 ? QStringLiteral("s") : QString();
        if (face.isEmpty()) {
            notes << bilingual(
                QStringLiteral(
                    "沒有一個已安裝的字型能畫出字母 %1 的全部字形：每個字以能畫它的字型畫出")
                    .arg(list),
                QStringLiteral("no one installed face has every character of letter%1 %2: each "
                               "character is drawn in a face that has it")
                    .arg(plural, list));
        } else if (kai.isEmpty()) {
            notes << bilingual(QStringLiteral("字母 %1 以 %2 畫出").arg(list, face),
                               QStringLiteral("letter%1 %2 drawn in %3").arg(plural, list, face));
        } else {
            notes << bilingual(
                QStringLiteral("字母 %1 以 %2 畫出：楷書字型 %3 缺少其中的字").arg(list, face, kai),
                QStringLiteral("letter%1 %2 drawn in %3: the Kai face %4 lacks some of %5 "
                               "characters")
                    .arg(plural, list, face, kai,
                         drawnIn.size() > 1 ? QStringLiteral("their") : QStringLiteral("its")));
        }
    }
    return notes;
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
        "字形檔：UTF-8 或有 BOM 的 UTF-16 文字，每個字母鍵一行：字母、空白、"
        "一個或多個字形（以空白或逗號 , ， 、 分開）。空行和 # 開頭的行略過，"
        "空白後的 # 起到行尾是註解。a–w 和 y 各出現一次，不分大小寫或全形半形；"
        "x、z 的行略過。\n"
        "SHAPE_FILE: UTF-8 text (or UTF-16 with a byte order mark), one line per letter key: the "
        "letter, blanks, one or more shapes separated by blanks or commas (, ， 、). Blank lines "
        "and lines starting with # are ignored; a # after a blank starts a note. a-w and y once "
        "each, in either case, full-width or not; lines for x and z are skipped.\n"
        "有任何問題就逐行說明、什麼都不寫，結束碼不是 0。\n"
        "On any problem it names the file and line, writes nothing and exits with a status other "
        "than 0.\n"
        "完整規則見 man wq-drill-deck。The full rules: man wq-drill-deck.\n");
}

bool asksForHelp(const QStringList &arguments)
{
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
    // One face for each picture, and what the learner should know about the faces.
    QList<QString> faces;
    QList<DeckProblem> problems;
    for (const LetterShapes &letter : parsed.letters) {
        faces << pictureFace(letter.shapes);
        problems << checkShapes(letter, faces.back());
    }
    if (!problems.isEmpty()) {
        sayProblems(shapeFile, problems, err);
        return kExitRefused;
    }

    QList<LetterPicture> drawn;
    for (qsizetype i = 0; i < parsed.letters.size(); ++i) {
        const LetterShapes &letter = parsed.letters[i];
        drawn.append({letter.letter, letter.line, drawLetterPicture(letter.shapes, faces[i])});
    }
    if (const QList<DeckProblem> same = lookAlikes(drawn); !same.isEmpty()) {
        sayProblems(shapeFile, same, err);
        return kExitRefused;
    }

    QList<DeckPicture> pictures;
    for (const LetterPicture &picture : std::as_const(drawn))
        pictures.append({pictures::letterFileName(picture.letter), picture.image});
    QStringList folderNotes;
    if (const QString problem = writeDeck(folder, pictures, sample, &folderNotes);
        !problem.isEmpty()) {
        sayProblems(folder, {{0, problem}}, err);
        return kExitRefused;
    }
    for (const QString &note : faceNotes(parsed.letters, faces))
        err << kProgram << QLatin1String(": ") << note << '\n';
    for (const QString &note : std::as_const(folderNotes))
        err << formatProblem(folder, {0, note}) << '\n';
    out << QStringLiteral("%1: 已把 %2 張字母圖片寫入 %3 / wrote %2 letter pictures into %3\n")
               .arg(kProgram)
               .arg(pictures.size())
               .arg(folder);
    return kExitDone;
}

} // namespace wq::deckmaker
