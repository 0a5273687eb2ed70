import QtQuick 2.5
import QtQuick.Dialogs 1.2

MessageDialog {
    objectName: "rateError"
    title: "Invalid number"
    icon: StandardIcon.Critical
    standardButtons: StandardButton.Ok
}
