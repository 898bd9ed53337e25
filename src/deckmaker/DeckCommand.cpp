/*
 * Carries out one run of the deck maker, which either fills a folder with the letter pictures or
 * writes a single preview sheet of them. readArguments() turns the arguments into a Request, and
 * runDeckCommand() then judges the folder, reads the shape file, picks a face for each letter,
 * checks and draws the shapes and compares the pictures, stopping at the first stage that finds
 * problems. Nothing is written until all of that has passed. Problems and notes go to the err
 * stream, results and help to out, and the exit code tells a usage mistake from a refusal.
 */
#include "DeckCommand.h"

#include "ContactSheet.h"
#include "DeckFolder.h"
#include "DeckText.h"
#include "FolderRules.h"
#include "LookAlike.h"
#include "ShapeFile.h"
#include "ShapePicture.h"
#include "fonts/FontFamilies.h"
#include "pictures/Deck.h"
#include "platform/system/Installation.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMap>

#include <optional>

namespace wq::deckmaker {

namespace {

const QString kProgram = QStringLiteral("wq-drill-deck");

// Prints the problems up to kMaxMessages, then how many were left out, and closes by saying that
// nothing was written, so it belongs just before a refusal.
void sayProblems(const QString &fileName, const QList<DeckProblem> &problems, QTextStream &err)
{
    const qsizetype shown = std::min<qsizetype>(problems.size(), kMaxMessages);
    for (qsizetype i = 0; i < shown; ++i)
        err << formatProblem(fileName, problems[i]) << '\n';
    if (problems.size() > shown) {
        err << fileName << QLatin1String(": ")
            << DeckText::tr("%1 more problems not shown").arg(problems.size() - shown) << '\n';
    }
    err << kProgram << QLatin1String(": ") << DeckText::tr("nothing written") << '\n';
}

// Which letters were drawn in a face other than the Kai face, one line for each face; and, when no
// Kai face is installed at all, that it is not.
QStringList faceNotes(const QList<LetterShapes> &letters, const QList<QString> &faces,
                      const QStringList &named)
{
    // Empty when no Kai face is installed. An empty entry in faces means something else, that no
    // single face has all the letter's characters, so the two are compared only when this is not
    // empty; otherwise those letters would go unmentioned.
    const QString kai = installedKaiFace();
    QList<QString> used; // in the order first used
    QMap<QString, QStringList> lettersOf;
    // letters and faces run in parallel: faces[i] is the face of letters[i]. Letters in the Kai
    // face or in one named with --font need no note.
    for (qsizetype i = 0; i < letters.size(); ++i) {
        if ((!kai.isEmpty() && faces[i] == kai) || named.contains(faces[i]))
            continue;
        if (!used.contains(faces[i]))
            used << faces[i];
        // The map sorts by face name, which is why the order of first use is kept apart in used.
        lettersOf[faces[i]] << QString(QLatin1Char(letters[i].letter));
    }
    QStringList notes;
    if (kai.isEmpty()) {
        const QString kaiFaces =
            (QStringList{fonts::kKaiFamily} + fonts::fullFaces(fonts::kKaiFamily))
                .join(QLatin1String(", "));
        notes << DeckText::tr("no Kai face is installed (%1)").arg(kaiFaces);
    }
    for (const QString &face : std::as_const(used)) {
        const QString list = letterList(lettersOf[face]);
        if (face.isEmpty()) {
            notes << DeckText::tr("no one face has every character of letter(s) %1: each is "
                                  "drawn from a face that has it")
                         .arg(list);
        } else if (kai.isEmpty()) {
            notes << DeckText::tr("letter(s) %1 drawn in %2").arg(list, face);
        } else {
            notes << DeckText::tr("letter(s) %1 drawn in %2: %3 lacks some of them")
                         .arg(list, face, kai);
        }
    }
    return notes;
}

// What readArguments() found. An empty preview means that a deck is to be written;
// runDeckCommand() chooses its path by that.
struct Request
{
    QString shapeFile;
    QString folder;  // empty for a preview
    QString preview; // the sheet's file
    QString font;    // as given
    bool force = false;
};

// The request the arguments make, or the usage problem they have.
std::optional<Request> readArguments(const QStringList &arguments, QString *problem)
{
    Request request;
    QStringList names;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Takes the argument after an option as its value and moves i on, so that the loop does
        // not read it again as a name. The value is not examined, so one starting with a dash is
        // accepted.
        const auto value = [&](const QString &option, QString *into) {
            if (i + 1 >= arguments.size()) {
                *problem = DeckText::tr("%1 needs a value (--help)").arg(option);
                return false;
            }
            *into = arguments[++i];
            return true;
        };
        // Has to be tested first: after a bare -- even --force is an ordinary name.
        if (optionsEnd) {
            names << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (argument == QLatin1String("--force")) {
            request.force = true;
        } else if (argument == QLatin1String("--font")) {
            if (!value(argument, &request.font))
                return std::nullopt;
        } else if (argument == QLatin1String("--preview")) {
            if (!value(argument, &request.preview))
                return std::nullopt;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            *problem = DeckText::tr("unknown option %1 (--help)").arg(argument);
            return std::nullopt;
        } else {
            names << argument;
        }
    }
    // A preview writes no deck, so it takes the shape file alone; otherwise a folder must follow
    // it.
    const qsizetype wanted = request.preview.isEmpty() ? 2 : 1;
    if (names.size() != wanted) {
        *problem = request.preview.isEmpty()
                       ? DeckText::tr("needs two arguments, SHAPE_FILE FOLDER (--help)")
                       : DeckText::tr("with --preview, needs one argument, SHAPE_FILE (--help)");
        return std::nullopt;
    }
    if (!request.preview.isEmpty() &&
        !request.preview.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        *problem = DeckText::tr("the preview is a PNG picture: give a name ending in .png");
        return std::nullopt;
    }
    request.shapeFile = names[0];
    // Gives an empty string when there is no second name, as in a preview.
    request.folder = names.value(1);
    return request;
}

// The families the learner named with --font: an installed family, or the families of a font
// file (a collection holds several) loaded for this run. None, with the problem set, when it is
// neither.
QStringList namedFaces(const QString &font, QString *problem)
{
    // A file is looked for first, so a file in the current folder wins over an installed family of
    // the same name.
    if (QFileInfo(font).isFile()) {
        const int id = QFontDatabase::addApplicationFont(font);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // The id is -1 when the font could not be loaded. The list is then empty as well, and the
        // caller goes by the problem text.
        if (id < 0 || families.isEmpty())
            *problem = DeckText::tr("--font %1: not a font file that can be read").arg(font);
        return families;
    }
    if (!QFontDatabase::hasFamily(font)) {
        *problem = DeckText::tr("--font %1: no such font file or installed family (see fc-list)")
                       .arg(font);
        return {};
    }
    return {font};
}

// The face a picture is drawn in: the first named face that has all its characters, else the
// first named one (for its Private Use characters), else the usual choice.
QString faceFor(const QStringList &shapes, const QStringList &named)
{
    // The order matters where a font file holds several families: the first that covers all of the
    // letter's shapes is taken.
    for (const QString &face : named) {
        if (faceHasEvery(face, shapes))
            return face;
    }
    return pictureFace(shapes, named.value(0));
}

QString writePreview(const QString &path, const QImage &sheet)
{
    // Asked beforehand so that a folder gets a plain message of its own.
    if (QFileInfo(path).isDir())
        return DeckText::tr("a folder, not a file");
    return writePicture(path, sheet, "png");
}

// The example installed with the program: found from the program's folder (lib/wq-drill) when
// the installed tree was moved, else where the build meant to install it.
QString exampleShapeFile()
{
    // The macro is a string literal, joined to the slash when compiled. cleanPath() folds any ..
    // steps, so that the help shows a tidy path.
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QLatin1String("/" WQ_EXAMPLE_FROM_PROGRAM));
    return QFileInfo::exists(beside) ? beside : QStringLiteral(WQ_EXAMPLE_SHAPE_FILE);
}

} // namespace

