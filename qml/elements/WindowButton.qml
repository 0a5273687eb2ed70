import QtQuick 2.5
import "../widgets"

// Small picture button of the window group (minimise, maximise, close).
Item {
    id: button

    property string image: ""
    property string tooltip: ""
    property int offset: 1

    signal clicked()

    function rest() {
        offset = 1;
    }

    width: 20
    height: 20

    Image {
        objectName: "picture"
        x: button.offset
        y: button.offset
        width: 18
        height: 18
        source: button.image
    }

    HoverTip {
        id: tip

        area: mouseArea
        text: button.tooltip
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        onEntered: {
            button.offset = 0;
            tip.restart();
        }
        onExited: {
            button.offset = 1;
            tip.hide();
        }
        onPressed: {
            tip.hide();
            button.offset = 2;
        }
        onReleased: {
            button.offset = 0;
            button.clicked();
        }
    }
}
