#include "directionisolate.h"

namespace {

const QChar firstStrongIsolate(0x2068);
const QChar popIsolate(0x2069);

bool opensIsolate(QChar c)
{
    return c.unicode() >= 0x2066 && c.unicode() <= 0x2068;
}

// Where a paragraph of a document may end, and with it every isolate.
bool breaksLine(QChar c)
{
    return c.direction() == QChar::DirB || c.unicode() == 0x2028;
}

// The line inside an isolate of its own: a closing mark without its opening one would end
// the outer isolate early and is left out; isolates the line leaves open are closed.
void appendIsolated(const QString &line, QString &out)
{
    if (!DirectionIsolate::affectsDirection(line)) {
        out += line;
        return;
    }
    out += firstStrongIsolate;
    int open = 0;
    for (const QChar c : line) {
        if (opensIsolate(c)) {
            ++open;
        } else if (c == popIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        out += c;
    }
    out += QString(open + 1, popIsolate);
}

} // namespace

bool DirectionIsolate::affectsDirection(const QString &value)
{
    for (int i = 0; i < value.size(); ++i) {
        uint code = value.at(i).unicode();
        if (value.at(i).isHighSurrogate() && i + 1 < value.size() &&
            value.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(value.at(i), value.at(++i));
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

QString DirectionIsolate::isolated(const QString &value)
{
    if (!affectsDirection(value))
        return value;
    QString out;
    out.reserve(value.size() + 4);
    int start = 0;
    for (int i = 0; i < value.size(); ++i) {
        if (breaksLine(value.at(i))) {
            appendIsolated(value.mid(start, i - start), out);
            out += value.at(i);
            start = i + 1;
        }
    }
    appendIsolated(value.mid(start), out);
    return out;
}
