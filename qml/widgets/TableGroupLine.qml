import QtQuick 2.7
import "../../js/rooms.js" as Rooms
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// A room's line in the project list: its name, the output of its radiators against its load
// (a shortfall in the warning colour) and the sum of its rows. A right press asks for the
// room's menu, a double click for its dialog.
Rectangle {
    id: line

    property var room: null
    // { count, power, sum } of the room's rows, or null for none
    property var figures: null
    property int decNumbers: 0
    property string currencyName: ""
    readonly property real output: figures ? figures.power : 0
    readonly property var balance: room ? Rooms.balance(room.load, output) : null

    // global coordinates of the press
    signal menuRequested(real x, real y)
    signal editRequested()

    height: 34
    color: Palette.TABLE_GROUP
    border.color: Palette.TABLE_LINE
    border.width: 1

    Row {
        x: 10
        height: parent.height
        spacing: 14

        Text {
            objectName: "roomName"
            anchors.verticalCenter: parent.verticalCenter
            text: line.room ? "Помещение «" + line.room.name + "»" : ""
            color: Palette.TEXT_HIGHLIGHT
            font.family: "Arial"
            font.bold: true
            font.pointSize: 10
        }
        Text {
            objectName: "roomFigures"
            anchors.verticalCenter: parent.verticalCenter
            text: line.room ? (line.room.load > 0
                               ? "нагрузка " + Utils.splitDigits(line.room.load, 0) + " Вт, " : "")
                              + "радиаторы " + Utils.splitDigits(line.output, 0) + " Вт" : ""
            color: Palette.TEXT_ON_DARK
            font.family: "Arial"
            font.bold: true
            font.pointSize: 10
        }
        Text {
            objectName: "roomBalance"
            anchors.verticalCenter: parent.verticalCenter
            visible: line.balance !== null
            text: line.room ? Rooms.balanceText(line.room.load, line.output) : ""
            color: line.balance && line.balance.short ? Palette.TEXT_WARNING : Palette.TEXT_HIGHLIGHT
            font.family: "Arial"
            font.bold: true
            font.pointSize: 10
        }
    }

    Text {
        objectName: "roomSum"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: line.figures && line.figures.count > 0
              ? Utils.splitDigits(line.figures.sum, line.decNumbers) : ""
        color: Palette.TEXT_ON_DARK
        font.family: "Arial"
        font.bold: true
        font.pointSize: 10
    }

    MouseArea {
        objectName: "groupArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: {
            if (mouse.button !== Qt.RightButton)
                return;
            var p = mapToGlobal(mouse.x, mouse.y);
            line.menuRequested(p.x, p.y);
        }
        onDoubleClicked: line.editRequested()
    }
}
