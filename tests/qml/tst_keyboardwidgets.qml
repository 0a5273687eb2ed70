import QtQuick 2.5
import QtTest 1.1
import "../../qml/widgets"

// Tabs and small buttons on the keyboard: the arrows go from tab to tab and choose it, Space
// and Enter press, and what has the keyboard is marked.
Item {
    id: root

    width: 400
    height: 100

    Row {
        TabButton { id: firstTab; text: "Первая"; width: 120 }
        TabButton { id: secondTab; text: "Вторая"; width: 120 }
        SmallButton { id: smallButton; text: "Выбрать\u2026" }
    }

    SignalSpy { id: secondTabSpy; target: secondTab; signalName: "clicked" }
    SignalSpy { id: smallSpy; target: smallButton; signalName: "clicked" }

    TestCase {
        name: "KeyboardWidgets"
        when: windowShown

        function test_arrows_choose_the_tab_beside() {
            firstTab.forceActiveFocus();
            verify(findChild(firstTab, "focusMark").visible);
            keyClick(Qt.Key_Right);
            verify(secondTab.activeFocus);
            compare(secondTabSpy.count, 1);
            // the last tab has none beside it; the small button is no tab
            keyClick(Qt.Key_Right);
            verify(secondTab.activeFocus);
            keyClick(Qt.Key_Left);
            verify(firstTab.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(secondTab.activeFocus);
        }

        function test_small_button_keys() {
            smallButton.forceActiveFocus();
            verify(Qt.colorEqual(smallButton.border.color, "#50a4d2"));
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(smallSpy.count, 2);
        }
    }
}
