/*
 * Walks the document once as a token stream, building no tree, and stops at the first reason to
 * refuse it.
 */
#include "xmlprecheck.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {
// Returns false in every case, so a caller can fill in the failure and leave in one statement; a
// null failure is allowed.
bool refuse(XmlPreCheck::Failure *failure, const QString &message, qint64 line, qint64 column)
{
    if (failure) {
        failure->message = message;
        failure->line = int(line);
        failure->column = int(column);
    }
    return false;
}
} // namespace

bool XmlPreCheck::accepts(const QByteArray &bytes, Failure *failure)
{
    // Checked before any parsing, so there is no position to report and both numbers are 0.
    if (bytes.size() > maxBytes)
        return refuse(failure, QCoreApplication::translate("XmlPreCheck", "document too large"), 0,
                      0);
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root element counts as level 1, so with a limit of 8 the ninth nested start tag
            // is refused.
            if (++depth > maxDepth)
                return refuse(
                    failure,
                    QCoreApplication::translate("XmlPreCheck", "elements nested too deeply"),
                    reader.lineNumber(), reader.columnNumber());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            return refuse(failure,
                          QCoreApplication::translate("XmlPreCheck",
                                                      "document type declaration not accepted"),
                          reader.lineNumber(), reader.columnNumber());
        default:
            break;
        }
    }
    // A parse error also ends the loop, so malformed or empty input shows up only here.
    if (reader.hasError())
        return refuse(failure, reader.errorString(), reader.lineNumber(), reader.columnNumber());
    return true;
}
