#include "reportprinter.h"

#include "directionisolate.h"
#include "kalvorversion.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#ifdef Q_OS_WIN
#include <QFileDialog>
#endif
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <functional>
#include <limits>

namespace {

const QString repeatBegin = QStringLiteral("{repeatBegin1}");
const QString repeatEnd = QStringLiteral("{repeatEnd1}");
// Inside the repeat block: the row a group line of the list (a room) takes instead.
const QString groupBegin = QStringLiteral("{groupBegin1}");
const QString groupEnd = QStringLiteral("{groupEnd1}");
const QString specKey = QStringLiteral("spec");

// A QString's bytes must fit in an int, with room for its header.
const qint64 maxLength = std::numeric_limits<int>::max() / 2 - 64;

using Lookup = std::function<bool(const QString &key, QString *value)>;

// One pass over the text: each placeholder is looked up once and its value copied into the
// result, so a value that happens to look like a placeholder stays as it is. A value on the
// page keeps its writing direction to itself. False when the result would outgrow what a
// string can hold.
bool fillPlaceholders(const QString &text, const Lookup &lookup, QString &out)
{
    auto append = [&out](const QStringRef &part) {
        if (qint64(out.size()) + part.size() > maxLength)
            return false;
        out += part;
        return true;
    };
    int pos = 0;
    // Whether the text read so far ends inside a tag, where a value is an attribute's (the
    // banner's address and width) rather than text on the page.
    int scanned = 0;
    bool inTag = false;
    while (true) {
        const int open = text.indexOf(QLatin1String("{$"), pos);
        if (open < 0)
            break;
        const int close = text.indexOf(QLatin1Char('}'), open + 2);
        if (close < 0)
            break;
        for (; scanned < open; ++scanned) {
            if (text.at(scanned) == QLatin1Char('<'))
                inTag = true;
            else if (text.at(scanned) == QLatin1Char('>'))
                inTag = false;
        }
        QString value;
        if (lookup(text.mid(open + 2, close - open - 2), &value)) {
            if (!inTag)
                value = DirectionIsolate::isolated(value);
            if (!append(text.midRef(pos, open - pos)) || !append(QStringRef(&value)))
                return false;
            pos = close + 1;
        } else {
            if (!append(text.midRef(pos, open + 2 - pos)))
                return false;
            pos = open + 2;
        }
    }
    return append(text.midRef(pos));
}

// A row value, HTML-escaped, its line breaks as "<br/>".
QString rowText(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return out;
}

// A top-level value, HTML-escaped. A line break there would print as nothing and glue the
// words on either side, so it becomes a blank.
QString headerText(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// The record's top-level values, escaped once for the whole template.
QHash<QString, QString> topLevelValues(const QVariantMap &record)
{
    QHash<QString, QString> values;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.key() != specKey)
            values.insert(it.key(), headerText(it.value().toString()));
    }
    return values;
}

// A paragraph outside the tables that would begin on one page and end on the next begins on the
// next, so that a heading line such as "Примечание:" never ends a page alone. One taller than a
// page's body is left to break.
void keepParagraphsWhole(QTextDocument &document, qreal body)
{
    const qreal page = document.pageSize().height();
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextCursor(block).currentTable())
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.height() >= body || int(rect.top() / page) == int((rect.bottom() - 1) / page))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace

QString ReportPrinter::printTemplatePath()
{
    return QStringLiteral(":/templates/ru/print.html");
}

QString ReportPrinter::fillTemplate(const QString &path, const QVariantMap &record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    file.close();

    const QHash<QString, QString> top = topLevelValues(record);
    const Lookup topLevel = [&top](const QString &key, QString *value) {
        const auto it = top.constFind(key);
        if (it == top.constEnd())
            return false;
        *value = *it;
        return true;
    };
    const int begin = text.indexOf(repeatBegin);
    const int end = text.indexOf(repeatEnd);
    QString result;
    // An end marker before the begin marker makes no block: the markers stay as text.
    if (begin < 0 || end < begin)
        return fillPlaceholders(text, topLevel, result) ? result : QString();

    QString rowTemplate = text.mid(begin + repeatBegin.size(), end - begin - repeatBegin.size());
    QString groupTemplate;
    const int groupAt = rowTemplate.indexOf(groupBegin);
    const int groupEndAt = rowTemplate.indexOf(groupEnd);
    if (groupAt >= 0 && groupEndAt > groupAt) {
        groupTemplate =
            rowTemplate.mid(groupAt + groupBegin.size(), groupEndAt - groupAt - groupBegin.size());
        rowTemplate.remove(groupAt, groupEndAt + groupEnd.size() - groupAt);
    }
    if (!fillPlaceholders(text.left(begin), topLevel, result))
        return QString();
    for (const QVariant &element : record.value(specKey).toList()) {
        const QVariantMap row = element.toMap();
        // A top-level key wins over a row key of the same name.
        const Lookup rowLookup = [&](const QString &key, QString *value) {
            if (topLevel(key, value))
                return true;
            const auto it = row.constFind(key);
            if (it == row.constEnd())
                return false;
            *value = rowText(it.value().toString());
            return true;
        };
        const bool group =
            groupAt >= 0 && groupEndAt > groupAt && row.value(QStringLiteral("groupLine")).toBool();
        if (!fillPlaceholders(group ? groupTemplate : rowTemplate, rowLookup, result))
            return QString();
    }
    if (!fillPlaceholders(text.mid(end + repeatEnd.size()), topLevel, result))
        return QString();
    return result;
}

