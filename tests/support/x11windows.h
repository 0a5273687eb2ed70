#ifndef X11WINDOWS_H
#define X11WINDOWS_H

#include <QList>
#include <QString>
#include <QVector>

// What another process shows on the X display named by DISPLAY: used to watch the real
// program from outside, as a user sees it.
class X11Windows
{
public:
    struct Window
    {
        quint32 id = 0;
        QString name;
        bool viewable = false;
    };

    static bool available();
    // Top-level windows of the display (children of the root window), and the clients that a
    // window manager has put into frames of its own.
    static QList<Window> topLevel();
    // The first viewable top-level window with exactly this name, or 0.
    static quint32 findViewable(const QString &name);
    // A hash of the pixels a viewable window shows, of all of it or of its part from
    // fromHeight (a fraction of its height) down; 0 when they cannot be read.
    static uint contentHash(quint32 window, double fromHeight = 0);
    // Whether a window manager has announced itself on the display.
    static bool windowManagerRunning();
    // Whether the window carries a picture for task bars and window switchers.
    static bool hasIcon(quint32 window);
    // The window that holds the keyboard focus, or 0; keys sent before a new window has it go
    // to the one before.
    static quint32 inputFocus();
    // Asks a window to close, as a window manager's close button does.
    static bool requestClose(quint32 window);
    // Moves the pointer to the screen's bottom right corner: left over a button by an earlier
    // test, it would bring up that button's tooltip, a window of its own.
    static bool parkPointer();
};

#endif
