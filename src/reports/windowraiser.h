#ifndef WINDOWRAISER_H
#define WINDOWRAISER_H

#include <QString>

// Brings the windows of another program to the front by their titles: the office program
// titles its window with the document's name. Best effort; nothing happens where the window
// system offers no way (no display, Wayland).
class WindowRaiser
{
public:
    // Walks the top-level windows below the current foreground window and raises every one
    // whose title contains text (case-sensitive).
    static void raiseByTitle(const QString &text);
};

#endif
