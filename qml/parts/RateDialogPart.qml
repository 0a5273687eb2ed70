import QtQuick 2.5
import "../dialogs"

InputDialog {
    objectName: "rateDialog"
    transientParent: mainWindow
    caption: "Изменение курса валюты"
    label: "Курс Евро"
    onAccepted: mainWindow.rateAccepted(data)
}
