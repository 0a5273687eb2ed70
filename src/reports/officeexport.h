#ifndef OFFICEEXPORT_H
#define OFFICEEXPORT_H

#include <QObject>
#include <QString>
#include <memory>

class AutomationObject;
class ExportPayload;

// Drives one export: fills the copied template fileName in the office program of its type.
// Lives for one export; a filler leaves the reason of a failure in errorText.
class OfficeExport : public QObject
{
    Q_OBJECT
public:
    OfficeExport(int type, const QString &fileName, QObject *parent = nullptr);

    // 0 Excel, 1 Word, 2 the office-export library; any other type fails with no text.
    bool runExport(const ExportPayload &payload);

    bool exportExcel(const ExportPayload &payload);
    bool exportWord(const ExportPayload &payload);
    bool exportCalc(const ExportPayload &payload);

    int type() const { return m_type; }
    QString fileName() const { return m_fileName; }
    QString errorText() const { return m_errorText; }

    // The record for the library's toCalc: values joined by 0x02 and closed by 0x05, then each
    // row's values each closed by 0x03 and the row by 0x02, in Windows-1251.
    static QByteArray calcData(const ExportPayload &payload);
    // A value as the library receives it: the separator bytes removed, and the few characters
    // that Windows-1251 lacks but captions use replaced by their plain equivalents.
    static QByteArray calcText(const QString &value);

private slots:
    // Automation objects report their errors here; the filler goes on.
    void exception(int code, QString source, QString desc, QString);

private:
    // Starts the office program ("Excel") and opens the copied template through its
    // collection ("Workbooks"): the opened document ("workbook"), or null with the reason in
    // errorText. Everything opened is a child of the program object put into application:
    // releasing it releases them all, and the program goes on running with what it has open.
    AutomationObject *openTemplate(const QString &program, const QString &collection,
                                   const QString &document,
                                   std::unique_ptr<AutomationObject> *application);

    int m_type;
    QString m_fileName;
    QString m_errorText;
};

#endif
