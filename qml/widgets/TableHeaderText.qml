import QtQuick 2.5
import "../../js/palette.js" as Palette

// A header box of a table. It tells the table where its column lies whenever it is
// created, moved or resized, and every cell of the column follows that entry.
Rectangle {
    id: header

    property Item table: null
    property int column: 0
    property alias text: label.text

    function register() {
        if (table)
            table.setPosition(column, x, width);
    }

    color: Palette.NONE
    border.color: Palette.TABLE_LINE
    border.width: 1

    onXChanged: register()
    onWidthChanged: register()
    onTableChanged: register()
    Component.onCompleted: register()

    Text {
        id: label

        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Palette.TEXT_HIGHLIGHT
        font.family: "Arial"
        font.bold: true
        font.pointSize: 11
        elide: Text.ElideRight
    }
}
