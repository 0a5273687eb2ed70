import QtQuick 2.5
import "../elements"

// The calculation and project list tabs at the bottom of the main window.
ResultPanel {
    objectName: "resultPanel"
    anchors.left: parent.left
    anchors.right: info ? info.left : parent.right
    y: mainWindow.minY
    height: mainWindow.sceneHeight - y
    visible: root.state === "calc" || root.state === "addon"

    onChanged: mainWindow.resultChanged()
}
