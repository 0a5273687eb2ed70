/*
 * Looks in a process-wide table of registered creators first and asks the platform's
 * createSystemObject() only when the identifier is not there.
 */
#include "automationfactory.h"

#include "automationobject.h"

#include <QHash>

namespace {
QHash<QString, AutomationFactory::Creator> &servers()
{
    // Built on first use, so registering works even during static initialisation.
    static QHash<QString, AutomationFactory::Creator> registered;
    return registered;
}
} // namespace

AutomationObject *AutomationFactory::create(const QString &progId, QObject *parent)
{
    const auto it = servers().constFind(progId);
    // A registered creator's answer is final, even a null one.
    if (it != servers().constEnd())
        return (*it)(parent);
    return createSystemObject(progId, parent);
}

void AutomationFactory::registerServer(const QString &progId, Creator creator)
{
    servers().insert(progId, std::move(creator));
}

void AutomationFactory::unregisterServer(const QString &progId)
{
    servers().remove(progId);
}

#ifndef Q_OS_WIN
// Only Windows has the office programs' automation servers.
AutomationObject *AutomationFactory::createSystemObject(const QString &, QObject *)
{
    return nullptr;
}
#endif
