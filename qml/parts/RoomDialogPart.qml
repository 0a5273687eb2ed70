import QtQuick 2.5
import "../dialogs"

RoomDialog {
    objectName: "roomDialog"
    transientParent: mainWindow
    onAccepted: mainWindow.roomAccepted(room, name, load, row)
}
