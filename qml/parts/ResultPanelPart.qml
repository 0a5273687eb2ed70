import QtQuick 2.5
import "../elements"

// The calculation and project list tabs at the bottom of the main window.
ResultPanel {
    id: resultPanelPart

    objectName: "resultPanel"
    currency: mainWindow.currency
    eur: mainWindow.eur
    usd: mainWindow.usd

    // a change of the project's details, as one step of the list's history
    function recordDetails(before, after) { specModel.recordDetails(before, after); }

    onChanged: mainWindow.resultChanged()
    onMessage: mainWindow.msg(text)
    onRoomDialogRequested: mainWindow.openRoomDialog(room, index)
    onRowDiscountRequested: mainWindow.openRowDiscount(index)
    onTermsRequested: mainWindow.openTerms()
    onSizingRequested: mainWindow.openSizingForRoom(room)

    // A press in the panel gives it the keyboard, so that Ctrl+Z undoes the project list's
    // edits rather than the last typing in a parameter box; the press goes on as it would.
    MouseArea {
        anchors.fill: parent
        z: 100000
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: {
            resultPanelPart.forceActiveFocus();
            mouse.accepted = false;
        }
    }

    EditHistory {
        objectName: "specHistory"
        panel: resultPanelPart
        onDetailsShown: mainWindow.applyDetails(details)
    }
}
