import QtQuick 2.5
import "../../js/palette.js" as Palette

// A box of the total row, in the header's text style.
Rectangle {
    property alias text: label.text

    color: Palette.NONE
    border.color: Palette.TABLE_LINE
    border.width: 1

    Text {
        id: label

        objectName: "text"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        color: Palette.TEXT_HIGHLIGHT
        font.family: "Arial"
        font.bold: true
        font.pointSize: 11
    }
}
