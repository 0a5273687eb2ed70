#ifndef DRAWINGWRITER_H
#define DRAWINGWRITER_H

#include "catalogue.h"
#include "pdfsheet.h"

#include <QPointF>

// The dimensional drawing of one model: front and side views of each of its types to one
// scale, with heights, spacings, depths and section pitch, a table of types and a title block.
class DrawingWriter : private PdfSheet
{
public:
    DrawingWriter(const Catalogue &catalogue, const RadiatorModel &model);

    bool write(const QString &path);

    // The largest standard reduction at which every type fits its place on the sheet.
    int scaleDenominator() const;

private:
    QPointF pt(qreal x, qreal y) const { return QPointF(mm(x), mm(y)); }
    static QFont font(qreal points, int weight = QFont::Normal, bool condensed = true);
    void frame(QPainter *p);
    void views(QPainter *p, int scale);
    void typeView(QPainter *p, const RadiatorType &type, qreal x, qreal floor, qreal k);
    void typeTable(QPainter *p, qreal x, qreal y, qreal width);
    void notes(QPainter *p, qreal x, qreal y, qreal width);
    void titleBlock(QPainter *p, int scale);
    void dimension(QPainter *p, QPointF a, QPointF b, qreal offset, const QString &text);
    void arrow(QPainter *p, QPointF tip, QPointF from);
    void centreLine(QPainter *p, QPointF a, QPointF b);

    const Catalogue &m_catalogue;
    RadiatorModel m_model;
};

#endif
