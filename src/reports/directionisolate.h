#ifndef DIRECTIONISOLATE_H
#define DIRECTIONISOLATE_H

#include <QString>

// A value put into a document among the template's own text keeps its writing direction to
// itself: a right-to-left override typed into a phone number must not turn the e-mail after
// it around. Such a value is wrapped, line by line, in the Unicode first-strong isolate and
// its closing mark; one that could not change the direction of anything is left as it is.
class DirectionIsolate
{
public:
    static QString isolated(const QString &value);
    // Whether the value holds right-to-left letters or directional formatting.
    static bool affectsDirection(const QString &value);
};

#endif
