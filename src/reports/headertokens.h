#ifndef HEADERTOKENS_H
#define HEADERTOKENS_H

#include <QString>
#include <QStringList>

// The header tokens of the office templates: "$" and a value's index. A token ends where its
// digits end, so "$10" is never read as "$1" followed by "0"; every filler keeps to this.
class HeaderTokens
{
public:
    static QString token(int index);
    // Whether a character after a token's text makes it a longer token.
    static bool continuesToken(QChar c);
    // The text with every token replaced by its value, in ascending index order over the
    // whole text, so that a value bringing in a later token gets it replaced too.
    static QString filled(const QString &text, const QStringList &values);
};

#endif
