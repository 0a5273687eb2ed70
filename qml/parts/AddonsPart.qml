import QtQuick 2.5
import "../elements"

// The accessories panel above the project list.
Addons {
    objectName: "addonsPanel"
    anchors.top: menuBar.bottom
    anchors.topMargin: 10
    anchors.bottom: resultPanel.top
    anchors.bottomMargin: 10
    anchors.left: parent.left
    anchors.leftMargin: 10
    anchors.right: parent.right
    anchors.rightMargin: 10
    visible: root.state === "addon"
}
