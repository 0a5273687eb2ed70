#ifndef FLATODFREADER_H
#define FLATODFREADER_H

#include <QString>

class QDomDocument;
class QFile;

// Reads a flat-ODF template source as the office programs see it.
class FlatOdfReader
{
public:
    // A blank between two spans is text too; the default reader drops such nodes. Names stay
    // qualified as written ("text:p").
    static bool read(QFile *file, QDomDocument *dom, QString *error);
};

#endif
