import QtQuick 2.5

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
    color: selected ? "#50a4d2" : "#d0f57566"

    Text {
        objectName: "name"
        anchors.centerIn: parent
        text: item.text
        color: mouseArea.containsMouse ? "#ffffe0" : "white"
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
        color: "transparent"
        border.color: "white"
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
