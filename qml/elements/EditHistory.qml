import QtQuick 2.9
import QtQuick.Window 2.15
import "../../js/history.js" as History

// Undo and redo of the project list's edits (adding, merging, amounts, removing, clearing):
// every change of its rows is a step, and so is a change of the project's details. A new or
// opened project starts a history of its own.
Item {
    id: keeper

    // the result panel whose project list is kept
    property Item panel: null
    property var history: History.create([])
    // true while a step is being put back, so that it is not recorded as an edit
    property bool restoring: false
    property bool startPending: true
    // The rows changed since the last step. A change of currency re-prices the list and so
    // announces a change, but its rows stay; reading them all back would delay the new frame.
    property bool rowsChanged: false
    // an edit whose step is not taken yet (see schedule())
    readonly property bool pending: captureTimer.running
    // The project's details as the steps keep them: those of the last details step, and those
    // before the first one, which the steps taken before it stand for (they keep null).
    property var details: null
    property var firstDetails: null

    // a step put back that changed the project's details
    signal detailsShown(var details)

    function rows() {
        var list = [];
        var model = panel.specModel;
        for (var i = 0; i < model.count; ++i)
            list.push(panel.copyRow(model.get(i)));
        return list;
    }

    function snapshot() {
        return { rows: rows(), details: details };
    }

    // runs once after everything a user action changed, however many changes it made
    function capture() {
        if (startPending) {
            startPending = false;
            details = null;
            firstDetails = null;
            history = History.create(snapshot());
        } else if (!restoring && rowsChanged) {
            History.record(history, snapshot());
        }
        rowsChanged = false;
    }

    // The project's details changed from `before` to `after`: one step.
    function recordDetails(before, after) {
        takePendingStep();
        if (startPending)
            return;
        if (firstDetails === null)
            firstDetails = before;
        details = after;
        History.record(history, snapshot());
    }

    // Reading a long list back takes longer than a frame: the step is taken once the frame
    // that shows the edit is out, or after a moment when no frame comes (a hidden window).
    function schedule() {
        captureTimer.start();
    }

    // an undo right after an edit undoes that edit
    function takePendingStep() {
        if (captureTimer.running) {
            captureTimer.stop();
            capture();
        }
    }

    // a new project or an opened one
    function restart() {
        startPending = true;
        schedule();
    }

    // `state` put back in place of `from`, the state shown until now
    function show(state, from) {
        if (state === null)
            return;
        var now = details !== null ? details : firstDetails;
        var shownDetails = state.details !== null ? state.details : firstDetails;
        details = state.details;
        if (JSON.stringify(shownDetails) !== JSON.stringify(now))
            detailsShown(shownDetails);
        // a details step leaves the rows as they are
        if (JSON.stringify(state.rows) === JSON.stringify(from.rows))
            return;
        restoring = true;
        var model = panel.specModel;
        model.clear();
        if (state.rows.length > 0)
            panel.appendToSpec(JSON.parse(JSON.stringify(state.rows)));
        panel.specTable.current = -1;
        panel.specTable.calcSumm();
        History.replaceCurrent(history, snapshot());
        rowsChanged = false;
        restoring = false;
        panel.currentTab = 1;
        panel.changed();
    }

    function undo() {
        takePendingStep();
        var from = history.states[history.index];
        show(History.undo(history), from);
    }
    function redo() {
        takePendingStep();
        var from = history.states[history.index];
        show(History.redo(history), from);
    }

    Component.onCompleted: schedule()

    Connections {
        target: keeper.panel ? keeper.panel.specModel : null

        function onRowsInserted() { keeper.rowsChanged = true; }
        function onRowsRemoved() { keeper.rowsChanged = true; }
        function onRowsMoved() { keeper.rowsChanged = true; }
        function onDataChanged() { keeper.rowsChanged = true; }
        function onModelReset() { keeper.rowsChanged = true; }
    }

    Connections {
        target: keeper.Window.window
        enabled: captureTimer.running

        // after the swap's other listeners, which time the frame
        function onFrameSwapped() { Qt.callLater(keeper.takePendingStep); }
    }

    Timer {
        id: captureTimer

        interval: 200
        onTriggered: keeper.capture()
    }

    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: keeper.panel !== null && keeper.panel.visible
        onActivated: keeper.undo()
    }

    Shortcut {
        // Ctrl+Shift+Z on every desktop, Ctrl+Y as well on Windows
        sequences: [StandardKey.Redo]
        enabled: keeper.panel !== null && keeper.panel.visible
        onActivated: keeper.redo()
    }
}
