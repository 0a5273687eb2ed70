// Writes the documents that lie beside the program, from the program's own catalogue:
// samples/<sample>.png and passports/<sample>.pdf for every type, drawings/<model>.pdf.
#include "catalogue.h"
#include "datasheetwriter.h"
#include "drawingwriter.h"
#include "radiatorpainter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

namespace {

// QSaveFile writes to a temporary file and replaces path only on commit(). The && chain stops at
// the first failure, so if opening or encoding fails, an existing picture stays as it was.
bool writePicture(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // A build step has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable must be set before it.
    // Fonts and painting in turn need the application object.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.addOption({"scripts", "Folder of the script modules (common.js).", "folder"});
    parser.addOption({"output", "The program's folder.", "folder"});
    parser.addOption({"font", "A font file to use.", "file"});
    parser.addOption(
        {"list", "File that lists, when everything is done, what was written.", "file"});
    // An unknown option ends the program here. Missing required ones are caught below with exit
    // code 2, while failures of the work itself return 1.
    parser.process(app);
    if (!parser.isSet("scripts") || !parser.isSet("output")) {
        err << "usage: kalvor_documents --scripts <js folder> --output <program folder>\n";
        return 2;
    }
    // The option may be repeated. Fonts are registered before anything is drawn, and a negative id
    // means that the file could not be loaded.
    for (const QString &font : parser.values("font")) {
        if (QFontDatabase::addApplicationFont(font) < 0) {
            err << "cannot load the font " << font << "\n";
            return 1;
        }
    }

    // The writers keep a reference to this object, so it must outlive them.
    Catalogue catalogue;
    if (!catalogue.load(parser.value("scripts"))) {
        err << catalogue.errorString() << "\n";
        return 1;
    }

    const QDir out(parser.value("output"));
    for (const char *folder : {"samples", "passports", "drawings"}) {
        // mkpath() also creates missing parents and succeeds for a folder that exists, so the
        // program can be run again on the same output.
        if (!out.mkpath(folder)) {
            err << "cannot create " << out.filePath(folder) << "\n";
            return 1;
        }
    }

    // Holds paths relative to the output folder; out.filePath() turns each into the real target. A
    // model with two types adds 2 × 2 + 1 = 5 entries.
    QStringList written;
    for (const RadiatorModel &model : catalogue.models()) {
        for (const RadiatorType &type : model.types) {
            written << Catalogue::picturePath(type);
            const QString picture = out.filePath(written.last());
            if (!writePicture(RadiatorPainter(model, type).picture(QSize(600, 600)), picture)) {
                err << "cannot write " << picture << "\n";
                return 1;
            }
            written << Catalogue::datasheetPath(type);
            const QString sheet = out.filePath(written.last());
            DatasheetWriter datasheet(catalogue, model, type);
            if (!datasheet.write(sheet)) {
                err << "cannot write " << sheet << "\n";
                return 1;
            }
        }
        written << Catalogue::drawingPath(model);
        const QString drawing = out.filePath(written.last());
        DrawingWriter writer(catalogue, model);
        if (!writer.write(drawing)) {
            err << "cannot write " << drawing << "\n";
            return 1;
        }
    }

    // Sorted and one a line, so that the build can compare it with the names it expects.
    if (parser.isSet("list")) {
        // Types that share a sample name the same files, so repeats are dropped. Every failure
        // above returns first, so a list is only written after a complete run.
        written.removeDuplicates();
        written.sort();
        QSaveFile list(parser.value("list"));
        if (!list.open(QIODevice::WriteOnly) ||
            list.write((written.join('\n') + '\n').toUtf8()) < 0 || !list.commit()) {
            err << "cannot write " << parser.value("list") << "\n";
            return 1;
        }
    }
    return 0;
}
