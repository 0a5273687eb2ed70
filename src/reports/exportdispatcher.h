#ifndef EXPORTDISPATCHER_H
#define EXPORTDISPATCHER_H

#include <QVariantMap>

// Turns a project record into an office document and opens it.
class ExportDispatcher
{
public:
    static void officeExport(int type, const QVariantMap &data);
};

#endif
