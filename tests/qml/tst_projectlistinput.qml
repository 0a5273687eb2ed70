import QtQuick 2.5
import QtTest 1.1
import QtQuick.Dialogs 1.2
import "../support"
import "../../js/addons.js" as AddonsCatalogue

// The project list of the real main window under the keyboard and the wheel: Tab reaches the
// rows, the arrows move through them, Enter edits a row's amount, and a wheel turn over an
// amount box scrolls the list unless that box holds the keyboard.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {
        name: "ProjectListInput"

        property var panel: null
        property var list: null

        // twenty accessories in the project list, shown and unchanged
        function fill() {
            start();
            newProject();
            chooseModel(0);
            panel = part("resultPanel");
            for (var i = 0; i < 20; ++i)
                panel.specModel.append(AddonsCatalogue.specRow(AddonsCatalogue.ADDONS[i].art, i, 1 + i));
            win.needSave = false;
            panel.currentTab = 1;
            list = findChild(part("specTable"), "rows");
            tryVerify(function () { return list.itemAtIndex(0) !== null; });
            settled();
        }

        function amountBox(row) {
            var item = list.itemAtIndex(row);
            verify(item, "row " + row + " is not shown");
            var box = findChild(item, "amountBox");
            verify(box, "no amount box in row " + row);
            return box;
        }

        // a notch of the wheel with the pointer over the middle of that item
        function wheelOver(item, delta) {
            var scroller = findChild(part("specTable"), "scroller");
            var p = item.mapToItem(scroller, item.width / 2, item.height / 2);
            mouseWheel(scroller, p.x, p.y, 0, delta);
        }

        function keys(key, modifiers) {
            win.requestActivate();
            tryCompare(win, "active", true);
            keyClick(key, modifiers === undefined ? Qt.NoModifier : modifiers);
        }

        function test_wheel_over_an_amount_box_scrolls_the_list() {
            fill();
            var box = amountBox(0);
            var rowHeight = list.contentHeight / list.count;
            wheelOver(box, -120);
            tryVerify(function () { return list.contentY > 0; });
            // about one row a notch
            verify(list.contentY > rowHeight / 2 && list.contentY < rowHeight * 3 / 2,
                   list.contentY + " for a row of " + rowHeight);
            var moved = list.contentY;
            box = amountBox(1);
            wheelOver(box, -120);
            wheelOver(box, -120);
            tryVerify(function () { return list.contentY > moved; });
            settled();
            for (var i = 0; i < 20; ++i)
                compare(panel.specModel.get(i).amount, 1 + i);
            compare(win.needSave, false);

            // the box that holds the keyboard takes the wheel, and the list stays
            box = amountBox(2);
            var input = findChild(box, "input");
            mouseClick(input);
            tryCompare(input, "activeFocus", true);
            var at = list.contentY;
            wheelOver(box, 120);
            tryCompare(panel.specModel.get(2), "amount", 4);
            compare(list.contentY, at);
            compare(win.needSave, true);
        }

        function test_keys_move_through_the_rows_and_edit_an_amount() {
            fill();
            var table = part("specTable");
            var frame = findChild(table, "focusFrame");
            compare(frame.visible, false);
            // Tab reaches the rows
            win.requestActivate();
            tryCompare(win, "active", true);
            for (var i = 0; i < 60 && !table.activeFocus; ++i)
                keyClick(Qt.Key_Tab);
            verify(table.activeFocus, "Tab never reaches the project list");
            compare(frame.visible, true);
            compare(table.current, 0);
            keys(Qt.Key_Down);
            keys(Qt.Key_Down);
            compare(table.current, 2);
            keys(Qt.Key_Up);
            compare(table.current, 1);
            keys(Qt.Key_End);
            compare(table.current, 19);
            // the marked row is scrolled into view
            tryVerify(function () { return list.itemAtIndex(19) !== null; });
            keys(Qt.Key_Home);
            compare(table.current, 0);
            keys(Qt.Key_Up);
            compare(table.current, 0);

            // Enter puts the keyboard into the row's amount; typed, then Enter gives it back
            keys(Qt.Key_Down);
            keys(Qt.Key_Return);
            var input = findChild(amountBox(1), "input");
            tryCompare(input, "activeFocus", true);
            compare(frame.visible, true);
            keys(Qt.Key_End);
            keys(Qt.Key_Backspace);
            keys(Qt.Key_7);
            keys(Qt.Key_Return);
            compare(panel.specModel.get(1).amount, 7);
            tryCompare(input, "activeFocus", false);
            verify(table.activeFocus);
            compare(win.needSave, true);
            // the arrows step it; Escape leaves it as stepped
            keys(Qt.Key_F2);
            tryCompare(input, "activeFocus", true);
            keys(Qt.Key_Up);
            compare(panel.specModel.get(1).amount, 8);
            keys(Qt.Key_Escape);
            verify(table.activeFocus);
            compare(table.current, 1);
            // typing counts as it goes: Escape leaves it too
            keys(Qt.Key_Return);
            keys(Qt.Key_5);
            keys(Qt.Key_Escape);
            compare(panel.specModel.get(1).amount, 85);
            verify(table.activeFocus);

            // Delete asks before the row goes
            keys(Qt.Key_Delete);
            var question = findChild(panel, "removeQuestion");
            tryCompare(question, "visible", true);
            question.click(StandardButton.Yes);
            tryCompare(panel.specModel, "count", 19);
            compare(panel.specModel.get(1).articul, AddonsCatalogue.ADDONS[2].art);
        }
    }
}
