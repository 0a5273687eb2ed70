import QtQuick 2.15
import "../../qml/elements"

// Stand-ins for the main window and the result panel, which the window's flows (js/main.js) reach
// by the ids `mainWindow` and `resultPanel`: a test declares one under that id and sets what it
// needs. The library modules take them as arguments instead, and the panels take what they show
// as properties. The result panel's project list is the real one.
QtObject {
    component MainWindow: Item {
        property var options
        property bool needSave: false
        property string fileName: ""
        property string fileStamp: ""
        property string state: ""
        property int currency: 0
        property real eur: 1.0
        property real usd: 1.0
        property int changes: 0
        property string message: ""

        function resultChanged() {
            ++changes;
        }

        // the status line: the last message shown
        function msg(text, timeout) {
            message = text;
        }

        // the test declares the parts a flow reaches: nothing to build
        function build(loader) {
        }
    }

    component ResultPanel: Item {
        property int currentTab: 0
        property ListModel model: ListModel {}
        property ProjectList specModel: ProjectList {}
        // the row last brought into view
        property int shownRow: -1

        function appendToSpec(rows) {
            specModel.appendRows(rows);
        }

        function showRow(index) {
            shownRow = index;
        }
    }
}
