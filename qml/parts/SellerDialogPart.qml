import QtQuick 2.5
import "../dialogs"

SellerDialog {
    objectName: "sellerDialog"
    transientParent: mainWindow
    onAccepted: mainWindow.sellerAccepted(details)
}
