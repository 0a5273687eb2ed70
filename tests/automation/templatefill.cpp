/*
 * Runs one export into a template copy and offers a check for afterwards. The exporter's result
 * and error text are passed back from run, while checkNothingLeftBehind reads counts that
 * ModelObject keeps across all its instances.
 */
#include "templatefill.h"

#include "modelobject.h"
#include "reports/exportpayload.h"
#include "reports/officeexport.h"

#include <QFileInfo>
#include <QtTest>

TemplateFill::TemplateFill(int kind, const QString &templateName, const QString &sourceName)
    : m_kind(kind), m_template(templateName), m_source(sourceName)
{
}

bool TemplateFill::run(const ExportPayload &payload, QString *errorText, const QString &fileName)
{
    const QString path = fileName.isNull() ? m_env.tempPath() + "/05_03_2026_kalvor." +
                                                 QFileInfo(m_template).suffix()
                                           : fileName;
    // Only a null name asks for a fresh copy; an empty but non-null one goes to the exporter as it
    // is.
    if (fileName.isNull()) {
        // A copy of a resource is read-only, which Windows does not let go of.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        if (!QFile::copy(":/templates/ru/" + m_template, path))
            return false;
    }
    OfficeExport exporter(m_kind, path);
    const bool ok = exporter.runExport(payload);
    *errorText = exporter.errorText();
    return ok;
}

QString TemplateFill::source() const
{
    return qEnvironmentVariable("KALVOR_SOURCE_DIR") + "/tools/templates/ru/" + m_source;
}

void TemplateFill::checkNothingLeftBehind()
{
    QCOMPARE(ModelObject::liveObjects(), 0);
    // Joined into one string so that a failure prints the member names.
    QCOMPARE(ModelObject::unknownMembers().join(", "), QString());
}
