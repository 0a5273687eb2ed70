#ifndef SHELLOPENER_H
#define SHELLOPENER_H

#include <QString>

// Opens a document or folder with the program the desktop associates with it. The one place
// where the program hands a path to the system, so that no path ever passes through a shell.
class ShellOpener
{
public:
    // Told, on a thread of the opener's own, of a path that the opener started for it could
    // not open (it ended with a failure soon after its start); the path in UTF-8.
    using FailureHandler = void (*)(const char *path);
    static void setFailureHandler(FailureHandler handler);

    // False when the path does not exist or the opener cannot be started (on Windows: when
    // the shell refuses). Whether the opener then manages goes to the failure handler.
    static bool open(const QString &path);
};

#endif
