import QtQuick 2.5
import QtQuick.Dialogs 1.2

MessageDialog {
    objectName: "loadError"
    title: "Error loading file"
    icon: StandardIcon.Critical
    standardButtons: StandardButton.Ok
}
