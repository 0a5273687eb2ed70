import QtQuick 2.5
import "../dialogs"

// The open project's details, changed without touching its list.
NewProjectDialog {
    objectName: "propertiesDialog"
    transientParent: mainWindow
    caption: "Свойства проекта"
    acceptText: "Ок"
    onAccepted: mainWindow.propertiesAccepted(data)
}
