/*
 * Keeps an in-memory office program registered from construction to destruction, and checks that a
 * requested file exists before the derived class loads the source in its place.
 */
#include "officeserver.h"

#include <QFileInfo>

OfficeServer::OfficeServer(const QString &progId, const QString &notFound,
                           AutomationFactory::Creator application, QObject *parent)
    : QObject(parent), m_progId(progId), m_notFound(notFound)
{
    AutomationFactory::registerServer(m_progId, std::move(application));
}

OfficeServer::~OfficeServer()
{
    AutomationFactory::unregisterServer(m_progId);
}

void OfficeServer::withhold(const QString &typeDotMember)
{
    m_missing.insert(typeDotMember.toLower());
}

bool OfficeServer::open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = m_notFound.arg(path);
        return false;
    }
    if (!load(m_source, error))
        return false;
    // Recorded only after loading succeeded, so failed opens leave no path.
    openedPaths << path;
    return true;
}
