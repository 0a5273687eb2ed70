#ifndef EXCELSERVER_H
#define EXCELSERVER_H

#include "officeserver.h"
#include "workbookdata.h"

#include <functional>

// A spreadsheet program in memory, registered as "Excel.Application" while it lives. Like the
// real one it outlives the automation objects handed out: the opened workbooks stay here after
// the filler has released everything. Opening a file that exists loads the flat ODF source set
// with setSource().
class ExcelServer : public OfficeServer
{
    Q_OBJECT
public:
    using Prepare = std::function<void(WorkbookData &)>;

    explicit ExcelServer(QObject *parent = nullptr);

    void setSource(const QString &fodsPath, Prepare prepare = nullptr);

    struct Clipboard
    {
        bool active = false;
        int sheet = 0;
        QRect area;
        WorkbookData::Sheet cells; // the copied cells at their own addresses
    };

    // Filled in while the program drives the model.
    QVector<WorkbookData> books;
    Clipboard clipboard;
    int copies = 0;
    QVector<int> insertedAt;
    QVector<QPair<int, int>> writes; // (row, column) of every value written

private:
    bool load(const QString &source, QString *error) override;

    Prepare m_prepare;
};

#endif
