// Writes the user guide PDF from its HTML source; pictures are found beside the source.
//   kalvor_guide <source.html> <output.pdf>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

// Returns 2 for a wrong number of arguments, 1 when the source can't be opened or no output
// results, and 0 otherwise.
int main(int argc, char **argv)
{
    // Qt's fonts and text layout need the application object, so it is created before the
    // document.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kalvor_guide <source.html> <output.pdf>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    // Relative picture names are resolved against this URL, so the path is made absolute and
    // doesn't depend on the working directory.
    document.setMetaInformation(
        QTextDocument::DocumentUrl,
        QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()).toString());
    document.setHtml(QString::fromUtf8(in.readAll()));

    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("Kalvor — руководство пользователя"));
    writer.setCreator(QStringLiteral("Kalvor"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter));
    document.print(&writer);
    // print() returns nothing, so a missing or empty output file is what signals failure.
    return QFileInfo(output).size() > 0 ? 0 : 1;
}
