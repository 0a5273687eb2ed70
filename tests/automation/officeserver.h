#ifndef OFFICESERVER_H
#define OFFICESERVER_H

#include "platform/automationfactory.h"

#include <QObject>
#include <QSet>
#include <QStringList>

// What the in-memory office programs share: registered under their program id while they
// live, members a test withholds, and the files the filler opens. Opening a file that exists
// loads the flat ODF source the server was given (the models do not read office binaries).
class OfficeServer : public QObject
{
    Q_OBJECT
public:
    ~OfficeServer() override;

    // Makes a member answer as absent: "Application.Workbooks", "Selection.Find", ...
    void withhold(const QString &typeDotMember);

    QStringList openedPaths;
    bool visible = false;

    bool open(const QString &path, QString *error);
    const QSet<QString> *missing() const { return &m_missing; }

protected:
    // notFound is the program's own message for a file that is not there, %1 the path.
    OfficeServer(const QString &progId, const QString &notFound,
                 AutomationFactory::Creator application, QObject *parent);

    QString m_source;

private:
    // Adds the document read from the source; false with the program's message in *error.
    virtual bool load(const QString &source, QString *error) = 0;

    QString m_progId;
    QString m_notFound;
    QSet<QString> m_missing;
};

#endif
