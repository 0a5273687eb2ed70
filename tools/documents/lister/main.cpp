// Names the documents that the generator writes, read from the catalogue by the generator's own
// reader: the build runs it when it is configured, so that it knows them before they exist.
#include "catalogue.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: kalvor_document_lister <js folder>\n";
        return 2;
    }
    Catalogue catalogue;
    if (!catalogue.load(args.at(1))) {
        err << catalogue.errorString() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const QString &path : catalogue.documentPaths())
        out << path << "\n";
    return 0;
}
