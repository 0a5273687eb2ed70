import QtQuick 2.5
import ".."
import "../../js/palette.js" as Palette

// The push button of the interface, drawn from picture pieces.
Item {
    id: button

    property string text: ""
    property string tooltip: ""
    property int offset: 0

    signal clicked()

    implicitWidth: caption.implicitWidth + 30
    implicitHeight: 30
    // reached by Tab like any desktop button; Space and Enter press it
    activeFocusOnTab: enabled

    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Fonts { id: fonts }

    Item {
        id: face

        objectName: "face"
        width: button.width
        height: button.height
        x: button.offset
        y: button.offset

        // Each piece reaches a pixel under its neighbours, which are drawn over it: scaled by a
        // fraction, pieces that only meet would leave light and dark seams between them.
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            color: Palette.BUTTON_BLUE
        }

        Image {
            anchors.left: leftCap.right
            anchors.right: rightCap.left
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            anchors.top: parent.top
            height: 5
            source: "qrc:///img/bluebutton-top.png"
            fillMode: Image.TileHorizontally
        }

        Image {
            anchors.left: leftCap.right
            anchors.right: rightCap.left
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            anchors.bottom: parent.bottom
            height: 5
            source: "qrc:///img/bluebutton-bottom.png"
            fillMode: Image.TileHorizontally
        }

        Image {
            id: leftCap
            x: 0
            width: 6
            height: parent.height
            source: "qrc:///img/bluebutton-left.png"
            fillMode: Image.Stretch
        }

        Image {
            id: rightCap
            anchors.right: parent.right
            width: 6
            height: parent.height
            source: "qrc:///img/bluebutton-right.png"
            fillMode: Image.Stretch
        }

        Text {
            id: caption

            objectName: "caption"
            anchors.centerIn: parent
            text: button.text
            font.family: fonts.fontRobotoBlack
            font.weight: Font.Black
            font.pointSize: 12
            color: button.enabled ? Palette.TEXT_ON_DARK : Palette.TEXT_MUTED
        }

        Rectangle {
            objectName: "focusMark"
            anchors.fill: parent
            anchors.margins: 3
            radius: 3
            color: Palette.NONE
            border.color: Palette.FOCUS_MARK
            border.width: 1
            visible: button.activeFocus
        }
    }

    HoverTip {
        id: tip

        area: mouseArea
        text: button.tooltip
    }

    MouseArea {
        id: mouseArea

        objectName: "mouseArea"
        anchors.fill: parent
        hoverEnabled: true
        onEntered: {
            button.offset = -1;
            tip.restart();
        }
        onExited: {
            button.offset = 0;
            tip.hide();
        }
        onPressed: {
            tip.hide();
            button.offset = 1;
        }
        // raised wherever the pointer is let go
        onReleased: {
            button.clicked();
            button.offset = -1;
        }
    }
}
