#include "reportprinter.h"

bool ReportPrinter::print(const QVariantMap &)
{
    return false;
}
