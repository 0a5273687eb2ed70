import QtQuick 2.5
import "../../../js/palette.js" as Palette

// One row of an open selection list.
Rectangle {
    id: row

    property string text: ""
    property string swatch: ""
    property bool marked: false

    signal chosen()
    signal pointed()

    color: area.containsMouse || marked ? Palette.LIST_ROW_MARKED : Palette.LIST_GROUND

    Rectangle {
        id: swatchBox

        objectName: "swatch"
        visible: row.swatch !== ""
        x: 6
        y: 3
        width: visible ? row.height - 6 : 0
        height: row.height - 6
        color: visible ? row.swatch : Palette.NONE
    }

    Text {
        anchors.left: swatchBox.visible ? swatchBox.right : parent.left
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        font.family: "Arial"
        font.bold: true
        font.pointSize: 11
        elide: Text.ElideRight
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onEntered: row.pointed()
        onPressed: row.chosen()
    }
}
