// OfficeExport's document filler through Word automation.

#include "officeexport.h"

#include "exportpayload.h"

// Word is reached through COM automation, which this platform does not have.
bool OfficeExport::exportWord(const ExportPayload &)
{
    m_errorText = QStringLiteral("Microsoft Word not found");
    return false;
}
