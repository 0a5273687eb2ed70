#include "reportprinter.h"

#include <QFile>
#include <QHash>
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

// HTML-escaped text, with line breaks as "<br/>" where asked; most values need neither, and
// are then returned as they are without a copy.
QString escaped(const QString &text, bool lineBreaks)
{
    bool plain = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&') ||
            c == QLatin1Char('"') || (lineBreaks && c == QLatin1Char('\n'))) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString out = text.toHtmlEscaped();
    if (lineBreaks)
        out.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return out;
}

// The record's top-level values, escaped once for the whole template.
QHash<QString, QString> topLevelValues(const QVariantMap &record)
{
    QHash<QString, QString> values;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.key() != specKey)
            values.insert(it.key(), escaped(it.value().toString(), false));
    }
    return values;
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
            if (topLevel(key, value))
                return true;
            const auto it = row.constFind(key);
            if (it == row.constEnd())
                return false;
            *value = escaped(it.value().toString(), true);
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
