#ifndef DOCUMENTDATA_H
#define DOCUMENTDATA_H

#include <QString>
#include <QStringList>
#include <QVector>

// The content of a text document as the document model keeps it: paragraphs and tables in
// order. Positions count characters of the whole text, where every paragraph ends in "\r" and
// every table cell in "\a", as in the office program; paragraphs inside a cell are separated
// by "\r" within the cell's text.
class DocumentData
{
public:
    struct Table
    {
        QVector<QStringList> rows;
    };
    struct Block
    {
        int table = -1; // index into tables, or -1 for a paragraph
        QString text;
    };
    struct Span
    {
        int start = 0;
        int end = 0;
    };
    // A picture put in at a position of the text, with its size in points. It takes no
    // position of its own here.
    struct Picture
    {
        QString path;
        int position = 0;
        double width = 0;
        double height = 0;
    };

    QVector<Block> blocks;
    QVector<Table> tables;
    QVector<Picture> pictures;

    static bool loadFodt(const QString &path, DocumentData *document, QString *error);

    QString text() const;
    // Replaces [start, end) inside one paragraph or cell; false when the span crosses one.
    bool replace(int start, int end, const QString &text);
    Span cellSpan(int table, int row, int column) const; // 0-based indexes
    Span rowSpan(int table, int row) const;
    // The table and line a position lies in; false outside every table.
    bool lineAt(int position, int *table, int *row) const;
    void insertRows(int table, int below, int count);
};

#endif
