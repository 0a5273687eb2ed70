#ifndef WORDSERVER_H
#define WORDSERVER_H

#include "documentdata.h"
#include "officeserver.h"

#include <functional>

// A text-processing program in memory, registered as "Word.Application" while it lives. It
// keeps the opened documents, the one selection and the find settings after the filler has
// released its automation objects. Opening a file that exists loads the flat ODF source set
// with setSource().
class WordServer : public OfficeServer
{
    Q_OBJECT
public:
    using Prepare = std::function<void(DocumentData &)>;

    explicit WordServer(QObject *parent = nullptr);

    void setSource(const QString &fodtPath, Prepare prepare = nullptr);

    QVector<DocumentData> documents;
    DocumentData::Span selection;
    QString findText;
    bool findForward = true;
    bool matchCase = false;
    QStringList searches;  // every text Execute() looked for, in order
    QString failSearchFor; // the next search for this text raises an error

    DocumentData *active() { return documents.isEmpty() ? nullptr : &documents.last(); }

private:
    bool load(const QString &source, QString *error) override;

    Prepare m_prepare;
};

#endif
