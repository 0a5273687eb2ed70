#ifndef SCENERENDERER_H
#define SCENERENDERER_H

#include <QString>

// Which scene renderer suits this machine. Where OpenGL can only be a software rasteriser, every
// frame redraws the whole window on the processor (a blinking cursor or a spinning icon then
// keeps cores busy); the framework's software renderer redraws only what changed.
class SceneRenderer
{
public:
    // True when no graphics device is there to draw with: no render node among the devices of
    // deviceFolder, or OpenGL told to draw in software. Never on Windows, whose drivers decide.
    static bool onlySoftwareRaster(const QString &deviceFolder = QStringLiteral("/dev/dri"));
    // Takes the software renderer on such a machine unless the user chose a renderer; called
    // before the GUI application is made.
    static void choose();
    // Once the first window is shown: takes back what choose() told the platform through the
    // environment (read when the first window is made), so that programs started from here
    // (the office suite, an installer) do not inherit it.
    static void clearPlatformHint();
};

#endif
