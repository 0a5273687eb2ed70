import QtQuick 2.5
import "../../js/palette.js" as Palette

// A check box on the rounded input face; the whole box is the place to click.
Item {
    id: check

    property bool checked: false

    implicitWidth: 200
    implicitHeight: 26
    activeFocusOnTab: true

    Keys.onSpacePressed: check.checked = !check.checked

    Rectangle {
        id: box

        objectName: "box"
        width: 30
        height: check.height
        radius: height / 3
        border.color: check.activeFocus ? Palette.SELECTION : Palette.FIELD_BORDER
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Palette.FIELD_TOP }
            GradientStop { position: 1; color: Palette.FIELD_BOTTOM }
        }

        Image {
            objectName: "mark"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            source: "qrc:///img/check.png"
            visible: check.checked
        }

        MouseArea {
            objectName: "boxArea"
            anchors.fill: parent
            onClicked: check.checked = !check.checked
        }
    }
}
