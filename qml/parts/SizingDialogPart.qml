import QtQuick 2.5
import "../dialogs"

SizingDialog {
    objectName: "sizingDialog"
    transientParent: mainWindow
    onChosen: mainWindow.sizingChosen(line, room)
}
