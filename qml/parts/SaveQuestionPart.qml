import QtQuick 2.5
import QtQuick.Dialogs 1.2

// Asked before a changed project is closed; pendingAction is what runs after the answer.
// The answer is taken from the button pressed: the box raises "accepted" twice for Save.
MessageDialog {
    property var pendingAction: null

    objectName: "saveQuestion"
    title: "Проект изменен"
    text: "Сохранить изменения в проекте перед закрытием?"
    icon: StandardIcon.Warning
    standardButtons: StandardButton.Save | StandardButton.Discard | StandardButton.Cancel
    onButtonClicked: mainWindow.answerSaveQuestion(clickedButton === StandardButton.Save ? "save"
        : clickedButton === StandardButton.Discard ? "discard" : "cancel")
    // closed without a button: the project stays
    onRejected: mainWindow.answerSaveQuestion("cancel")
}
