#include "exportdispatcher.h"

void ExportDispatcher::officeExport(int, const QVariantMap &) {}
