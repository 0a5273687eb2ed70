/*
 * Picks the filler for the export type and gives automation fillers their common start: program,
 * collection, opened document. openTemplate stops at the first step that yields null and leaves
 * the reason in m_errorText for the caller of runExport. Errors signalled by the connected objects
 * go to a message box instead and do not change the result.
 */
#include "officeexport.h"

#include "exportpayload.h"
#include "platform/automationfactory.h"
#include "platform/automationobject.h"

#include <QDir>
#include <QMessageBox>

OfficeExport::OfficeExport(int type, const QString &fileName, QObject *parent)
    : QObject(parent), m_type(type), m_fileName(fileName)
{
}

bool OfficeExport::runExport(const ExportPayload &payload)
{
    switch (m_type) {
    case 0:
        return exportExcel(payload);
    case 1:
        return exportWord(payload);
    case 2:
        return exportCalc(payload);
    default:
        return false;
    }
}

AutomationObject *OfficeExport::openTemplate(const QString &program, const QString &collection,
                                             const QString &document,
                                             std::unique_ptr<AutomationObject> *application)
{
    // The caller's pointer owns the program from here on, so it is released even when a later step
    // fails.
    application->reset(AutomationFactory::create(program + QStringLiteral(".Application")));
    if (!*application) {
        m_errorText = QStringLiteral("Microsoft %1 not found").arg(program);
        return nullptr;
    }
    connect(application->get(), &AutomationObject::exception, this, &OfficeExport::exception);

    AutomationObject *documents = (*application)->subObject(collection);
    if (!documents) {
        m_errorText = QStringLiteral("%1 not found").arg(collection);
        return nullptr;
    }
    connect(documents, &AutomationObject::exception, this, &OfficeExport::exception);

    // On Windows this turns the forward slashes of Qt paths into backslashes for the office
    // program.
    AutomationObject *opened = documents->subObject(QStringLiteral("Open(const QString&)"),
                                                    {QDir::toNativeSeparators(m_fileName)});
    if (!opened)
        m_errorText = QStringLiteral("Error opening %1").arg(document);
    return opened;
}

void OfficeExport::exception(int code, QString source, QString desc, QString)
{
    // One arg call fills all three places, so a "%2" inside the source or description stays as
    // text.
    QMessageBox::critical(nullptr, tr("Ошибка выгрузки отчета"),
                          QStringLiteral("%1 [%2]\n%3").arg(source, QString::number(code), desc),
                          QMessageBox::Ok);
}
