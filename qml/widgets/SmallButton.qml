import QtQuick 2.5
import "../../js/palette.js" as Palette

// A small push button on the face of the panel's lists.
FieldBackground {
    id: button

    property string text: ""

    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 26
    // the selection blue marks the button that has the keyboard
    border.color: activeFocus ? Palette.SELECTION : (area.containsMouse ? Palette.CORAL : Palette.FIELD_BORDER)
    // reached by Tab like any desktop button; Space and Enter press it
    activeFocusOnTab: enabled

    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Text {
        id: label

        anchors.centerIn: parent
        anchors.verticalCenterOffset: area.pressed ? 1 : 0
        text: button.text
        color: Palette.TEXT_ON_LIGHT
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
