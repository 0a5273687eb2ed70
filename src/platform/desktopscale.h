#ifndef DESKTOPSCALE_H
#define DESKTOPSCALE_H

#include <QByteArray>

// How large the desktop wants the program drawn. The scene is laid out in device-independent
// pixels, and Qt scales it as one piece by the desktop's own factor, 125 % or 150 % as it is:
// rounded, 150 % would be drawn at 200 % with dialogs larger than the screen, or at 100 % with
// texts larger than their boxes.
class DesktopScale
{
public:
    // Before the GUI application is made. An X desktop names its factor by the "Xft.dpi"
    // resource; without one Qt would take the screen's measured density, often a few percent
    // off (a blurred scene) or a dense screen's (texts drawn larger than the scene around them):
    // such a desktop is at 100 %, as other toolkits take it.
    static void takeDesktopFactor();
    // Once the GUI application is made: takes back what takeDesktopFactor() told the platform
    // through the environment, so that programs started from here do not inherit it.
    static void clearPlatformHint();
    // Whether X resources in the resource manager's form name the desktop's density.
    static bool namesDensity(const QByteArray &resources);
};

#endif
