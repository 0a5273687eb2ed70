#include "reportprinter.h"

#include <QFile>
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

// A row value's length once HTML-escaped with its line breaks as "<br/>". Row texts are long
// and rarely hold any of the five characters, so they are looked for eight at a time first.
int escapedLength(const QChar *text, int size)
{
    const ushort *c = reinterpret_cast<const ushort *>(text);
    int extra = 0;
    int i = 0;
#ifdef KALVOR_SSE2
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i gt = _mm_set1_epi16('>');
    const __m128i amp = _mm_set1_epi16('&');
    const __m128i quot = _mm_set1_epi16('"');
    const __m128i newline = _mm_set1_epi16('\n');
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + i));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)),
                         _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, quot))),
            _mm_cmpeq_epi16(v, newline));
        if (_mm_movemask_epi8(hit) == 0)
            continue;
        for (int j = i; j < i + 8; ++j)
            extra += extraOf(c[j]);
    }
#endif
    for (; i < size; ++i)
        extra += extraOf(c[i]);
    return size + extra;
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
            int index = m_keys.indexOf(key);
            if (index < 0) {
                index = m_keys.size();
                m_keys.append(key);
            }
            s.places.append(Section::Place{start + open, start + close, index});
        }
        return s;
    }

    QString m_text;
    QStringList m_keys;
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

// One filling of a call: the record's top-level values escaped once, the row block planned
// once for each combination of keys a row has, and the text written into a string of exactly
// its final length.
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
    }

    QString fill(const QVariantMap &record)
    {
        const auto topValue = [this](int key) { return m_hasTop.at(key) ? Part::Top : Part::Text; };
        const Parts head = partsFor(m_template.head(), topValue);
        if (!m_template.hasBlock()) {
            QString out(int(partsLength(head, nullptr)), Qt::Uninitialized);
            writeParts(out.data(), head, nullptr);
            return out;
        }
        const Parts tail = partsFor(m_template.tail(), topValue);

        const QVariantList list = record.value(specKey).toList();
        m_rows.reserve(size_t(list.size()));
        m_values.reserve(size_t(list.size()) * size_t(m_rowKeys.size()));
        qint64 length = partsLength(head, nullptr) + partsLength(tail, nullptr);
        for (const QVariant &element : list)
            length += addRow(element);
        if (length > std::numeric_limits<int>::max())
            return QString();

        QString out(int(length), Qt::Uninitialized);
        QChar *at = out.data();
        at = writeParts(at, head, nullptr);
        const RowValue *values = m_values.data();
        for (const Parts *row : m_rows) {
            at = writeParts(at, *row, values);
            values += m_rowKeys.size();
        }
        writeParts(at, tail, nullptr);
        return out;
    }

private:
    // A row's value of one key: its text (in the row or among the converted ones) and its
    // escaped length; -1 for a key the row does not have.
    struct RowValue
    {
        const QChar *text;
        int converted; // offset into m_converted when text is null
        int size;
        int length;
    };

    qint64 partsLength(const Parts &parts, const RowValue *values) const
    {
        qint64 length = 0;
        for (const Part &part : parts) {
            switch (part.kind) {
            case Part::Text:
                length += part.length;
                break;
            case Part::Top:
                length += m_top.at(part.start).size();
                break;
            case Part::Row:
                length += values[m_rowIndex.at(part.start)].length;
                break;
            }
        }
        return length;
    }

    QChar *writeParts(QChar *at, const Parts &parts, const RowValue *values) const
    {
        const QChar *text = m_template.text().constData();
        for (const Part &part : parts) {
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
                const RowValue &value = values[m_rowIndex.at(part.start)];
                const QChar *chars = value.text ? value.text : m_converted.data() + value.converted;
                at = value.length == value.size ? writeText(at, chars, value.size)
                                                : writeEscaped(at, chars, value.size);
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
            m_convertedRows.push_back(element.toMap());
            row = &m_convertedRows.back();
        }
        const size_t first = m_values.size();
        m_values.resize(first + size_t(m_rowKeys.size()));
        RowValue *values = m_values.data() + first;
        QByteArray &present = m_present;
        present.fill('0', m_rowKeys.size());
        // One walk over the row in key order finds every key the block asks for.
        const QStringList &keys = m_template.keys();
        auto it = row->constBegin();
        const auto end = row->constEnd();
        for (const int i : m_order) {
            const QString &key = keys.at(m_rowKeys.at(i));
            while (it != end && lessThan(it.key(), key))
                ++it;
            if (it != end && equal(it.key(), key)) {
                present[i] = '1';
                values[i] = rowValue(it.value());
            } else {
                values[i] = RowValue{nullptr, 0, 0, -1};
            }
        }
        if (!m_last || m_last->first != present) {
            auto plan = m_plans.find(present);
            if (plan == m_plans.end()) {
                const auto rowValue = [this, &present](int key) {
                    if (m_hasTop.at(key))
                        return Part::Top;
                    const int index = m_rowIndex.at(key);
                    return index >= 0 && present.at(index) == '1' ? Part::Row : Part::Text;
                };
                plan = m_plans.emplace(present, partsFor(m_template.block(), rowValue)).first;
            }
            m_last = &*plan;
        }
        m_rows.push_back(&m_last->second);
        return partsLength(m_last->second, values);
    }

    RowValue rowValue(const QVariant &value)
    {
        const int type = value.userType();
        if (type == QMetaType::QString) {
            const QString &text = *static_cast<const QString *>(value.constData());
            return RowValue{text.constData(), 0, text.size(),
                            escapedLength(text.constData(), text.size())};
        }
        const int offset = int(m_converted.size());
        if (type == QMetaType::Int || type == QMetaType::LongLong) {
            appendNumber(value.toLongLong());
            const int size = int(m_converted.size()) - offset;
            return RowValue{nullptr, offset, size, size};
        }
        const QString text = value.toString();
        m_converted.insert(m_converted.end(), text.constBegin(), text.constEnd());
        return RowValue{nullptr, offset, text.size(), escapedLength(text.constData(), text.size())};
    }

    // The digits QString::number gives, without a string of their own.
    void appendNumber(qlonglong number)
    {
        char digits[24];
        char *end = digits + sizeof(digits);
        char *c = end;
        qulonglong magnitude = number < 0 ? 0 - qulonglong(number) : qulonglong(number);
        do {
            *--c = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (number < 0)
            *--c = '-';
        for (; c != end; ++c)
            m_converted.push_back(QLatin1Char(*c));
    }

    const Template &m_template;
    QVector<QString> m_top;              // by key: the escaped top-level value
    QVector<bool> m_hasTop;              // by key
    QVector<int> m_rowIndex;             // by key: its index among the row keys, or -1
    QVector<int> m_rowKeys;              // the block's keys a row may fill
    QVector<int> m_order;                // the row keys in the row's key order
    QByteArray m_present;                // which row keys the current row has
    std::map<QByteArray, Parts> m_plans; // by the keys a row has; its nodes stay where they are
    const std::pair<const QByteArray, Parts> *m_last = nullptr;
    std::vector<const Parts *> m_rows;
    std::vector<RowValue> m_values; // m_rowKeys.size() for each row
    std::vector<QChar> m_converted; // row values that are not strings, as text
    std::vector<QVariantMap> m_convertedRows;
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
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printRecord(data, &printer);
    return true;
}
