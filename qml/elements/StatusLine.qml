import QtQuick 2.5

// A note to the user under the menu bar, where the eye comes back to after an action: dark
// text on a light plate over whatever lies below. It stays until the user's next action
// (clear()) or the next note; a press on it goes on to what lies below.
Item {
    id: line

    readonly property string text: message.text

    function msg(text) {
        message.text = text;
    }

    function clear() {
        message.text = "";
    }

    height: plate.height
    visible: message.text !== ""

    Rectangle {
        id: plate

        objectName: "notePlate"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(message.implicitWidth, line.width - 80) + 32
        height: message.height + 16
        radius: 6
        color: "#fff3c9"
        border.color: "#d9a93f"
        border.width: 1

        Text {
            id: message

            objectName: "message"
            x: 16
            y: 8
            width: parent.width - 32
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#33290f"
            font.family: "Arial"
            font.pointSize: 11
        }
    }
}
