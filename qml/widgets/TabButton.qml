import QtQuick 2.5

// A tab of the result panel: gray while selected, blue otherwise.
Item {
    id: tab

    property string text: ""
    property bool selected: false
    readonly property string pieces: selected ? "graytab" : "bluetab"

    signal clicked()

    implicitWidth: 250
    implicitHeight: 40

    Item {
        id: face

        objectName: "face"
        width: tab.width
        height: tab.height
        x: area.pressed ? 1 : 0
        y: x

        Image {
            id: leftPiece

            width: 6
            height: parent.height
            source: "qrc:///img/" + tab.pieces + "-left.png"
        }

        Image {
            id: rightPiece

            anchors.right: parent.right
            width: 6
            height: parent.height
            source: "qrc:///img/" + tab.pieces + "-right.png"
        }

        Image {
            id: topPiece

            anchors.left: leftPiece.right
            anchors.right: rightPiece.left
            height: 5
            source: "qrc:///img/" + tab.pieces + "-top.png"
            fillMode: Image.TileHorizontally
        }

        Rectangle {
            anchors.left: leftPiece.right
            anchors.right: rightPiece.left
            anchors.top: topPiece.bottom
            anchors.bottom: parent.bottom
            color: tab.selected ? "#4a4747" : "#33a1ce"
        }

        Text {
            objectName: "caption"
            anchors.centerIn: parent
            text: tab.text
            color: "white"
            font.family: "Vollkorn"
            font.weight: Font.DemiBold
            font.pointSize: 12
        }
    }

    MouseArea {
        id: area

        objectName: "tabArea"
        anchors.fill: parent
        onReleased: tab.clicked()
    }
}
