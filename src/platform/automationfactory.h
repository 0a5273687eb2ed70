#ifndef AUTOMATIONFACTORY_H
#define AUTOMATIONFACTORY_H

#include <QString>
#include <functional>

class AutomationObject;
class QObject;

// Starts automation servers by their programmatic identifier ("Excel.Application"). Servers
// registered in the process come first; then the system's (COM on Windows, none elsewhere).
class AutomationFactory
{
public:
    using Creator = std::function<AutomationObject *(QObject *parent)>;

    // The server's application object, or null when no server answers to progId.
    static AutomationObject *create(const QString &progId, QObject *parent = nullptr);

    static void registerServer(const QString &progId, Creator creator);
    static void unregisterServer(const QString &progId);

private:
    static AutomationObject *createSystemObject(const QString &progId, QObject *parent);
};

#endif
