import QtQuick 2.5
import "../../js/palette.js" as Palette

// One target of the export drop-down.
Rectangle {
    id: entry

    property string text: ""
    // the menu bar's one font instance names the family, rather than one instance per button
    property string fontFamily: ""
    property string image: ""
    // marked by the keys or the pointer
    property bool highlighted: false

    signal clicked()
    signal pointed()
    signal left()

    width: 200
    height: 58
    color: highlighted || mouseArea.containsMouse ? Palette.MENU_PRESSED : Palette.SLATE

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
        color: Palette.TEXT_ON_DARK
        font.family: entry.fontFamily
        font.bold: true
        font.pointSize: 12
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        onEntered: entry.pointed()
        onExited: entry.left()
        onClicked: entry.clicked()
    }
}
