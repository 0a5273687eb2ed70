import QtQuick 2.5
import "../elements"

// The information column, which waits beyond the scene's right edge until the window shows a
// model; its own animation slides it in and out.
Info {
    x: mainWindow.modelShown ? mainWindow.sceneWidth - width : mainWindow.sceneWidth
}
