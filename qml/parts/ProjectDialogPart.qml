import QtQuick 2.5
import "../dialogs"

NewProjectDialog {
    objectName: "projectDialog"
    transientParent: mainWindow
    onAccepted: mainWindow.projectAccepted(data)
}
