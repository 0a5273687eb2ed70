#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QString>
#include <QStringList>

// What the program is asked on its command line: a project file to open, or only its help or
// its version. The options of the framework itself (-platform, -style ...) are its own.
class CommandLine
{
public:
    // The arguments with the program first, as the application object has them once the
    // framework has taken its own options out.
    static CommandLine parse(const QStringList &arguments);

    // Prints the help or the version when the raw command line asks for one, without starting
    // the GUI (no display is needed); true when it did, and the program has nothing more to do.
    static bool printIfAsked(int argc, char *argv[]);

    bool helpWanted = false;
    bool versionWanted = false;
    // an option the program does not know, as the parser words it
    QString error;
    QStringList files;

    // The status line's note of the files named after the first, which are not opened; empty
    // when there are none.
    QString notOpenedText() const;
};

#endif
