import QtQuick 2.5
import "../dialogs"

// A row's own discount in per cent; empty leaves the row to the project's discount.
InputDialog {
    property int row: -1

    objectName: "rowDiscountDialog"
    transientParent: mainWindow
    caption: "Скидка на позицию"
    label: "Скидка, %"
    onAccepted: mainWindow.rowDiscountAccepted(row, data)
}
