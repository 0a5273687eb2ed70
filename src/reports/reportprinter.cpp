#include "reportprinter.h"

#include <QFile>
#include <QHash>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <functional>
#include <limits>

namespace {

const QString repeatBegin = QStringLiteral("{repeatBegin1}");
const QString repeatEnd = QStringLiteral("{repeatEnd1}");
const QString specKey = QStringLiteral("spec");

// A QString's bytes must fit in an int, with room for its header.
const qint64 maxLength = std::numeric_limits<int>::max() / 2 - 64;

using Lookup = std::function<bool(const QString &key, QString *value)>;

// One pass over the text: each placeholder is looked up once and its value copied into the
// result, so a value that happens to look like a placeholder stays as it is. False when the
// result would outgrow what a string can hold.
bool fillPlaceholders(const QString &text, const Lookup &lookup, QString &out)
{
    auto append = [&out](const QStringRef &part) {
        if (qint64(out.size()) + part.size() > maxLength)
            return false;
        out += part;
        return true;
    };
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

    const QString rowTemplate =
        text.mid(begin + repeatBegin.size(), end - begin - repeatBegin.size());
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
        if (!fillPlaceholders(rowTemplate, rowLookup, result))
            return QString();
    }
    if (!fillPlaceholders(text.mid(end + repeatEnd.size()), topLevel, result))
        return QString();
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
