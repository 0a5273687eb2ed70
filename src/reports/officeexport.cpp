#include "officeexport.h"

#include "exportpayload.h"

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

void OfficeExport::exception(int code, QString source, QString desc, QString)
{
    QMessageBox::critical(nullptr, tr("Ошибка выгрузки отчета"),
                          QStringLiteral("%1 [%2]\n%3").arg(source, QString::number(code), desc),
                          QMessageBox::Ok);
}
