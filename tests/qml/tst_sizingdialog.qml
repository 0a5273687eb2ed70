import QtQuick 2.5
import QtTest 1.1
import "../support"
import "../../js/common.js" as Common

// The sizing dialog in the real main window with the real App: opened from the parameter
// panel, searched by typing, a line put into the panel by a double click.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {

        // a new project at Orlanda, the first model
        function startAtOrlanda() {
            start();
            newProject();
            chooseModel(0);
        }

        // The watts are put into the field and the search started by its button: the test
        // runner's key presses do not reach this dialog's window (the program's do).
        function openSizing(watts) {
            mouseClick(part("sizingButton"));
            var dialog = win.sizingDialog;
            verify(dialog);
            tryCompare(dialog, "visible", true);
            findChild(dialog.contentItem, "wattsField").text = watts;
            mouseClick(findChild(dialog.contentItem, "searchButton"));
            return dialog;
        }

        // A point near the bottom of the first line: its top lies under the column heads,
        // where a click would sort instead.
        function firstRow(table) {
            for (var y = 0; y < table.height; ++y) {
                if (table.rowAt(40, y) === 1)
                    return { x: 40, y: y - 4 };
            }
            fail("no second line");
        }

        // the first line shown under the column heads
        function topRow(table) {
            for (var y = 0; y < table.height; ++y) {
                var row = table.rowAt(40, y);
                if (row >= 0)
                    return row;
            }
            return -1;
        }

        // a click on a column head, as laid out by the dialog's column widths
        function clickHead(table, column) {
            var widths = [110, 110, 80, 110, 80, 100, 110, 110, 120];
            var x = widths[column] / 2;
            for (var i = 0; i < column; ++i)
                x += widths[i];
            mouseClick(table, x, 8);
        }

        function search(dialog, watts) {
            findChild(dialog.contentItem, "wattsField").text = watts;
            mouseClick(findChild(dialog.contentItem, "searchButton"));
        }

        name: "SizingDialog"

        function test_new_search_sort_and_lengths() {
            startAtOrlanda();
            var dialog = openSizing("5000");
            var table = findChild(dialog.contentItem, "sizingTable");
            var view = table.flickableItem;
            // lower than its lines
            dialog.designHeight = 360;
            dialog.place();
            tryVerify(function () { return dialog.shown.length > 12 && view.height < 200; });
            // scrolled down as by the wheel, which the runner does not turn over this window
            view.contentY = view.contentHeight - view.height + view.originY;
            tryVerify(function () { return topRow(table) > 3; });
            search(dialog, "3000");
            // the first line, under the column heads once the list has settled
            tryVerify(function () { return topRow(table) === 0 && table.rowAt(40, 8) === -1; });
            compare(table.currentRow, 0);

            // lengths grouped as every other amount; some are above a metre
            var grouped = 0;
            for (var i = 0; i < table.rowCount; ++i) {
                var text = table.model.get(i).lengthText;
                verify(/^(2 \u00d7 )?\d{1,3}( \d{3})*$/.test(text), text);
                if (text.indexOf(" ", text.indexOf("\u00d7") + 2) > 0)
                    ++grouped;
            }
            verify(grouped > 0);

            // the same head twice turns the order round; another head starts from the smallest
            clickHead(table, 4);
            tryCompare(table, "sortIndicatorColumn", 4);
            compare(table.sortIndicatorOrder, Qt.AscendingOrder);
            clickHead(table, 4);
            tryCompare(table, "sortIndicatorOrder", Qt.DescendingOrder);
            verify(dialog.shown[0].surplus >= dialog.shown[dialog.shown.length - 1].surplus);
            clickHead(table, 7);
            tryCompare(table, "sortIndicatorColumn", 7);
            compare(table.sortIndicatorOrder, Qt.AscendingOrder);
            for (var j = 1; j < dialog.shown.length; ++j)
                verify(dialog.shown[j - 1].price <= dialog.shown[j].price, j);
            mouseClick(findChild(dialog.contentItem, "closeButton"));
            tryCompare(dialog, "visible", false);
        }

        // a model far down the menu, chosen in the dialog, is scrolled into the menu's view
        function test_chosen_model_shows_in_the_menu() {
            startAtOrlanda();
            var dialog = openSizing("2000");
            tryVerify(function () { return dialog.shown.length > 0; });
            var row = -1;
            for (var i = 0; i < dialog.shown.length && row < 0; ++i) {
                if (dialog.shown[i].model === "Nerissa")
                    row = i;
            }
            verify(row >= 0);
            var table = findChild(dialog.contentItem, "sizingTable");
            var menu = part("modelMenu");
            var item = modelItem(6);
            verify(item.y + item.height > menu.flickableItem.contentY + menu.viewport.height,
                   "Nerissa is in view from the start");
            table.selection.clear();
            table.currentRow = row;
            table.selection.select(row);
            mouseClick(findChild(dialog.contentItem, "chooseButton"));
            tryCompare(dialog, "visible", false);
            compare(menu.selectedItem, item);
            var top = menu.flickableItem.contentY;
            verify(item.y >= top && item.y + item.height <= top + menu.viewport.height,
                   item.y + " outside " + top + "+" + menu.viewport.height);
        }

        function test_double_click_fills_the_panel() {
            startAtOrlanda();
            // 5000 W takes a pair of nearly every type
            var dialog = openSizing("5000");
            tryVerify(function () { return dialog.shown.length > 2; });
            var table = findChild(dialog.contentItem, "sizingTable");
            var first = firstRow(table);
            mouseClick(table, first.x, first.y + 44);
            tryCompare(table, "currentRow", 2);
            var line = dialog.shown[2];
            compare(line.model + " " + line.type, "Belvina 790/600");
            compare(line.count, 2);
            // the runner's synthetic double click does not reach the table's own handler (a real
            // one does), so the table's signal stands in for it
            table.doubleClicked(2);
            tryCompare(dialog, "visible", false);
            compare(part("modelMenu").selectedItem.rid, line.modelId);
            compare(part("mainPanel").currentElementId, line.modelId);
            compare(part("mainPanel").values().modelType, line.typeIndex);
            compare(part("mainPanel").values().sectionCount, String(line.sections));
            var row = part("resultPanel").model.get(0);
            compare(row.sectionCount, String(line.sections));
            compare(row.amount, 2);
            verify(row.caption.indexOf(" - " + line.output / 2 + " Вт,") > 0, row.caption);
        }

        function test_choose_button_takes_another_model_and_type() {
            startAtOrlanda();
            var dialog = openSizing("2000");
            tryVerify(function () { return dialog.shown.length > 0; });
            // the second line: Belvina's second type, another model and type than the panel's
            var table = findChild(dialog.contentItem, "sizingTable");
            var wanted = dialog.shown[2];
            compare(wanted.model + " " + wanted.type, "Belvina 790/600");
            var first = firstRow(table);
            mouseClick(table, first.x, first.y + 44);
            tryCompare(table, "currentRow", 2);
            mouseClick(findChild(dialog.contentItem, "chooseButton"));
            tryCompare(dialog, "visible", false);
            compare(part("modelMenu").selectedItem.rid, wanted.modelId);
            compare(part("mainPanel").currentElementId, wanted.modelId);
            compare(part("mainPanel").values().modelType, wanted.typeIndex);
            compare(part("mainPanel").values().sectionCount, String(wanted.sections));
            var row = part("resultPanel").model.get(0);
            compare(row.id, wanted.modelId);
            compare(row.amount, 1);
            fuzzyCompare(row.price * 91.79, wanted.price, 0.5);
        }

        function test_bad_input_and_close() {
            startAtOrlanda();
            var before = part("resultPanel").model.get(0).articul;
            var dialog = openSizing("abc");
            tryCompare(findChild(dialog.contentItem, "sizingMessage"), "text",
                       "Введите требуемую тепловую мощность в ваттах: число больше нуля.");
            compare(dialog.shown.length, 0);
            mouseClick(findChild(dialog.contentItem, "closeButton"));
            tryCompare(dialog, "visible", false);
            compare(part("resultPanel").model.get(0).articul, before);
        }
    }
}
