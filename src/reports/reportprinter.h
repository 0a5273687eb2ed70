#ifndef REPORTPRINTER_H
#define REPORTPRINTER_H

#include <QVariantMap>

// Fills the print template with a project record and prints it.
class ReportPrinter
{
public:
    static bool print(const QVariantMap &data);
};

#endif
