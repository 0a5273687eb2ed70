import QtQuick 2.5
import QtQuick.Dialogs 1.2

// Asked before a changed project is closed; pendingAction is what runs after the answer.
MessageDialog {
    property var pendingAction: null

    objectName: "saveQuestion"
    title: "Проект изменен"
    text: "Сохранить изменения в проекте перед закрытием?"
    icon: StandardIcon.Warning
    standardButtons: StandardButton.Save | StandardButton.Discard | StandardButton.Cancel
    onAccepted: mainWindow.runPendingAction(true)
    onDiscard: mainWindow.runPendingAction(false)
    onRejected: mainWindow.dropPendingAction()
}
