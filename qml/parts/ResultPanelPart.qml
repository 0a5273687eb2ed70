import QtQuick 2.5
import "../elements"

// The calculation and project list tabs at the bottom of the main window.
ResultPanel {
    id: resultPanelPart

    objectName: "resultPanel"

    // a change of the project's details, as one step of the history
    function recordDetails(before, after) { specHistory.recordDetails(before, after); }

    onChanged: {
        mainWindow.resultChanged();
        specHistory.schedule();
    }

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
        id: specHistory

        objectName: "specHistory"
        panel: resultPanelPart
        onDetailsShown: mainWindow.applyDetails(details)
    }

    // a project of its own gets a history of its own
    Connections {
        target: mainWindow
        function onOptionsChanged() { specHistory.restart(); }
    }
}
