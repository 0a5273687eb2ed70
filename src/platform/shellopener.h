#ifndef SHELLOPENER_H
#define SHELLOPENER_H

#include <QString>

// Opens a document or folder with the program the desktop associates with it. The one place
// where the program hands a path to the system, so that no path ever passes through a shell.
class ShellOpener
{
public:
    // False when the path does not exist or the opener cannot be started.
    static bool open(const QString &path);
};

#endif