// The path of the example replaces %1, so the help names a file on this very machine. The line
// about the manual is a separate text, added only where there are manual pages.
QString helpText()
{
    return DeckText::
        tr("Usage: wq-drill-deck [--force] [--font FACE] SHAPE_FILE FOLDER\n"
           "       wq-drill-deck [--font FACE] --preview FILE.png SHAPE_FILE\n"
           "Draws the 24 letter pictures a.bmp ... w.bmp, y.bmp into FOLDER (a copy of the\n"
           "program folder's pic, say) and copies correct.bmp and incorrect.bmp from the\n"
           "installed deck unless FOLDER has its own.\n"
           "SHAPE_FILE: UTF-8 text (or UTF-16 with a byte order mark), one line per letter:\n"
           "the letter, a blank, its shapes separated by blanks or commas, as in: a 春 夏\n"
           "Lines starting with # are notes; x and z are skipped. A word ending in .png\n"
           "or .bmp is a picture file for a shape with no character. Example: %1\n"
           "FOLDER must be new, empty, or hold only a deck's pictures; --force writes into\n"
           "any other folder (a package's installed deck too: an upgrade puts it back).\n"
           "--font FACE: the font family or file that holds Private Use characters.\n"
           "--preview FILE.png: one sheet of the 24 pictures with their letters, nothing else.\n"
           "On any problem it names the file and line, writes nothing and exits with 1.\n")
            .arg(exampleShapeFile()) +
        // Windows has no manual pages to point to.
        (platform::hasManualPages() ? DeckText::tr("The full rules: man wq-drill-deck.\n")
                                    : QString());
}

