#ifndef UPDATEVERSION_H
#define UPDATEVERSION_H

// A program version. A 0 in the revision or the build of the left operand stands for any
// value there: the comparison stops at it and the two count as equal.
struct UpdateVersion
{
    int major = 0;
    int revision = 0;
    int build = 0;

    bool operator<(const UpdateVersion &other) const;
    bool operator>(const UpdateVersion &other) const;
};

#endif
