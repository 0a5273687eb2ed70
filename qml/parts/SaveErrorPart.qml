import QtQuick 2.5
import QtQuick.Dialogs 1.2

MessageDialog {
    objectName: "saveError"
    title: "Ошибка сохранения файла"
    icon: StandardIcon.Critical
    standardButtons: StandardButton.Ok
}