bool asksForHelp(const QStringList &arguments)
{
    // Looks through all the arguments before any are interpreted, so help is given even when the
    // rest of the command line is wrong.
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

int runDeckCommand(const QStringList &arguments, const SamplePictures &sample, QTextStream &out,
                   QTextStream &err)
{
    if (asksForHelp(arguments)) {
        out << helpText();
        return kExitDone;
    }
    QString usage;
    const std::optional<Request> request = readArguments(arguments, &usage);
    if (!request) {
        err << kProgram << QLatin1String(": ") << usage << '\n';
        return kExitUsage;
    }
    QStringList named;
    if (!request->font.isEmpty()) {
        named = namedFaces(request->font, &usage);
        // The text is the sign of failure. It is still empty after readArguments() has succeeded,
        // so anything in it now comes from namedFaces().
        if (!usage.isEmpty()) {
            err << kProgram << QLatin1String(": ") << usage << '\n';
            return kExitUsage;
        }
    }
    const QString &shapeFile = request->shapeFile;
    const QString &folder = request->folder;
    // The folder first: a learner who gave the wrong one learns it before fixing the file.
    FolderVerdict verdict;
    // A preview has no folder to judge; its verdict stays as constructed and is not looked at
    // again.
    if (request->preview.isEmpty()) {
        verdict = judgeFolder(folder, QFileInfo(sample.correctPath).absolutePath(), request->force);
        if (!verdict.ok()) {
            sayProblems(folder, {{0, verdict.problem}}, err);
            return kExitRefused;
        }
    }

    const ShapeFile parsed = readShapeFile(shapeFile, {!named.isEmpty()});
    // Notes are shown before the result is tested, so they appear for a refused file too.
    for (const DeckProblem &note : parsed.notes)
        err << formatProblem(shapeFile, note) << '\n';
    if (!parsed.ok()) {
        sayProblems(shapeFile, parsed.problems, err);
        return kExitRefused;
    }
    // One face for each picture, and what the learner should know about the faces.
    QList<QString> faces;
    QList<DeckProblem> problems;
    // Adds one face for each letter in the same order, which the drawing loop and faceNotes() rely
    // on. The check uses the very face the picture will be drawn in, and goes through all the
    // letters before refusing.
    for (const LetterShapes &letter : parsed.letters) {
        faces << faceFor(letter.shapes, named);
        problems << checkShapes(letter, faces.back());
    }
    if (!problems.isEmpty()) {
        sayProblems(shapeFile, problems, err);
        return kExitRefused;
    }

    // Each picture keeps its letter, line and shapes beside the image, which lets lookAlikes()
    // work on the finished drawings and still report against the shape file.
    QList<LetterPicture> drawn;
    for (qsizetype i = 0; i < parsed.letters.size(); ++i) {
        const LetterShapes &letter = parsed.letters[i];
        drawn.append({letter.letter, letter.line, drawLetterPicture(letter.shapes, faces[i]),
                      letter.shapes});
    }
    if (const QList<DeckProblem> same = lookAlikes(drawn); !same.isEmpty()) {
        sayProblems(shapeFile, same, err);
        return kExitRefused;
    }

    // The preview branch always returns, so it never reaches writeDeck().
    if (!request->preview.isEmpty()) {
        if (const QString problem = writePreview(request->preview, contactSheet(drawn));
            !problem.isEmpty()) {
            sayProblems(request->preview, {{0, problem}}, err);
            return kExitRefused;
        }
        for (const QString &note : faceNotes(parsed.letters, faces, named))
            err << kProgram << QLatin1String(": ") << note << '\n';
        out << kProgram << QLatin1String(": ")
            << DeckText::tr("wrote the preview of %1 letter pictures to %2")
                   .arg(drawn.size())
                   .arg(request->preview)
            << '\n';
        return kExitDone;
    }

    QList<DeckPicture> pictures;
    // The local list has the same name as the namespace. Before :: only namespaces, types and
    // templates are looked up, so letterFileName() is still found.
    for (const LetterPicture &picture : std::as_const(drawn))
        pictures.append({pictures::letterFileName(picture.letter), picture.image});
    QStringList folderNotes;
    if (const QString problem = writeDeck(folder, pictures, sample, &folderNotes);
        !problem.isEmpty()) {
        sayProblems(folder, {{0, problem}}, err);
        return kExitRefused;
    }
    for (const QString &note : faceNotes(parsed.letters, faces, named))
        err << kProgram << QLatin1String(": ") << note << '\n';
    // Put first, so that what was said of the folder as a whole comes before the notes from
    // writing into it.
    if (!verdict.note.isEmpty())
        folderNotes.prepend(verdict.note);
    for (const QString &note : std::as_const(folderNotes))
        err << formatProblem(folder, {0, note}) << '\n';
    out << kProgram << QLatin1String(": ")
        << DeckText::tr("wrote %1 letter pictures into %2").arg(pictures.size()).arg(folder)
        << '\n';
    // Going up twice from the sample picture gives the folder that holds its deck:
    // /opt/drill/pic/correct.bmp leads to /opt/drill/pic and then to /opt/drill.
    out << kProgram << QLatin1String(": ")
        << startLine(folder, QFileInfo(QFileInfo(sample.correctPath).absolutePath()).absolutePath())
        << '\n';
    return kExitDone;
}

} // namespace wq::deckmaker
