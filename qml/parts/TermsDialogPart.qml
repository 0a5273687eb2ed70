import QtQuick 2.5
import "../dialogs"

TermsDialog {
    objectName: "termsDialog"
    transientParent: mainWindow
    onAccepted: mainWindow.termsAccepted(terms)
}
