import QtQuick 2.5

// The top 70 pixels by which a frameless dialog is dragged.
MouseArea {
    id: strip

    property var dialog: null

    anchors.top: parent.top
    anchors.left: parent.left
    anchors.right: parent.right
    height: 70
    hoverEnabled: true
    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    onPressed: {
        dialog.oldX = mouse.x;
        dialog.oldY = mouse.y;
    }
    // the strip moves with the dialog, so the pressed position stays the reference; the
    // pointer moves in the dialog's own coordinates, which a dialog scaled to fit draws smaller
    onPositionChanged: {
        if (pressed && (mouse.buttons & Qt.LeftButton)) {
            dialog.x += (mouse.x - dialog.oldX) * dialog.sceneScale;
            dialog.y += (mouse.y - dialog.oldY) * dialog.sceneScale;
        }
    }
}
