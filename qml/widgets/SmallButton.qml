import QtQuick 2.5

// A small push button on the face of the panel's lists.
FieldBackground {
    id: button

    property string text: ""

    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 26
    border.color: area.containsMouse ? "#f57566" : "#c0c0c0"

    Text {
        id: label

        anchors.centerIn: parent
        anchors.verticalCenterOffset: area.pressed ? 1 : 0
        text: button.text
        color: "black"
        font.family: "Arial"
        font.bold: true
        font.pointSize: 10
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
