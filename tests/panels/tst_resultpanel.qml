import QtQuick 2.5
import QtTest 1.0
import QtQuick.Dialogs 1.2
import QtQuick.Window 2.2
import "../../qml/elements"
import "../../js/common.js" as Common
import "../../js/utils.js" as Utils

// The result panel alone, given the currency and the rates as the main window gives them:
// the calculation writes its calculation list, and the user adds, edits, removes and clears
// rows through its buttons and boxes.
Item {
    id: top

    // the last note for the status line
    property string message: ""

    width: 1366
    height: 860

    ResultPanel {
        id: resultPanel

        y: 260
        width: 1066
        height: 600
        eur: 80.5
        usd: 60
        onMessage: top.message = text
    }

    SignalSpy {
        id: changedSpy

        target: resultPanel
        signalName: "changed"
    }

    TestCase {
        name: "ResultPanel"
        when: windowShown

        function child(name) {
            var item = findChild(resultPanel, name);
            verify(item, "no " + name);
            return item;
        }

        function params(overrides) {
            var v = { modelType: 0, sectionCount: "10", colorType: 0, stdColor: 0, ralColor: 0,
                      patina: false, connectionType: 0, tempIn: 90, tempOut: 70, tempAir: 20 };
            for (var key in overrides)
                v[key] = overrides[key];
            return v;
        }

        // What the parameter panel does for a configuration, then the amount typed in.
        function configure(id, overrides, amount) {
            Common.calculateResult(resultPanel, id, params(overrides || {}));
            if (amount !== undefined)
                resultPanel.model.setProperty(0, "amount", amount);
        }

        function add() {
            mouseClick(child("addButton"));
        }

        function specRow(i) {
            return resultPanel.specModel.get(i);
        }

        function view(tableName, index) {
            var rows = findChild(child(tableName), "rows");
            rows.positionViewAtIndex(index, ListView.Contain);
            wait(0);
            var item = rows.itemAtIndex(index);
            verify(item, "row " + index + " of " + tableName + " not shown");
            return item;
        }

        function cellText(tableName, index, cell) {
            return findChild(view(tableName, index), cell).text;
        }

        function totalText(tableName) {
            return findChild(child(tableName), "totalText").text;
        }

        function accessory(articul, price, amount) {
            return { id: resultPanel.specModel.count, isAddons: true, articul: articul,
                     caption: "Кронштейн " + articul, price: price, amount: amount };
        }

        // ended by Return, or by the key given
        function typeAmount(tableName, index, number, endKey) {
            var box = findChild(view(tableName, index), "amountBox");
            var input = findChild(box, "input");
            mouseClick(input);
            verify(input.activeFocus, "the amount takes no typing");
            input.selectAll();
            keyClick(Qt.Key_Delete);
            var digits = String(number);
            for (var i = 0; i < digits.length; ++i)
                keyClick(digits.charAt(i));
            keyClick(endKey !== undefined ? endKey : Qt.Key_Return);
        }

        function init() {
            resultPanel.currency = 0;
            resultPanel.eur = 80.5;
            resultPanel.usd = 60;
            resultPanel.resetCalc();
            resultPanel.specModel.clear();
            resultPanel.recalcSumms();
            resultPanel.currentTab = 0;
            child("specTable").current = -1;
            changedSpy.clear();
        }

        function test_sameConfigurationMerges() {
            configure(0, {}, 2);
            add();
            compare(resultPanel.specModel.count, 1);
            compare(specRow(0).amount, 2);
            compare(specRow(0).isAddons, false);
            compare(resultPanel.currentTab, 1);
            compare(child("specTable").current, 0);
            verify(changedSpy.count > 0);
            // the same radiator at other temperatures still is the same product
            resultPanel.currentTab = 0;
            configure(0, { tempIn: 75, tempOut: 65 }, 3);
            changedSpy.clear();
            add();
            compare(resultPanel.specModel.count, 1);
            compare(specRow(0).amount, 5);
            compare(specRow(0).tempIn, 90);
            verify(specRow(0).caption.indexOf("90/70 \u00b0\u0421") > 0);
            verify(changedSpy.count > 0);
            // the calculation row stays as it was
            compare(resultPanel.model.count, 1);
            compare(resultPanel.model.get(0).amount, 3);
            compare(cellText("specTable", 0, "sumCell"), "289 275");
            compare(totalText("specTable"), "289 275");
        }

        function test_otherConfigurationAppends_data() {
            return [
                { tag: "standard colour", id: 0, first: {}, second: { stdColor: 3 }, rows: 2 },
                { tag: "treatment", id: 0, first: {}, second: { colorType: 1 }, rows: 2 },
                { tag: "RAL colour", id: 0, first: { colorType: 1, ralColor: 203 }, second: { colorType: 1, ralColor: 204 }, rows: 2 },
                { tag: "patina", id: 0, first: { colorType: 1 }, second: { colorType: 1, patina: true }, rows: 2 },
                { tag: "sections", id: 0, first: {}, second: { sectionCount: "11" }, rows: 2 },
                { tag: "type", id: 1, first: {}, second: { modelType: 1 }, rows: 2 },
                { tag: "connection", id: 0, first: {}, second: { connectionType: 1 }, rows: 2 },
                { tag: "polish ignores stored colours", id: 0, first: { colorType: 2, stdColor: 1, ralColor: 5 },
                  second: { colorType: 2, stdColor: 7, ralColor: 100, patina: true }, rows: 1 },
                { tag: "standard colour ignores RAL", id: 0, first: { ralColor: 5 }, second: { ralColor: 6 }, rows: 1 }
            ];
        }

        function test_otherConfigurationAppends(data) {
            configure(data.id, data.first);
            add();
            configure(data.id, data.second);
            add();
            compare(resultPanel.specModel.count, data.rows);
            compare(child("specTable").current, data.rows - 1);
            compare(specRow(0).amount, data.rows === 1 ? 2 : 1);
        }

        function test_otherModelAppends() {
            configure(0, {});
            add();
            configure(9, {});
            add();
            compare(resultPanel.specModel.count, 2);
            compare(specRow(1).articul, "Tessora 760/600-10 1/2 C1");
        }

        // An accessory has no section count, so a radiator never merges into one.
        function test_accessoryNeverMatches() {
            resultPanel.specModel.append(accessory("0320-1056S000", 12.5, 4));
            configure(0, {});
            add();
            compare(resultPanel.specModel.count, 2);
            compare(specRow(0).amount, 4);
            compare(specRow(1).articul, "Orlanda 650/500-10 1/2 C1");
        }

        function test_pricesByCurrency_data() {
            return [
                { tag: "roubles", currency: 0, eur: 80.5, usd: 60, price: "57 855", sum: "115 710", name: "руб." },
                { tag: "euro", currency: 1, eur: 80.5, usd: 60, price: "718.7", sum: "1 437.4", name: "евро" },
                { tag: "dollars", currency: 2, eur: 80, usd: 60, price: "958.0", sum: "1 916.0", name: "USD" }
            ];
        }

        function test_pricesByCurrency(data) {
            configure(0, {}, 2);
            add();
            resultPanel.eur = data.eur;
            resultPanel.usd = data.usd;
            resultPanel.currency = data.currency;
            compare(cellText("specTable", 0, "priceCell"), data.price);
            compare(cellText("specTable", 0, "sumCell"), data.sum);
            compare(totalText("specTable"), data.sum);
            compare(cellText("calcTable", 0, "priceCell"), data.price);
            compare(totalText("calcTable"), data.sum);
            compare(findChild(child("specTable"), "header4").text, "Цена, " + data.name);
            compare(findChild(child("specTable"), "header5").text, "Сумма, " + data.name);
            compare(cellText("specTable", 0, "numberCell"), "1");
            compare(cellText("specTable", 0, "articulCell"), "Orlanda 650/500-10 1/2 C1");
        }

        // In roubles every price is whole roubles first, so the total is the sum of the row sums.
        function test_roubleTotalFromRoundedPrices() {
            resultPanel.specModel.append(accessory("A-1", 10.006, 3));   // 805.48 -> 805, times 3
            resultPanel.specModel.append(accessory("A-2", 0.2, 7));      // 16.1 -> 16, times 7
            compare(cellText("specTable", 0, "sumCell"), "2 415");
            compare(cellText("specTable", 1, "sumCell"), "112");
            compare(totalText("specTable"), "2 527");
            resultPanel.currency = 1;
            compare(totalText("specTable"), Utils.splitDigits(10.006 * 3 + 0.2 * 7, 1));
        }

        // each sum stays beside its row through insertions, removals and edits
        function test_sumsFollowTheRows() {
            resultPanel.currency = 1;
            resultPanel.appendToSpec([accessory("A-1", 10, 1), accessory("A-3", 30, 1)]);
            resultPanel.specModel.insert(1, accessory("A-2", 20, 2));
            compare(totalText("specTable"), "80.0");
            resultPanel.specModel.remove(1);
            compare(totalText("specTable"), "40.0");
            resultPanel.specModel.setProperty(1, "amount", 3);
            compare(totalText("specTable"), "100.0");
            resultPanel.currency = 0;
            compare(totalText("specTable"), "8 050");
            compare(cellText("specTable", 1, "sumCell"), "7 245");
        }

        function test_amountEdits() {
            configure(0, {}, 2);
            add();
            changedSpy.clear();
            typeAmount("specTable", 0, 4);
            compare(specRow(0).amount, 4);
            compare(cellText("specTable", 0, "sumCell"), "231 420");
            compare(totalText("specTable"), "231 420");
            verify(changedSpy.count > 0);
            typeAmount("specTable", 0, 0);
            compare(specRow(0).amount, 1);
            typeAmount("specTable", 0, 2000000);
            compare(specRow(0).amount, 1000000);
            compare(findChild(view("specTable", 0), "amountBox").value, 1000000);
            // the arrows step the amount without taking the keyboard focus
            var down = findChild(findChild(view("specTable", 0), "amountBox"), "down");
            child("addButton").forceActiveFocus();
            mouseClick(down);
            compare(specRow(0).amount, 999999);
            compare(findChild(view("specTable", 0), "amountBox").activeFocus, false);
        }

        function test_calculationAmountEdit() {
            configure(0, {});
            typeAmount("calcTable", 0, 6);
            compare(resultPanel.model.get(0).amount, 6);
            compare(totalText("calcTable"), "347 130");
            // the calculation table is not the project list
            compare(changedSpy.count, 0);
        }

        function test_mergeHoldsAmountAtLimit() {
            configure(0, {}, 600000);
            add();
            resultPanel.currentTab = 0;
            add();
            compare(specRow(0).amount, 1000000);
            compare(top.message, "Количество в позиции 1 ограничено 1 000 000 шт.");
        }

        // Tab ends the edit at once: the box shows what the row is priced for
        function test_tabAppliesTheLimit() {
            // a question box shown by an earlier test took the activation away
            var win = resultPanel.Window.window;
            win.requestActivate();
            tryCompare(win, "active", true);
            configure(0, {}, 9999);
            add();
            typeAmount("specTable", 0, 0, Qt.Key_Tab);
            compare(findChild(findChild(view("specTable", 0), "amountBox"), "input").text, "1");
            compare(specRow(0).amount, 1);
            compare(cellText("specTable", 0, "sumCell"), cellText("specTable", 0, "priceCell"));
        }

        // every amount the box takes shows whole, in the project list and the calculation
        function test_everyAmountIsReadable_data() {
            return [1, 9999, 10000, 123456, 999999, 1000000].map(function(a) {
                return { tag: String(a), amount: a };
            });
        }
        function test_everyAmountIsReadable(data) {
            resultPanel.specModel.append(accessory("A-1", 1, data.amount));
            configure(0, {}, data.amount);
            var tables = ["specTable", "calcTable"];
            for (var t = 0; t < tables.length; ++t) {
                resultPanel.currentTab = t === 0 ? 1 : 0;
                var box = findChild(view(tables[t], 0), "amountBox");
                var input = findChild(box, "input");
                compare(input.text, String(data.amount));
                // nothing scrolled out of the field, and the field drawn within the box's room
                verify(input.contentWidth <= input.width, tables[t]);
                var shown = input.width * input.transform[0].xScale;
                verify(shown <= box.textRoom + 0.5, tables[t] + ": " + shown + " > " + box.textRoom);
                // small amounts keep the full size
                if (data.amount < 100000)
                    compare(input.transform[0].xScale, 1);
            }
        }

        function test_remove() {
            resultPanel.specModel.append(accessory("A-1", 1, 1));
            resultPanel.specModel.append(accessory("A-2", 2, 1));
            resultPanel.specModel.append(accessory("A-3", 3, 1));
            resultPanel.currentTab = 1;
            var question = child("removeQuestion");
            // no current row: no question
            mouseClick(child("removeButton"));
            compare(question.visible, false);

            mouseClick(findChild(view("specTable", 1), "captionCell"));
            compare(child("specTable").current, 1);
            changedSpy.clear();
            mouseClick(child("removeButton"));
            compare(question.visible, true);
            compare(question.title, "Удаление позиции");
            compare(question.text, "Вы действительно хотите удалить выбранную позицию?");
            question.click(StandardButton.No);
            compare(resultPanel.specModel.count, 3);
            compare(changedSpy.count, 0);

            mouseClick(child("removeButton"));
            question.click(StandardButton.Yes);
            compare(resultPanel.specModel.count, 2);
            compare(specRow(1).articul, "A-3");
            compare(totalText("specTable"), Utils.splitDigits(Math.round(80.5) + Math.round(241.5), 0));
            compare(changedSpy.count, 1);
            // the current number stays and marks the following row
            compare(child("specTable").current, 1);
            compare(view("specTable", 1).color, Qt.rgba(0x63 / 255, 0x5c / 255, 0x5c / 255, 1));

            mouseClick(child("removeButton"));
            question.click(StandardButton.Yes);
            compare(resultPanel.specModel.count, 1);
            // the last row went while current: nothing is current any more
            mouseClick(child("removeButton"));
            compare(question.visible, false);
            compare(resultPanel.specModel.count, 1);
        }

        function test_clear() {
            resultPanel.currentTab = 1;
            var question = child("clearQuestion");
            mouseClick(child("clearButton"));
            compare(question.visible, false);

            resultPanel.specModel.append(accessory("A-1", 1, 1));
            resultPanel.specModel.append(accessory("A-2", 2, 1));
            child("specTable").current = 1;
            changedSpy.clear();
            mouseClick(child("clearButton"));
            compare(question.visible, true);
            compare(question.title, "Очистка спецификации");
            compare(question.text, "Вы действительно хотите очистить спецификацию?");
            question.click(StandardButton.No);
            compare(resultPanel.specModel.count, 2);
            compare(changedSpy.count, 0);

            mouseClick(child("clearButton"));
            question.click(StandardButton.Yes);
            compare(resultPanel.specModel.count, 0);
            compare(resultPanel.isEmpty, true);
            compare(totalText("specTable"), "0");
            compare(changedSpy.count, 1);
            // rows of the next project start with none current
            compare(child("specTable").current, -1);
        }

        function test_rateChangeIsAChange() {
            // nothing shown changes with an empty project list
            resultPanel.currency = 1;
            compare(changedSpy.count, 0);
            resultPanel.currency = 0;
            configure(0, {});
            add();
            changedSpy.clear();
            resultPanel.currency = 1;
            compare(changedSpy.count, 1);
            resultPanel.eur = 90;        // euro prices do not move with the rate
            compare(changedSpy.count, 1);
            resultPanel.currency = 0;
            compare(changedSpy.count, 2);
            compare(cellText("specTable", 0, "priceCell"), "64 683");
        }

        function test_tabs() {
            compare(child("calcPage").visible, true);
            compare(child("specPage").visible, false);
            mouseClick(child("specTab"));
            compare(resultPanel.currentTab, 1);
            compare(child("calcPage").visible, false);
            compare(child("specPage").visible, true);
            mouseClick(child("calcTab"));
            compare(resultPanel.currentTab, 0);
            // a new calculation brings the calculation tab to the front
            resultPanel.currentTab = 1;
            configure(0, {});
            compare(resultPanel.currentTab, 0);
        }

        function test_cellPressMakesRowCurrent() {
            resultPanel.specModel.append(accessory("A-1", 1, 1));
            resultPanel.specModel.append(accessory("A-2", 2, 1));
            resultPanel.currentTab = 1;
            mouseClick(findChild(view("specTable", 1), "priceCell"));
            compare(child("specTable").current, 1);
            // the margin of the amount cell, beside its box
            var amountCell = findChild(view("specTable", 0), "amountCell");
            mouseClick(amountCell, 2, 2);
            compare(child("specTable").current, 0);
        }

        // Drags a border of the header; the header itself stays put while its borders move.
        function dragBorder(table, column, dx) {
            var header = findChild(table, "header");
            var border = findChild(table, "border" + column);
            mouseDrag(header, border.x + 3, 10, dx, 0);
        }

        function test_columnsFollowHeader() {
            resultPanel.specModel.append(accessory("A-1", 1, 1));
            resultPanel.currentTab = 1;
            var table = child("specTable");
            var articul = findChild(view("specTable", 0), "articulCell");
            compare(table.positions[1].w, 150);
            dragBorder(table, 1, 40);
            compare(table.positions[1].w, 190);
            compare(articul.width, 190);
            compare(findChild(view("specTable", 0), "captionCell").x, table.positions[2].x);
            // never narrower than its minimum
            dragBorder(table, 1, -120);
            compare(table.positions[1].w, 150);
            // the last column ends 20 pixels before the table's right edge
            compare(table.positions[5].x + table.positions[5].w, table.width - 20);
            // right of the caption a border trades width between its two columns
            dragBorder(table, 2, -50);
            compare(table.positions[3].w, 150);
            dragBorder(table, 3, -30);
            compare(table.positions[3].w, 120);
            compare(table.positions[4].w, 150);
            dragBorder(table, 4, -20);
            compare(table.positions[4].w, 130);
            compare(table.positions[5].w, 140);
            // a column at its minimum stops the border
            dragBorder(table, 4, -40);
            compare(table.positions[4].w, 120);
            compare(table.positions[5].w, 150);
            compare(table.positions[5].x + table.positions[5].w, table.width - 20);
            compare(findChild(view("specTable", 0), "sumCell").x, table.positions[5].x);
        }

        // A long project list opens, scrolls and re-prices, and scrolling through it changes
        // nothing; its speed is measured by the bench.
        function test_longSpecification() {
            resultPanel.currentTab = 1;
            var rows = [];
            var started = new Date();
            for (var i = 0; i < 2000; ++i)
                resultPanel.specModel.append(accessory("A-" + i, 1 + i / 100, 1 + i % 5));
            var loaded = new Date() - started;
            var expected = 0;
            for (i = 0; i < 2000; ++i)
                expected += Math.round((1 + i / 100) * 80.5 + 1e-9) * (1 + i % 5);
            compare(totalText("specTable"), Utils.splitDigits(expected, 0));

            var list = findChild(child("specTable"), "rows");
            changedSpy.clear();
            started = new Date();
            for (var step = 0; step < 40; ++step) {
                list.contentY = (list.contentHeight - list.height) * step / 39;
                wait(0);
            }
            var scrolled = new Date() - started;
            compare(changedSpy.count, 0);
            verify(list.count === 2000);
            verify(cellText("specTable", 1999, "articulCell") === "A-1999");

            // a new rate re-prices every row in roubles
            started = new Date();
            resultPanel.eur = 90;
            var repriced = new Date() - started;
            compare(changedSpy.count, 1);
            expected = 0;
            for (i = 0; i < 2000; ++i)
                expected += Math.round((1 + i / 100) * 90 + 1e-9) * (1 + i % 5);
            compare(totalText("specTable"), Utils.splitDigits(expected, 0));
            console.log("2000 rows: loaded in", loaded, "ms, 40 jumps of scrolling in", scrolled,
                        "ms, re-priced in", repriced, "ms");
        }
    }
}
