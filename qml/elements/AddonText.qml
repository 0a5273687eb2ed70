import QtQuick 2.5
import "../../js/palette.js" as Palette

// A text cell of an accessory row, wrapped within the cell and anchored to its top.
Item {
    property alias text: label.text
    property alias textFormat: label.textFormat
    property alias horizontalAlignment: label.horizontalAlignment
    property alias wrapMode: label.wrapMode

    Text {
        id: label

        objectName: "text"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 6
        anchors.bottomMargin: 4
        verticalAlignment: Text.AlignTop
        wrapMode: Text.WordWrap
        clip: true
        color: Palette.TEXT_ON_LIGHT
        font.family: "Arial"
        font.bold: false
        font.pointSize: 11
    }
}
