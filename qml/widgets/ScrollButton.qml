import QtQuick 2.5
import "../../js/palette.js" as Palette

// Arrow button at an end of a styled scroll bar; the hosting style hands over its
// hovered and pressed states (styleData.hovered, styleData.pressed).
Item {
    id: control

    property bool down: true
    property color hoverColor: Palette.SCROLL_ARROW_HOVER
    property bool hovered: false
    property bool pressed: false

    implicitWidth: 18
    implicitHeight: 18

    Rectangle {
        objectName: "face"
        width: control.width
        height: control.height
        radius: 5
        color: control.hovered ? control.hoverColor : Palette.NONE
        x: control.pressed ? 1 : (control.hovered ? -1 : 0)
        y: x

        Image {
            objectName: "arrow"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: control.down ? 2 : 0
            source: control.down ? "qrc:///img/scroll-down.png" : "qrc:///img/scroll-up.png"
        }
    }
}
