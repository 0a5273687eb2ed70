import QtQuick 2.5
import "../../js/palette.js" as Palette

// A fixed column head of the accessories panel, with the column's separator line below it.
Item {
    id: head

    property alias text: label.text
    property alias horizontalAlignment: label.horizontalAlignment
    property color borderColor: Palette.GRID_LINE
    // how far the separator runs below the head
    property real lineHeight: 0

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: -1
        anchors.rightMargin: -1
        color: Palette.NONE
        border.color: head.borderColor
        border.width: 1
    }

    Text {
        id: label

        objectName: "text"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        verticalAlignment: Text.AlignVCenter
        clip: true
        color: Palette.TEXT_ON_LIGHT
        font.family: "Arial"
        font.bold: true
        font.pointSize: 11
    }

    Rectangle {
        objectName: "separator"
        x: head.width
        y: head.height
        width: 1
        height: Math.max(0, head.lineHeight)
        color: head.borderColor
    }
}
