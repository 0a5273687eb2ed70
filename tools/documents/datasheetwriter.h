#ifndef DATASHEETWRITER_H
#define DATASHEETWRITER_H

#include "catalogue.h"
#include "pdfsheet.h"

#include <QStringList>

// The technical datasheet of one radiator type: an A4 page with the type's dimensions,
// weights, heat output figures, price basis, connections and finishes.
class DatasheetWriter : private PdfSheet
{
public:
    DatasheetWriter(const Catalogue &catalogue, const RadiatorModel &model,
                    const RadiatorType &type);

    bool write(const QString &path);

    // Catalogue numbers as the documents print them.
    static QString decimal(double value, int decimals);
    static QString number(double value);

private:
    static QFont font(const QString &family, qreal points, int weight = QFont::Normal)
    {
        return PdfSheet::font(family, points, weight);
    }
    void header(QPainter *p);
    qreal heading(QPainter *p, qreal x, qreal y, qreal width, const QString &text);
    qreal paragraph(QPainter *p, qreal x, qreal y, qreal width, const QString &text, qreal points);
    qreal mainTable(QPainter *p, qreal x, qreal y, qreal width);
    qreal outputTable(QPainter *p, qreal y);
    qreal finishes(QPainter *p, qreal x, qreal y, qreal width);
    qreal conditions(QPainter *p, qreal x, qreal y, qreal width);
    void footer(QPainter *p);
    qreal table(QPainter *p, qreal x, qreal y, const QList<qreal> &widths,
                const QStringList &headings, const QList<QStringList> &rows, qreal rowHeight);

    const Catalogue &m_catalogue;
    RadiatorModel m_model;
    RadiatorType m_type;
};

#endif
