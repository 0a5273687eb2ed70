import QtQuick 2.5
import "../dialogs"

AboutDialog {
    objectName: "aboutDialog"
    transientParent: mainWindow
}
