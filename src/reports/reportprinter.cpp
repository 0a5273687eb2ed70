#include "reportprinter.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <functional>

namespace {

const QString repeatBegin = QStringLiteral("{repeatBegin1}");
const QString repeatEnd = QStringLiteral("{repeatEnd1}");
const QString specKey = QStringLiteral("spec");

using Lookup = std::function<bool(const QString &key, QString *value)>;

// One pass over the text: each placeholder is looked up once and its value copied into the
// result, so a value that happens to look like a placeholder stays as it is.
QString fillPlaceholders(const QString &text, const Lookup &lookup)
{
    QString out;
    out.reserve(text.size());
    int pos = 0;
    while (true) {
        const int open = text.indexOf(QLatin1String("{$"), pos);
        if (open < 0)
            break;
        const int close = text.indexOf(QLatin1Char('}'), open + 2);
        if (close < 0)
            break;
        QString value;
        if (lookup(text.mid(open + 2, close - open - 2), &value)) {
            out += text.midRef(pos, open - pos);
            out += value;
            pos = close + 1;
        } else {
            out += text.midRef(pos, open + 2 - pos);
            pos = open + 2;
        }
    }
    out += text.midRef(pos);
    return out;
}

bool topLevelValue(const QVariantMap &record, const QString &key, QString *value)
{
    if (key == specKey || !record.contains(key))
        return false;
    *value = record.value(key).toString().toHtmlEscaped();
    return true;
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

    const Lookup topLevel = [&record](const QString &key, QString *value) {
        return topLevelValue(record, key, value);
    };
    const int begin = text.indexOf(repeatBegin);
    const int end = text.indexOf(repeatEnd);
    // An end marker before the begin marker makes no block: the markers stay as text.
    if (begin < 0 || end < begin)
        return fillPlaceholders(text, topLevel);

    const QString rowTemplate =
        text.mid(begin + repeatBegin.size(), end - begin - repeatBegin.size());
    QString result = fillPlaceholders(text.left(begin), topLevel);
    for (const QVariant &element : record.value(specKey).toList()) {
        const QVariantMap row = element.toMap();
        // A top-level key wins over a row key of the same name.
        result += fillPlaceholders(rowTemplate, [&](const QString &key, QString *value) {
            if (topLevelValue(record, key, value))
                return true;
            if (!row.contains(key))
                return false;
            *value = row.value(key).toString().toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                       QLatin1String("<br/>"));
            return true;
        });
    }
    result += fillPlaceholders(text.mid(end + repeatEnd.size()), topLevel);
    return result;
}

void ReportPrinter::printRecord(const QVariantMap &data, QPrinter *printer)
{
    QTextDocument document;
    document.setHtml(fillTemplate(printTemplatePath(), data));
    document.print(printer);
}

bool ReportPrinter::print(const QVariantMap &data)
{
    if (data.isEmpty())
        return false;
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printRecord(data, &printer);
    return true;
}
