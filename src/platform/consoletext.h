#ifndef CONSOLETEXT_H
#define CONSOLETEXT_H

#include <QString>

// Text the program prints for its command line (help, version). On Windows the program is a
// GUI program: started from a console it has no output of its own, so it writes into the
// console it was started from, and started from Explorer or a shortcut, where no console
// exists, it shows the text in a box instead of saying nothing.
class ConsoleText
{
public:
    static void show(const QString &text);
};

#endif
