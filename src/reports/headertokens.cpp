/*
 * Fills numbered tokens in template text, one index at a time over the running result.
 */
#include "headertokens.h"

QString HeaderTokens::token(int index)
{
    return QLatin1Char('$') + QString::number(index);
}

bool HeaderTokens::continuesToken(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString HeaderTokens::filled(const QString &text, const QStringList &values)
{
    QString result = text;
    for (int k = 0; k < values.size(); ++k) {
        const QString name = token(k);
        for (int at = result.indexOf(name); at >= 0; at = result.indexOf(name, at)) {
            const int end = at + name.size();
            // For "$1" in "$10 $1" the match at 0 is skipped and the search resumes at 2.
            if (end < result.size() && continuesToken(result.at(end))) {
                at = end;
                continue;
            }
            result.replace(at, name.size(), values.at(k));
            // Stepping past the value keeps one that contains its own token from being replaced
            // endlessly.
            at += values.at(k).size();
        }
    }
    return result;
}
