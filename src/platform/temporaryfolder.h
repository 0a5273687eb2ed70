#ifndef TEMPORARYFOLDER_H
#define TEMPORARYFOLDER_H

#include <QString>

// Where the program puts the files it hands to other programs (exports, downloaded
// installers). The user's temporary folder may be unusable (unset, missing, read-only); then
// the system's own one stands in, and nothing is ever written to a bare "/".
class TemporaryFolder
{
public:
    // The user's temporary folder when it can be written, else the system's; empty when
    // neither can.
    static QString path();
    // The system's own temporary folder, whatever the user's environment says.
    static QString systemPath();
    // A new folder below parent that only this user may enter, named prefix and a random
    // part; it stays after the program ends. Empty when it cannot be created.
    static QString createPrivate(const QString &parent, const QString &prefix);
    // The program's own folder below parent, the same at every call ("kalvor-" and the user's
    // number): made by the program when missing, and used only while it is a folder, not a
    // link, of this user that no one else may enter. Where the name is held by anything else,
    // a new private folder stands in. Empty when neither can be had.
    static QString ownFolder(const QString &parent);
    // Whether a file of the folder can be made: an absolute, writable folder.
    static bool isUsable(const QString &folder);
};

#endif
