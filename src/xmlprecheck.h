#ifndef XMLPRECHECK_H
#define XMLPRECHECK_H

#include <QByteArray>
#include <QString>

// A streaming look at an XML document from outside before a DOM parser builds it. The DOM
// parser recurses once per nesting level and expands entities without bound, so a small
// document can overflow the stack or exhaust memory; the formats read here need neither.
class XmlPreCheck
{
public:
    // Far beyond any document the program reads (the rates reply is about ten kilobytes).
    static const int maxBytes = 1024 * 1024;
    // The rates document has three levels, the update manifest four.
    static const int maxDepth = 8;

    struct Failure
    {
        QString message;
        int line = 0;
        int column = 0;
    };

    // True when the document may go to the DOM parser: well-formed, at most maxBytes long, at
    // most maxDepth elements deep, and without a document type declaration (so no entity can be
    // declared). Otherwise false with what is wrong and where.
    static bool accepts(const QByteArray &bytes, Failure *failure = nullptr);
};

#endif
