/*
 * Compares major, then revision, then build. The operators do not mirror each other: 0.9.0 < 0.9.1
 * is false because the left build is 0, while 0.9.1 > 0.9.0 is true.
 */
#include "updateversion.h"

bool UpdateVersion::operator<(const UpdateVersion &other) const
{
    if (major != other.major)
        return major < other.major;
    if (revision == 0)
        return false;
    if (revision != other.revision)
        return revision < other.revision;
    if (build == 0)
        return false;
    return build < other.build;
}

bool UpdateVersion::operator>(const UpdateVersion &other) const
{
    if (major != other.major)
        return major > other.major;
    if (revision == 0)
        return false;
    if (revision != other.revision)
        return revision > other.revision;
    if (build == 0)
        return false;
    return build > other.build;
}
