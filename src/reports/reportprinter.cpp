#include "reportprinter.h"

#include <QFile>
#ifdef Q_OS_WIN
#include <QFileDialog>
#endif
#include <QHash>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KALVOR_SSE2
#endif

namespace {

const QString repeatBegin = QStringLiteral("{repeatBegin1}");
const QString repeatEnd = QStringLiteral("{repeatEnd1}");
const QString specKey = QStringLiteral("spec");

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

// How many characters a row value's escaping adds for each character below '?'.
struct EscapeTable
{
    char extra[64] = {};
    constexpr EscapeTable()
    {
        extra[int('<')] = 3;  // &lt;
        extra[int('>')] = 3;  // &gt;
        extra[int('&')] = 4;  // &amp;
        extra[int('"')] = 5;  // &quot;
        extra[int('\n')] = 4; // <br/>
    }
};
constexpr EscapeTable escapeTable;

int extraOf(ushort c)
{
    return c < 64 ? escapeTable.extra[c] : 0;
}

int extraOf(const ushort *c, int from, int to)
{
    int extra = 0;
    for (int i = from; i < to; ++i)
        extra += extraOf(c[i]);
    return extra;
}

// A row value's length once HTML-escaped with its line breaks as "<br/>". Row texts are long
// and rarely hold any of the five characters, so they are looked for many at a time first.
int escapedLength(const QChar *text, int size)
{
    const ushort *c = reinterpret_cast<const ushort *>(text);
#ifdef KALVOR_SSE2
    if (size >= 8) {
        const __m128i lt = _mm_set1_epi16('<');
        const __m128i gt = _mm_set1_epi16('>');
        const __m128i amp = _mm_set1_epi16('&');
        const __m128i quot = _mm_set1_epi16('"');
        const __m128i newline = _mm_set1_epi16('\n');
        const auto special = [&](int at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + at));
            return _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)),
                             _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, quot))),
                _mm_cmpeq_epi16(v, newline));
        };
        int extra = 0;
        int i = 0;
        for (; i + 32 <= size; i += 32) {
            const __m128i hit = _mm_or_si128(_mm_or_si128(special(i), special(i + 8)),
                                             _mm_or_si128(special(i + 16), special(i + 24)));
            if (_mm_movemask_epi8(hit) != 0)
                extra += extraOf(c, i, i + 32);
        }
        for (; i + 8 <= size; i += 8) {
            if (_mm_movemask_epi8(special(i)) != 0)
                extra += extraOf(c, i, i + 8);
        }
        // The last few, looked for in the eight that end the text.
        if (i < size && _mm_movemask_epi8(special(size - 8)) != 0)
            extra += extraOf(c, i, size);
        return size + extra;
    }
#endif
    return size + extraOf(c, 0, size);
}

// Writes a row value HTML-escaped with its line breaks as "<br/>"; returns the end.
QChar *writeEscaped(QChar *out, const QChar *text, int size)
{
    for (const QChar *c = text, *end = text + size; c != end; ++c) {
        const char *entity;
        switch (c->unicode()) {
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\n':
            entity = "<br/>";
            break;
        default:
            *out++ = *c;
            continue;
        }
        while (*entity)
            *out++ = QLatin1Char(*entity++);
    }
    return out;
}

QChar *writeText(QChar *out, const QChar *text, int size)
{
    if (size > 0)
        std::memcpy(static_cast<void *>(out), text, size_t(size) * sizeof(QChar));
    return out + size;
}

// QString's order and equality, inlined for the walk over a row's keys.
bool lessThan(const QString &a, const QString &b)
{
    const ushort *x = reinterpret_cast<const ushort *>(a.constData());
    const ushort *y = reinterpret_cast<const ushort *>(b.constData());
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i];
    }
    return a.size() < b.size();
}

