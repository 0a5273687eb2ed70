#ifndef X11WINDOWS_H
#define X11WINDOWS_H

#include <QList>
#include <QString>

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
    // Top-level windows of the display (children of the root window).
    static QList<Window> topLevel();
    // The first viewable top-level window with exactly this name, or 0.
    static quint32 findViewable(const QString &name);
    // The window that holds the keyboard focus, or 0; keys sent before a new window has it go
    // to the one before.
    static quint32 inputFocus();
    // Asks a window to close, as a window manager's close button does.
    static bool requestClose(quint32 window);
};

#endif
