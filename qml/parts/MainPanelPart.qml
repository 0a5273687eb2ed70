import QtQuick 2.5
import "../elements"

// The parameter panel as the main window places it; built on first use, in the window's context.
MainPanel {
    objectName: "mainPanel"
    focus: true
    anchors.top: menuBar.bottom
    anchors.topMargin: 10
    anchors.left: modelMenu.right
    anchors.leftMargin: 10
    anchors.right: info ? info.left : parent.right
    anchors.rightMargin: 10
    height: 400
    z: 1024
    visible: root.state === "calc" && modelMenu.selectedItem !== null

    onSampleChanged: info.image = sample
}
