// OfficeExport's spreadsheet filler through Excel automation.

#include "officeexport.h"

#include "exportpayload.h"

// Excel is reached through COM automation, which this platform does not have.
bool OfficeExport::exportExcel(const ExportPayload &)
{
    m_errorText = QStringLiteral("Microsoft Excel not found");
    return false;
}
