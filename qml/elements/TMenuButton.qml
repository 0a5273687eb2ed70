import QtQuick 2.5
import "../../js/palette.js" as Palette

// One model of the model menu.
Rectangle {
    id: item

    property int rid: 0
    property string text: ""
    property int itemIndex: -1
    property bool isLastItem: false
    property bool selected: false
    property bool delim: true
    // the model menu has the keyboard, and the arrows start here
    property bool focusMarked: false
    // the menu's one font instance names the family, rather than one instance per button
    property string fontFamily: ""

    signal clicked()

    width: 160
    height: 50
    color: selected ? Palette.SELECTION : Palette.CORAL_VEIL

    Text {
        objectName: "name"
        anchors.centerIn: parent
        text: item.text
        color: mouseArea.containsMouse ? Palette.MODEL_HOVER_TEXT : Palette.TEXT_ON_DARK
        font.family: item.fontFamily
        font.bold: true
        font.pointSize: mouseArea.containsMouse ? 15 : 14
    }

    Image {
        objectName: "arrow"
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        visible: item.selected
        source: "qrc:///img/tmenu/arrow.png"
    }

    Image {
        objectName: "delim"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        visible: !item.isLastItem && !item.selected && item.delim
        source: "qrc:///img/tmenu/delim.png"
    }

    Image {
        objectName: "footer"
        y: item.height
        width: item.width
        height: 3
        visible: item.isLastItem
        source: item.selected ? "qrc:///img/tmenu/footer-s.png" : "qrc:///img/tmenu/footer.png"
        fillMode: Image.TileHorizontally
    }

    Rectangle {
        objectName: "focusMark"
        anchors.fill: parent
        anchors.margins: 3
        radius: 3
        color: Palette.NONE
        border.color: Palette.FOCUS_MARK
        border.width: 1
        visible: item.focusMarked
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        onClicked: item.clicked()
    }
}