bool equal(const QString &a, const QString &b)
{
    return a.size() == b.size() &&
           std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

// Every "{$" of a stretch of the template that has a "}" after it within the stretch, found
// once. A scan that fills a placeholder resumes after its "}", one that cannot fill it after
// its "{$"; either way it meets these same places, so filling only has to decide at each.
struct Section
{
    struct Place
    {
        int open;
        int close;
        int key; // index into the template's keys
    };
    int start = 0;
    int length = 0;
    QVector<Place> places;
};

// The template read once: its sections, and the keys its placeholders name.
class Template
{
public:
    explicit Template(const QString &text) : m_text(text)
    {
        const int begin = m_text.indexOf(repeatBegin);
        const int end = m_text.indexOf(repeatEnd);
        // An end marker before the begin marker makes no block: the markers stay as text.
        m_hasBlock = begin >= 0 && end >= begin;
        if (!m_hasBlock) {
            m_head = section(0, m_text.size());
            return;
        }
        m_head = section(0, begin);
        m_block = section(begin + repeatBegin.size(), end - begin - repeatBegin.size());
        m_tail = section(end + repeatEnd.size(), m_text.size() - end - repeatEnd.size());
    }

    const QString &text() const { return m_text; }
    const QStringList &keys() const { return m_keys; }
    bool hasBlock() const { return m_hasBlock; }
    const Section &head() const { return m_head; }
    const Section &block() const { return m_block; }
    const Section &tail() const { return m_tail; }

private:
    Section section(int start, int length)
    {
        Section s;
        s.start = start;
        s.length = length;
        const QStringView text = QStringView(m_text).mid(start, length);
        for (int open = text.indexOf(QLatin1String("{$")); open >= 0;
             open = text.indexOf(QLatin1String("{$"), open + 1)) {
            const int close = text.indexOf(QLatin1Char('}'), open + 2);
            if (close < 0)
                break;
            const QString key = text.mid(open + 2, close - open - 2).toString();
            auto index = m_index.constFind(key);
            if (index == m_index.constEnd()) {
                index = m_index.insert(key, m_keys.size());
                m_keys.append(key);
            }
            s.places.append(Section::Place{start + open, start + close, *index});
        }
        return s;
    }

    QString m_text;
    QStringList m_keys;
    QHash<QString, int> m_index; // into m_keys
    bool m_hasBlock = false;
    Section m_head, m_block, m_tail;
};

// The template of the last call, read again only when the file's bytes differ.
const Template *templateFor(const QString &path)
{
    struct Cache
    {
        QString path;
        QByteArray bytes;
        std::unique_ptr<Template> parsed;
    };
    thread_local Cache cache;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    if (!cache.parsed || cache.path != path || cache.bytes != bytes) {
        cache.parsed.reset(new Template(QString::fromUtf8(bytes)));
        cache.path = path;
        cache.bytes = bytes;
    }
    return cache.parsed.get();
}

// A piece of the output: template text, a top-level value, or a row value by its key.
struct Part
{
    enum Kind
    {
        Text,
        Top,
        Row
    } kind;
    int start = 0; // the text's start, or the key's index
    int length = 0;
};

using Parts = QVector<Part>;

// The filling of a section as pieces: at each place, a value that `value` gives (Top or Row,
// by key) is filled, and for no value the "{$" stays as text.
template <typename Value> Parts partsFor(const Section &section, Value value)
{
    Parts parts;
    auto text = [&parts](int start, int length) {
        if (length <= 0)
            return;
        if (!parts.isEmpty() && parts.last().kind == Part::Text &&
            parts.last().start + parts.last().length == start)
            parts.last().length += length;
        else
            parts.append(Part{Part::Text, start, length});
    };
    int pos = section.start;
    for (const Section::Place &place : section.places) {
        if (place.open < pos)
            continue;
        const Part::Kind kind = value(place.key);
        if (kind == Part::Text)
            continue;
        text(pos, place.open - pos);
        parts.append(Part{kind, place.key, 0});
        pos = place.close + 1;
    }
    text(pos, section.start + section.length - pos);
    return parts;
}

// Text for row values that are not strings; what it hands out does not move while more is
// handed out for the other values of the row.
class Scratch
{
public:
    QChar *take(int size)
    {
        if (m_left < size) {
            const int chunk = std::max(size, 4096);
            m_chunks.emplace_back(new QChar[size_t(chunk)]);
            m_next = m_chunks.back().get();
            m_left = chunk;
        }
        QChar *at = m_next;
        m_next += size;
        m_left -= size;
        return at;
    }

private:
    std::vector<std::unique_ptr<QChar[]>> m_chunks;
    QChar *m_next = nullptr;
    int m_left = 0;
};

// One filling of a call: the record's top-level values escaped once, the row block planned
// once for each combination of keys a row has, and each row's values measured and then copied
// straight into the text.
class Filling
{
public:
    Filling(const Template &tmpl, const QVariantMap &record) : m_template(tmpl)
    {
        const QStringList &keys = tmpl.keys();
        m_top.resize(keys.size());
        m_hasTop.resize(keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            if (keys.at(i) == specKey)
                continue;
            const auto it = record.constFind(keys.at(i));
            if (it != record.constEnd()) {
                m_top[i] = escaped(it.value().toString(), false);
                m_hasTop[i] = true;
            }
        }
        // The block's keys a row may fill: any not taken by a top-level value.
        m_rowIndex.fill(-1, keys.size());
        for (const Section::Place &place : tmpl.block().places) {
            if (!m_hasTop.at(place.key) && m_rowIndex.at(place.key) < 0) {
                m_rowIndex[place.key] = m_rowKeys.size();
                m_rowKeys.append(place.key);
            }
        }
        for (int i = 0; i < m_rowKeys.size(); ++i)
            m_order.append(i);
        std::sort(m_order.begin(), m_order.end(), [&keys, this](int a, int b) {
            return keys.at(m_rowKeys.at(a)) < keys.at(m_rowKeys.at(b));
        });
        m_steps.fill(0, m_rowKeys.size());
        m_present.fill('0', m_rowKeys.size());
    }

    QString fill(const QVariantMap &record)
    {
        const auto topValue = [this](int key) { return m_hasTop.at(key) ? Part::Top : Part::Text; };
        const Plan head = plan(m_template.head(), topValue);
        if (!m_template.hasBlock()) {
            QString out(int(head.length), Qt::Uninitialized);
            write(out.data(), head, nullptr);
            return out;
        }
        const Plan tail = plan(m_template.tail(), topValue);

        const QVariantList list = record.value(specKey).toList();
        m_values.resize(size_t(m_rowKeys.size()));
        QString out;
        qint64 used = 0;
        // Each row is written as soon as its values are found, while they are still at hand. The
        // text is first sized as if every row were as long as the first; longer rows grow it, and
        // what is left over is given back at the end.
        const auto append = [&](const Plan &plan, const RowValue *values, qint64 length) {
            if (used + length > std::numeric_limits<int>::max())
                return false;
            if (used + length > out.size())
                out.resize(int(used + length));
            write(out.data() + used, plan, values);
            used += length;
            return true;
        };
        for (int i = 0; i < list.size(); ++i) {
            const qint64 length = addRow(list.at(i));
            if (i == 0) {
                const qint64 estimate = head.length + tail.length + length * list.size();
                out.reserve(int(std::min<qint64>(estimate, std::numeric_limits<int>::max())));
                append(head, nullptr, head.length);
            }
            if (!append(*m_plan, m_values.data(), length))
                return QString();
        }
        if (list.isEmpty())
            append(head, nullptr, head.length);
        if (!append(tail, nullptr, tail.length))
            return QString();
        out.squeeze();
        return out;
    }

private:
    // A row's value of one key: its text and its length once escaped.
    struct RowValue
    {
        const QChar *text;
        int size;
        int length;
    };

    // A section's parts, with the length of those that are the same for every row.
    struct Plan
    {
        Parts parts; // a Row part's start is the index of its row key
        qint64 length = 0;
        QVector<int> rowValues;
    };

    template <typename Value> Plan plan(const Section &section, Value value) const
    {
        Plan plan;
        plan.parts = partsFor(section, value);
        for (Part &part : plan.parts) {
            switch (part.kind) {
            case Part::Text:
                plan.length += part.length;
                break;
            case Part::Top:
                plan.length += m_top.at(part.start).size();
                break;
            case Part::Row:
                part.start = m_rowIndex.at(part.start);
                plan.rowValues.append(part.start);
                break;
            }
        }
        return plan;
    }

    QChar *write(QChar *at, const Plan &plan, const RowValue *values) const
    {
        const QChar *text = m_template.text().constData();
        for (const Part &part : plan.parts) {
            switch (part.kind) {
            case Part::Text:
                at = writeText(at, text + part.start, part.length);
                break;
            case Part::Top: {
                const QString &value = m_top.at(part.start);
                at = writeText(at, value.constData(), value.size());
                break;
            }
            case Part::Row: {
                const RowValue &value = values[part.start];
                at = value.length == value.size ? writeText(at, value.text, value.size)
                                                : writeEscaped(at, value.text, value.size);
                break;
            }
            }
        }
        return at;
    }

    // Finds the row's values of the block's keys and its plan; returns its filled length.
    qint64 addRow(const QVariant &element)
    {
        const QVariantMap *row;
        if (element.userType() == QMetaType::QVariantMap) {
            row = static_cast<const QVariantMap *>(element.constData());
        } else {
            m_convertedRow = element.toMap();
            row = &m_convertedRow;
        }
        RowValue *values = m_values.data();
        char *present = m_present.data();
        // One walk over the row in key order finds every key the block asks for. Rows mostly
        // have the same keys, so each is first looked for as far on as it was in the last row.
        const QStringList &keys = m_template.keys();
        auto it = row->constBegin();
        const auto end = row->constEnd();
        for (int n = 0; n < m_order.size(); ++n) {
            const int i = m_order.at(n);
            const QString &key = keys.at(m_rowKeys.at(i));
            auto guess = it;
            int steps = 0;
            for (; steps < m_steps.at(n) && guess != end; ++steps)
                ++guess;
            bool found = guess != end && equal(guess.key(), key);
            if (found) {
                it = guess;
            } else {
                // Everything up to a guess that is still before the key is before it too.
                if (guess != end && lessThan(guess.key(), key))
                    it = guess;
                else
                    steps = 0;
                for (; it != end && lessThan(it.key(), key); ++steps)
                    ++it;
                found = it != end && equal(it.key(), key);
            }
            m_steps[n] = steps;
            present[i] = found ? '1' : '0';
            values[i] = found ? rowValue(it.value()) : RowValue{nullptr, 0, 0};
        }
        if (!m_last || m_last->first != m_present) {
            auto known = m_plans.find(m_present);
            if (known == m_plans.end()) {
                const auto rowValue = [this](int key) {
                    if (m_hasTop.at(key))
                        return Part::Top;
                    const int index = m_rowIndex.at(key);
                    return index >= 0 && m_present.at(index) == '1' ? Part::Row : Part::Text;
                };
                known = m_plans.emplace(m_present, plan(m_template.block(), rowValue)).first;
            }
            m_last = &*known;
        }
        const Plan &rowPlan = m_last->second;
        m_plan = &rowPlan;
        qint64 length = rowPlan.length;
        for (const int i : rowPlan.rowValues)
            length += values[i].length;
        return length;
    }

    RowValue rowValue(const QVariant &value)
    {
        const int type = value.userType();
        if (type == QMetaType::QString) {
            const QString &text = *static_cast<const QString *>(value.constData());
            return RowValue{text.constData(), text.size(),
                            escapedLength(text.constData(), text.size())};
        }
        if (type == QMetaType::Int || type == QMetaType::LongLong) {
            return number(type == QMetaType::Int
                              ? *static_cast<const int *>(value.constData())
                              : *static_cast<const qlonglong *>(value.constData()));
        }
        const QString text = value.toString();
        QChar *at = m_scratch.take(text.size());
        writeText(at, text.constData(), text.size());
        return RowValue{at, text.size(), escapedLength(at, text.size())};
    }

    // The digits QString::number gives, without a string of their own.
    RowValue number(qlonglong value)
    {
        char digits[24];
        char *end = digits + sizeof(digits);
        char *c = end;
        qulonglong magnitude = value < 0 ? 0 - qulonglong(value) : qulonglong(value);
        do {
            *--c = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0)
            *--c = '-';
        const int size = int(end - c);
        QChar *at = m_scratch.take(size);
        std::transform(c, end, at, [](char d) { return QLatin1Char(d); });
        return RowValue{at, size, size};
    }

    const Template &m_template;
    QVector<QString> m_top;  // by key: the escaped top-level value
    QVector<bool> m_hasTop;  // by key
    QVector<int> m_rowIndex; // by key: its index among the row keys, or -1
    QVector<int> m_rowKeys;  // the block's keys a row may fill
    QVector<int> m_order;    // the row keys in the row's key order
    QVector<int> m_steps;    // in that order: how far on from the last key each was found
    QByteArray m_present;    // which row keys the current row has
    std::map<QByteArray, Plan> m_plans; // by the keys a row has; its nodes stay where they are
    const std::pair<const QByteArray, Plan> *m_last = nullptr;
    const Plan *m_plan = nullptr;   // the current row's
    std::vector<RowValue> m_values; // the current row's, by row key
    Scratch m_scratch;
    QVariantMap m_convertedRow; // the current row, when it is not a map itself
};

} // namespace

QString ReportPrinter::printTemplatePath()
{
    return QStringLiteral(":/templates/ru/print.html");
}

QString ReportPrinter::fillTemplate(const QString &path, const QVariantMap &record)
{
    const Template *tmpl = templateFor(path);
    if (!tmpl)
        return QString();
    Filling filling(*tmpl, record);
    return filling.fill(record);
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
#ifdef Q_OS_WIN
    // Qt's print dialog on Windows is the system's, which refuses to run without an installed
    // printer; then the report goes into a PDF file through Qt's own PDF printer.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = QFileDialog::getSaveFileName(
            nullptr, QObject::tr("Печать в файл PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return false;
        printer.setOutputFileName(file);
        printRecord(data, &printer);
        return true;
    }
#endif
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printRecord(data, &printer);
    return true;
}
