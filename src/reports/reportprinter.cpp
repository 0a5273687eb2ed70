#include "reportprinter.h"

#include <QFile>
#include <QHash>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QVector>
#include <algorithm>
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

// A row value HTML-escaped with its line breaks as "<br/>", straight into the result.
void appendEscaped(QString &out, const QString &text)
{
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *plain = begin;
    for (const QChar *c = begin; c != end; ++c) {
        QLatin1String entity;
        switch (c->unicode()) {
        case '<':
            entity = QLatin1String("&lt;");
            break;
        case '>':
            entity = QLatin1String("&gt;");
            break;
        case '&':
            entity = QLatin1String("&amp;");
            break;
        case '"':
            entity = QLatin1String("&quot;");
            break;
        case '\n':
            entity = QLatin1String("<br/>");
            break;
        default:
            continue;
        }
        out.append(plain, int(c - plain));
        out += entity;
        plain = c + 1;
    }
    out.append(plain, int(end - plain));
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

// The repeated block, scanned once for each combination of row keys rather than once per row:
// which placeholders are filled, and so where scanning resumes, depends only on which of the
// keys the block can ask for a row has.
class RowTemplate
{
public:
    RowTemplate(const QString &text, const QHash<QString, QString> &top) : m_text(text), m_top(top)
    {
        // Every "{$" is where a scan may look a key up, whatever it found before.
        for (int open = m_text.indexOf(QLatin1String("{$")); open >= 0;
             open = m_text.indexOf(QLatin1String("{$"), open + 1)) {
            const int close = m_text.indexOf(QLatin1Char('}'), open + 2);
            if (close < 0)
                break;
            const QString key = m_text.mid(open + 2, close - open - 2);
            if (!m_top.contains(key) && !m_keys.contains(key))
                m_keys.append(key);
        }
        for (int i = 0; i < m_keys.size(); ++i)
            m_order.append(i);
        std::sort(m_order.begin(), m_order.end(),
                  [this](int a, int b) { return m_keys.at(a) < m_keys.at(b); });
    }

    void append(const QVariantMap &row, QString &out) const
    {
        // One walk over the row in key order finds every key the block asks for.
        QByteArray present(m_keys.size(), '0');
        m_found.resize(m_keys.size());
        auto it = row.constBegin();
        for (const int i : m_order) {
            const QString &key = m_keys.at(i);
            while (it != row.constEnd() && it.key() < key)
                ++it;
            m_found[i] = it;
            if (it != row.constEnd() && it.key() == key)
                present[i] = '1';
        }
        if (m_last == m_plans.constEnd() || m_last.key() != present) {
            m_last = m_plans.constFind(present);
            if (m_last == m_plans.constEnd())
                m_last = m_plans.insert(present, planFor(present));
        }
        for (const Part &part : *m_last) {
            switch (part.kind) {
            case Part::Text:
                out.append(m_text.constData() + part.start, part.length);
                break;
            case Part::Top:
                out += *part.top;
                break;
            case Part::Row:
                appendEscaped(out, m_found.at(part.start).value().toString());
                break;
            }
        }
    }

private:
    struct Part
    {
        enum Kind
        {
            Text,
            Top,
            Row
        } kind;
        int start = 0; // the text's start, or the row key's index
        int length = 0;
        const QString *top = nullptr;
    };

    // The same scan as fillPlaceholders, recording what it copies instead of copying it.
    QVector<Part> planFor(const QByteArray &present) const
    {
        QVector<Part> parts;
        auto text = [&parts](int start, int length) {
            if (length <= 0)
                return;
            if (!parts.isEmpty() && parts.last().kind == Part::Text &&
                parts.last().start + parts.last().length == start)
                parts.last().length += length;
            else
                parts.append(Part{Part::Text, start, length, nullptr});
        };
        int pos = 0;
        while (true) {
            const int open = m_text.indexOf(QLatin1String("{$"), pos);
            if (open < 0)
                break;
            const int close = m_text.indexOf(QLatin1Char('}'), open + 2);
            if (close < 0)
                break;
            const QString key = m_text.mid(open + 2, close - open - 2);
            // A top-level key wins over a row key of the same name.
            const auto top = m_top.constFind(key);
            const int index = m_keys.indexOf(key);
            if (top != m_top.constEnd()) {
                text(pos, open - pos);
                parts.append(Part{Part::Top, 0, 0, &*top});
                pos = close + 1;
            } else if (index >= 0 && present.at(index) == '1') {
                text(pos, open - pos);
                parts.append(Part{Part::Row, index, 0, nullptr});
                pos = close + 1;
            } else {
                text(pos, open + 2 - pos);
                pos = open + 2;
            }
        }
        text(pos, m_text.size() - pos);
        return parts;
    }

    const QString m_text;
    const QHash<QString, QString> &m_top;
    QStringList m_keys;
    QVector<int> m_order; // m_keys in the row's key order
    mutable QVector<QVariantMap::const_iterator> m_found;
    mutable QHash<QByteArray, QVector<Part>> m_plans;
    mutable QHash<QByteArray, QVector<Part>>::const_iterator m_last = m_plans.constEnd();
};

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

    QString result = fillPlaceholders(text.left(begin), topLevel);
    const RowTemplate rowTemplate(
        text.mid(begin + repeatBegin.size(), end - begin - repeatBegin.size()), top);
    for (const QVariant &element : record.value(specKey).toList())
        rowTemplate.append(element.toMap(), result);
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
