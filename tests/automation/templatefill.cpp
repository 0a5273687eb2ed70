/*
 * Runs one OfficeExport filler for the tests and makes the input for it. A test hands source() to
 * its in-memory office server, builds rows with payload() and passes them to run(), which returns
 * the filler's result and error text. The kind given to the constructor picks both the filler and
 * the number format. checkNothingLeftBehind() belongs after run(), once the exporter is gone.
 */
#include "templatefill.h"

#include "modelobject.h"
#include "reports/officeexport.h"
#include "reports/sellerdetails.h"

#include <QFileInfo>
#include <QtTest>

TemplateFill::TemplateFill(int kind, const QString &templateName, const QString &sourceName)
    : m_kind(kind), m_template(templateName), m_source(sourceName)
{
}

bool TemplateFill::run(const ExportPayload &payload, QString *errorText, const QString &fileName)
{
    // Only a null name asks for a fresh copy; an empty string that is not null is passed on as the
    // path.
    const QString path = fileName.isNull() ? m_env.tempPath() + "/05_03_2026_kalvor." +
                                                 QFileInfo(m_template).suffix()
                                           : fileName;
    if (fileName.isNull()) {
        // A copy of a resource is read-only, which Windows does not let go of.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // QFile::copy() does not overwrite, so the copy of an earlier run, which has the same
        // name, must go first.
        QFile::remove(path);
        if (!QFile::copy(":/templates/ru/" + m_template, path))
            return false;
    }
    OfficeExport exporter(m_kind, path);
    const bool ok = exporter.runExport(payload);
    *errorText = exporter.errorText();
    return ok;
}

ExportPayload TemplateFill::payload(int rowCount, const QString &title) const
{
    // Excel takes its numbers with the system's decimal comma, Word as the list shows them.
    const bool excel = m_kind == 0;
    ExportPayload p;
    p.data = QStringList{title,
                         "17",
                         "05.03.2026",
                         "Иванов И. И.",
                         "+7 900 000",
                         "iv@example",
                         excel ? "24690,5" : "24 690.5",
                         "руб."};
    p.data << SellerDetails::makerSupplierText() << "Количество секций: 20"
           << SellerDetails::makerBannerText();
    // Row i = 1 gives ART-1, amount 3, sum 2000 and number 2; the sum is not price times amount.
    for (int i = 0; i < rowCount; ++i)
        p.rows << QStringList{QStringLiteral("ART-%1").arg(i),
                              QStringLiteral("Радиатор %1").arg(i),
                              excel ? QStringLiteral("1234,5") : QStringLiteral("1 234.5"),
                              QString::number(i + 2),
                              QString::fromLatin1(excel ? "%1,0" : "%1.0").arg(1000 * (i + 1)),
                              excel ? QStringLiteral("'%1").arg(i + 1) : QString::number(i + 1)};
    return p;
}

QString TemplateFill::source() const
{
    return qEnvironmentVariable("KALVOR_SOURCE_DIR") + "/tools/templates/ru/" + m_source;
}

void TemplateFill::checkNothingLeftBehind()
{
    // A failed QCOMPARE returns only from this function, so the calling test runs on.
    QCOMPARE(ModelObject::liveObjects(), 0);
    QCOMPARE(ModelObject::unknownMembers().join(", "), QString());
}
