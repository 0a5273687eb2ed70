import QtQuick 2.5
import QtTest 1.0
import "../../qml/elements"

// The parameter panel with a real result panel, as the main window holds them.
Item {
    id: mainWindow

    property int currency: 0
    property real eur: 80.5
    property real usd: 60

    width: 1366
    height: 860

    MainPanel {
        id: mainPanel

        x: 200
        width: 860
        height: 400
        z: 1024
    }

    ResultPanel {
        id: resultPanel

        y: 430
        width: 1066
        height: 430
    }

    TestCase {
        id: tc

        name: "MainPanel"
        when: windowShown

        function child(name) {
            var item = findChild(mainPanel, name);
            verify(item, "no " + name);
            return item;
        }

        function test_smoke() {
            mainPanel.currentElementId = 0;
            compare(resultPanel.model.count, 1);
            wait(5000);
        }
    }
}
