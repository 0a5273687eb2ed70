#ifndef REPORTPRINTER_H
#define REPORTPRINTER_H

#include <QString>
#include <QVariantMap>
#include <functional>

class QPrinter;
class QTextDocument;

// Fills the print template with a project record and prints it.
class ReportPrinter
{
public:
    // Runs the print dialog; false for an empty record (no dialog), a cancelled dialog or a
    // print stopped in its progress dialog.
    static bool print(const QVariantMap &data);
    // Told how far the print is, in percent, as it goes; false stops it.
    using Progress = std::function<bool(int percent)>;

    // Prints the filled template on a printer that is already set up, paginated as the
    // framework's document printing does it; false when stopped or the printer failed.
    static bool printRecord(const QVariantMap &data, QPrinter *printer,
                            const Progress &progress = Progress());
    // A document laid out once for the printer's page and drawn page by page, with the page
    // numbers; progress goes from 60 to 100.
    static bool printDocument(QTextDocument *document, QPrinter *printer,
                              const Progress &progress = Progress());

    // The template with every "{$key}" of the record filled and the block between
    // "{repeatBegin1}" and "{repeatEnd1}" written once per element of "spec". Values are
    // HTML-escaped and filled once: text that a value brings in is never searched again. Line
    // breaks become "<br/>" in row values and blanks in top-level ones; empty when the result
    // would not fit in a string.
    static QString fillTemplate(const QString &path, const QVariantMap &record);

    static QString printTemplatePath();

    // The page as print gives it, written straight into a PDF file; false when it could not be.
    static bool writePdf(const QVariantMap &data, const QString &fileName);
    // The file name a quote is saved under: the project's title and number, without the
    // characters a file name may not hold.
    static QString pdfFileName(const QVariantMap &data);
};

#endif
