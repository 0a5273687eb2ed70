#ifndef PDFSHEET_H
#define PDFSHEET_H

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <memory>

class QPageLayout;
class QPdfWriter;

// One PDF page drawn in millimetres at print resolution: what the datasheets and the drawings
// share, from opening the file to the painter's set-up.
class PdfSheet
{
public:
    PdfSheet();
    ~PdfSheet();

protected:
    // Opens path for a page of the layout; the painter draws on it until finish().
    bool begin(const QString &path, const QPageLayout &layout, const QString &title);
    bool finish();

    QPainter *painter() { return &m_painter; }
    qreal mm(qreal v) const { return v * m_dotsPerMm; }
    QRectF rect(qreal x, qreal y, qreal w, qreal h) const;
    static QFont font(const QString &family, qreal points, int weight);

private:
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    qreal m_dotsPerMm = 1;
};

#endif
