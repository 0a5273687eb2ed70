#ifndef WORDSERVER_H
#define WORDSERVER_H

#include "documentdata.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>

// A text-processing program in memory, registered as "Word.Application" while it lives. It
// keeps the opened documents, the one selection and the find settings after the filler has
// released its automation objects. Opening a file that exists loads the flat ODF source set
// with setSource() (the model does not read Word binaries).
class WordServer : public QObject
{
    Q_OBJECT
public:
    using Prepare = std::function<void(DocumentData &)>;

    explicit WordServer(QObject *parent = nullptr);
    ~WordServer() override;

    void setSource(const QString &fodtPath, Prepare prepare = nullptr);
    // Makes a member answer as absent: "Application.Documents", "Selection.Find", ...
    void withhold(const QString &typeDotMember);

    QVector<DocumentData> documents;
    QStringList openedPaths;
    bool visible = false;
    DocumentData::Span selection;
    QString findText;
    bool findForward = true;
    bool matchCase = false;
    QStringList searches;  // every text Execute() looked for, in order
    QString failSearchFor; // the next search for this text raises an error

    bool open(const QString &path, QString *error);
    DocumentData *active() { return documents.isEmpty() ? nullptr : &documents.last(); }
    const QSet<QString> *missing() const { return &m_missing; }

private:
    QString m_source;
    Prepare m_prepare;
    QSet<QString> m_missing;
};

#endif
