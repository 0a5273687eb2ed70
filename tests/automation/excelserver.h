#ifndef EXCELSERVER_H
#define EXCELSERVER_H

#include "workbookdata.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

// A spreadsheet program in memory, registered as "Excel.Application" while it lives. Like the
// real one it outlives the automation objects handed out: the opened workbooks stay here after
// the filler has released everything. Opening a file that exists loads the flat ODF source set
// with setSource() (the model does not read Excel binaries).
class ExcelServer : public QObject
{
    Q_OBJECT
public:
    using Prepare = std::function<void(WorkbookData &)>;

    explicit ExcelServer(QObject *parent = nullptr);
    ~ExcelServer() override;

    void setSource(const QString &fodsPath, Prepare prepare = nullptr);
    // Makes a member answer as absent: "Application.Workbooks", "Workbook.ActiveSheet", ...
    void withhold(const QString &typeDotMember);

    struct Clipboard
    {
        bool active = false;
        int sheet = 0;
        QRect area;
        WorkbookData::Sheet cells; // the copied cells at their own addresses
    };

    // Filled in while the program drives the model.
    QVector<WorkbookData> books;
    QStringList openedPaths;
    bool visible = false;
    Clipboard clipboard;
    int copies = 0;
    QVector<int> insertedAt;
    QVector<QPair<int, int>> writes; // (row, column) of every value written

    // Everything below is used by the automation objects of the model.
    bool open(const QString &path, QString *error);
    const QSet<QString> *missing() const { return &m_missing; }

private:
    QString m_source;
    Prepare m_prepare;
    QSet<QString> m_missing;
};

#endif
