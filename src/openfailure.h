#ifndef OPENFAILURE_H
#define OPENFAILURE_H

#include <QString>

// What the user is told when no program could open a file the program handed to the desktop
// (a datasheet, the guide, an export): a box that names the file and offers its folder.
class OpenFailure
{
public:
    // Makes the opener report here: the program's own and, through setFailureHandler, the
    // office-export library's.
    static void install();
    // From any thread: the box shows on the GUI thread once it is free.
    static void report(const char *path);
    // The box itself, at once.
    static void show(const QString &path);
};

#endif
