/*
 * Splits a member description into its name and the literal values written between its
 * parentheses, without touching any automation server.
 */
#include "automationobject.h"

#include <QRegularExpression>

AutomationObject::AutomationObject(QObject *parent) : QObject(parent) {}

AutomationObject::~AutomationObject() = default;

QString AutomationObject::memberName(const QString &description)
{
    const int paren = description.indexOf(QLatin1Char('('));
    return (paren < 0 ? description : description.left(paren)).trimmed();
}

QVariantList AutomationObject::literalArguments(const QString &description)
{
    const int open = description.indexOf(QLatin1Char('('));
    const int close = description.lastIndexOf(QLatin1Char(')'));
    // Leaves early without parentheses or with nothing between them. For "Insert(-4121)" open is 6
    // and close is 12, so mid(7, 5) below yields "-4121".
    if (open < 0 || close <= open + 1)
        return {};
    QVariantList values;
    // Every comma separates, so a quoted value cannot contain one. A single part that is no
    // literal empties the whole list.
    const QStringList parts = description.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    static const QRegularExpression quoted(QStringLiteral("^\"(.*)\"$"));
    for (QString part : parts) {
        part = part.trimmed();
        bool isInt = false;
        const int number = part.toInt(&isInt);
        if (isInt)
            values << number;
        else if (part == QLatin1String("true") || part == QLatin1String("false"))
            values << (part == QLatin1String("true"));
        else if (const auto m = quoted.match(part); m.hasMatch())
            values << m.captured(1);
        else
            return {}; // a type list such as "const QVariant&" or "const &QVariant"
    }
    return values;
}
