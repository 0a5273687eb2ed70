#ifndef WORKBOOKDATA_H
#define WORKBOOKDATA_H

#include <QMap>
#include <QPair>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>

// The content of a workbook as the spreadsheet model keeps it: cells addressed 1-based by
// (row, column), areas as QRect with x the column and y the row.
class WorkbookData
{
public:
    static constexpr int maxRow = 1048576;
    static constexpr int maxColumn = 16384;

    struct Cell
    {
        QString text;
        QString formula; // "=SUM(K11:K12)"; empty for a plain value
        bool operator==(const Cell &o) const { return text == o.text && formula == o.formula; }
    };
    struct Sheet
    {
        QString name;
        QMap<QPair<int, int>, Cell> cells;
        QVector<QRect> merges;
        QSet<int> hiddenRows;
        QSet<int> hiddenColumns;
        QSet<int> autoFitRows;

        QString text(int row, int column) const { return cells.value({row, column}).text; }
        QString formula(int row, int column) const { return cells.value({row, column}).formula; }
        void setText(int row, int column, const QString &text);
        // The merged area a cell lies in, or the cell alone.
        QRect mergeAt(int row, int column) const;
    };
    struct Name
    {
        int sheet = 0;
        QRect area;
    };

    QVector<Sheet> sheets;
    QMap<QString, Name> names; // keys in lower case, as names are matched

    // Reads a flat ODF spreadsheet (.fods).
    static bool loadFods(const QString &path, WorkbookData *book, QString *error);

    // Inserts count empty rows before row at, shifting everything below and growing every area
    // and formula reference that spans the insertion point.
    void insertRows(int sheet, int at, int count);

    // "A11", "A11:L11", "12:12", "L", "L:L", with or without "$"; a null rect when unreadable.
    static QRect parseAddress(const QString &address);
    static int columnNumber(const QString &letters);
    // Rewrites the row numbers of every reference in a formula.
    static QString mapRows(const QString &formula,
                           const std::function<int(int row, bool fixed)> &f);
};

#endif
