/*
 * Opens a PDF file, sets up a painter on it and converts millimetres to device dots. begin() has
 * to run before rect() or mm() is used, since until then a millimetre counts as one dot; finish()
 * ends the painter and so completes the file.
 */
#include "pdfsheet.h"

#include <QPageLayout>
#include <QPdfWriter>

namespace {

const int resolution = 600;

} // namespace

PdfSheet::PdfSheet() = default;

PdfSheet::~PdfSheet()
{
    // the painter must let go of the writer before the writer goes
    if (m_painter.isActive())
        m_painter.end();
}

bool PdfSheet::begin(const QString &path, const QPageLayout &layout, const QString &title)
{
    m_writer = std::make_unique<QPdfWriter>(path);
    m_writer->setPageLayout(layout);
    m_writer->setResolution(resolution);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("KALVOR"));
    // 600 / 25.4 is about 23.6 dots, so 10 mm become 236.
    m_dotsPerMm = resolution / 25.4;
    // Fails, for one, when the file can't be opened for writing.
    if (!m_painter.begin(m_writer.get()))
        return false;
    m_painter.setRenderHint(QPainter::Antialiasing);
    return true;
}

bool PdfSheet::finish()
{
    return m_painter.end();
}

QRectF PdfSheet::rect(qreal x, qreal y, qreal w, qreal h) const
{
    return QRectF(mm(x), mm(y), mm(w), mm(h));
}

QFont PdfSheet::font(const QString &family, qreal points, int weight)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
