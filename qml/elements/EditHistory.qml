import QtQuick 2.9

// The keys of the project list's undo history (adding, merging, amounts, removing, clearing,
// and the project's details), which the list itself keeps: Ctrl+Z and Ctrl+Shift+Z while the
// panel shows.
Item {
    id: keys

    // the result panel whose project list is kept
    property Item panel: null
    // an edit whose step is not complete yet
    readonly property bool pending: panel !== null && panel.specModel.pending

    // a step put back that changed the project's details
    signal detailsShown(var details)

    function undo() {
        panel.specModel.undo();
    }

    function redo() {
        panel.specModel.redo();
    }

    Connections {
        target: keys.panel ? keys.panel.specModel : null

        function onDetailsShown(details) { keys.detailsShown(details); }
    }

    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: keys.panel !== null && keys.panel.visible
        onActivated: keys.undo()
    }

    Shortcut {
        // Ctrl+Shift+Z on every desktop, Ctrl+Y as well on Windows
        sequences: [StandardKey.Redo]
        enabled: keys.panel !== null && keys.panel.visible
        onActivated: keys.redo()
    }
}
