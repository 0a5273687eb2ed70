import QtQuick 2.5

// Message line at the bottom of the window.
Item {
    id: line

    function msg(message, timeout) {
        text.text = message;
        clearTimer.stop();
        if (timeout > 0) {
            clearTimer.interval = timeout * 1000;
            clearTimer.start();
        }
    }

    height: 40

    Text {
        id: text

        objectName: "message"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 5
        horizontalAlignment: Text.AlignRight
    }

    Timer {
        id: clearTimer

        repeat: false
        onTriggered: text.text = ""
    }
}
