import QtQuick 2.5
import ".."

// One target of the export drop-down.
Rectangle {
    id: entry

    property string text: ""
    property string image: ""

    signal clicked()

    width: 200
    height: 58
    color: mouseArea.containsMouse ? "black" : "#3e4045"

    Fonts { id: fonts }

    Image {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        source: entry.image
    }

    Text {
        anchors.fill: parent
        anchors.leftMargin: 64
        anchors.topMargin: 10
        verticalAlignment: Text.AlignVCenter
        clip: true
        text: entry.text
        color: "white"
        font.family: fonts.fontRobotoMedium
        font.bold: true
        font.pointSize: 12
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        onClicked: entry.clicked()
    }
}