bool ReportPrinter::printRecord(const QVariantMap &data, QPrinter *printer,
                                const Progress &progress)
{
    // In percent: reading the page is about a tenth of the time, laying it out half.
    auto report = [&progress](int percent) { return !progress || progress(percent); };
    QTextDocument document;
    // The seller's logo as it was read: the page must not open the file again.
    const QImage banner = data.value(QStringLiteral("bannerImage")).value<QImage>();
    if (!banner.isNull())
        document.addResource(QTextDocument::ImageResource,
                             QUrl(data.value(QStringLiteral("banner")).toString()), banner);
    document.setHtml(fillTemplate(printTemplatePath(), data));
    if (!report(10))
        return false;
    // what a PDF's properties show
    printer->setDocName(data.value(QStringLiteral("title")).toString());
    printer->setCreator(QStringLiteral("Kalvor " KALVOR_VERSION));
    return printDocument(&document, printer, progress);
}

bool ReportPrinter::printDocument(QTextDocument *document, QPrinter *printer,
                                  const Progress &progress)
{
    auto report = [&progress](int percent) { return !progress || progress(percent); };
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    layout->setPaintDevice(printer);
    // The framework's own printing of an unpaginated document: 2 cm margins, the page number
    // in the bottom right corner below the body.
    const int dpi = printer->logicalDpiY();
    const int margin = int(2 / 2.54 * dpi);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(margin);
    document->rootFrame()->setFrameFormat(frame);
    const QSizeF page(printer->width(), printer->height());
    document->setPageSize(page);
    keepParagraphsWhole(*document, page.height() - 2 * margin);
    const int pages = document->pageCount();
    const QFont numberFont = document->defaultFont();
    const QPointF numberAt(page.width() - margin, page.height() - margin +
                                                      QFontMetrics(numberFont, printer).ascent() +
                                                      5 * dpi / 72.0);
    for (int i = 0; i < pages; ++i) {
        if (!report(60 + 40 * i / pages)) {
            printer->abort();
            return false;
        }
        if (i > 0)
            printer->newPage();
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(numberFont);
        const QString number = QString::number(i + 1);
        painter.drawText(qRound(numberAt.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(numberAt.y() + view.top()), number);
        painter.restore();
    }
    const bool written = painter.end();
    report(100);
    return written;
}

bool ReportPrinter::writePdf(const QVariantMap &data, const QString &fileName)
{
    if (data.isEmpty() || fileName.isEmpty())
        return false;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    // QPrinter reports no failed write: the file must be there and whole afterwards
    QFile::remove(fileName);
    return printRecord(data, &printer) && QFileInfo(fileName).size() > 0;
}

QString ReportPrinter::pdfFileName(const QVariantMap &data)
{
    QString name = data.value(QStringLiteral("title")).toString().simplified().left(100);
    const QString number = data.value(QStringLiteral("number")).toString().simplified().left(20);
    if (!number.isEmpty())
        name += QStringLiteral(" №") + number;
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(unsafe, QStringLiteral("_"));
    name = name.trimmed();
    // a name of dots alone would name a folder
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name = QStringLiteral("kalvor");
    return name + QStringLiteral(".pdf");
}

bool ReportPrinter::print(const QVariantMap &data)
{
    if (data.isEmpty())
        return false;
    QPrinter printer(QPrinter::ScreenResolution);
#ifdef Q_OS_WIN
    // Qt's print dialog on Windows is the system's, which refuses to run without an installed
    // printer; then the report goes into a PDF file through Qt's own PDF printer.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = QFileDialog::getSaveFileName(nullptr, QObject::tr("Печать в файл PDF"),
                                                          QString(), QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return false;
        printer.setOutputFileName(file);
        return printRecord(data, &printer);
    }
#endif
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Shown once the print looks like taking more than a second.
    QProgressDialog progress(QStringLiteral("Печать..."), QStringLiteral("Отмена"), 0, 100);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(1000);
    progress.setValue(0);
    return printRecord(data, &printer, [&progress](int percent) {
        progress.setValue(percent);
        // A dialog that has just appeared is painted before the long layout that follows.
        if (progress.isVisible())
            QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
}
