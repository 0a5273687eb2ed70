import QtQuick 2.5
import QtTest 1.0
import "../../qml/elements"
import "../../js/common.js" as Common

// The parameter panel with a real result panel beside it, connected as the main window
// connects them; the panel is driven through its lists and boxes as a user would.
Item {
    id: top

    width: 1366
    height: 860

    MainPanel {
        id: mainPanel

        x: 200
        width: 860
        height: 400
        z: 1024
        focus: true
        onConfigured: Common.calculateResult(resultPanel, modelId, values)
    }

    ResultPanel {
        id: resultPanel

        y: 430
        width: 1066
        height: 430
        eur: 80.5
        usd: 60
    }

    Component {
        id: freshPanel

        MainPanel {
            focus: true
            width: 860
            height: 400
        }
    }

    SignalSpy {
        id: rowSpy

        target: resultPanel.model
        signalName: "dataChanged"
    }

    TestCase {
        name: "MainPanel"
        when: windowShown

        function child(name) {
            var item = findChild(mainPanel, name);
            verify(item, "no " + name);
            return item;
        }

        function row() {
            compare(resultPanel.model.count, 1);
            return resultPanel.model.get(0);
        }

        function openList(combo) {
            if (!combo.down)
                mouseClick(findChild(combo, "faceArea"));
            tryCompare(findChild(combo, "popup"), "height", combo.openHeight);
        }

        // Opens the list, brings the entry into view and clicks it.
        function pick(combo, index) {
            openList(combo);
            var list = findChild(combo, "list");
            list.positionViewAtIndex(index, ListView.Contain);
            wait(0);
            var entry = list.itemAtIndex(index);
            verify(entry, "entry " + index + " not shown");
            mouseClick(entry);
            compare(combo.down, false);
            compare(combo.currentIndex, index);
        }

        // Types a number into a box and ends the edit with Return.
        function type(box, number) {
            var input = findChild(box, "input");
            input.forceActiveFocus();
            input.selectAll();
            keyClick(Qt.Key_Delete);
            var digits = String(number);
            for (var i = 0; i < digits.length; ++i)
                keyClick(digits.charAt(i));
            keyClick(Qt.Key_Return);
        }

        function temps() {
            return [child("tempInBox").value, child("tempOutBox").value, child("tempAirBox").value];
        }

        function chooseModel(id) {
            resultPanel.resetCalc();
            mainPanel.currentElementId = id;
        }

        function togglePatina() {
            verify(waitForRendering(mainPanel), "no frame");
            mouseClick(findChild(child("patinaBox"), "boxArea"));
        }

        // Back to the first view: no model, 3 sections, RAL 9011, 1/2", 90/70/20.
        function init() {
            mainPanel.currentElementId = -1;
            resultPanel.resetCalc();
            child("typeList").currentIndex = 0;
            child("sectionsList").currentIndex = 0;
            child("treatmentList").currentIndex = 1;
            child("stdColorList").currentIndex = 0;
            child("ralList").currentIndex = 204;
            child("patinaBox").checked = false;
            child("connectionList").currentIndex = 0;
            child("tempAirBox").value = 20;
            child("tempInBox").value = 90;
            child("tempOutBox").value = 70;
            child("tempAirBox").value = 20;
            resultPanel.resetCalc();
            rowSpy.clear();
            // the grid lays its rows out again before the next frame
            verify(waitForRendering(mainPanel), "no frame");
        }

        function test_firstView() {
            var panel = freshPanel.createObject(top);
            function part(name) { return findChild(panel, name); }
            compare(panel.currentElementId, -1);
            compare(part("typeList").count, 0);
            compare(part("typeList").currentText, "");
            compare(part("sectionsList").currentText, "3");
            compare(part("sectionsList").count, 24);
            compare(part("treatmentList").currentText, "цвета по палитре RAL");
            compare(part("ralList").currentText, "RAL 9011");
            compare(part("stdColorList").currentIndex, 0);
            compare(part("patinaBox").checked, false);
            compare(part("connectionList").currentText, "1/2″");
            compare([part("tempInBox").value, part("tempOutBox").value, part("tempAirBox").value], [90, 70, 20]);
            // the panel passes the keyboard focus on to the flow temperature
            panel.forceActiveFocus();
            compare(part("tempInBox").activeFocus, true);
            // nothing is calculated without a model
            compare(resultPanel.model.count, 0);
            panel.destroy();
        }

        function test_valuesAndSample() {
            chooseModel(1);
            pick(child("typeList"), 1);
            pick(child("sectionsList"), 12);
            pick(child("ralList"), 203);
            togglePatina();
            pick(child("connectionList"), 1);
            type(child("tempInBox"), 75);
            type(child("tempOutBox"), 65);
            compare(mainPanel.values(), {
                modelType: 1, sectionCount: "15", colorType: 1, ralColor: 203, stdColor: 0,
                patina: true, connectionType: 1, tempIn: 75, tempOut: 65, tempAir: 20
            });
            compare(mainPanel.sample, "belvina 790-600");
            compare(row().articul, "Belvina 790/600-15 3/4 RAL 9010/P");
            fuzzyCompare(row().price, 1430.4, 1e-9);
            compare(row().caption.indexOf("1680 Вт") > 0, true);
        }

        // Each kind of change recalculates the row at once.
        function test_everyChangeRecalculates() {
            chooseModel(10);
            compare(row().articul, "Quenta 565/400-3 1/2 RAL 9011");
            pick(child("typeList"), 2);
            compare(row().articul, "Quenta 950/790-3 1/2 RAL 9011");
            compare(mainPanel.sample, "quenta 950");
            pick(child("sectionsList"), 7);
            compare(row().articul, "Quenta 950/790-10 1/2 RAL 9011");
            pick(child("ralList"), 0);
            compare(row().articul, "Quenta 950/790-10 1/2 RAL 1000");
            togglePatina();
            compare(row().articul, "Quenta 950/790-10 1/2 RAL 1000/P");
            pick(child("treatmentList"), 0);
            pick(child("stdColorList"), 4);
            compare(row().articul, "Quenta 950/790-10 1/2 C5");
            pick(child("connectionList"), 1);
            compare(row().articul, "Quenta 950/790-10 3/4 C5");
            type(child("tempAirBox"), 22);
            compare(row().tempAir, 22);
            compare(row().caption.indexOf("температуре в помещении 22 \u00b0\u0421") > 0, true);
            pick(child("treatmentList"), 4);
            compare(row().articul, "Quenta 950/790-10 3/4 SB");
        }

        function test_amountSurvivesRecalculation() {
            chooseModel(0);
            resultPanel.model.setProperty(0, "amount", 7);
            pick(child("sectionsList"), 5);
            compare(row().amount, 7);
            compare(row().sectionCount, "8");
        }

        function test_cascades_data() {
            return [
                { tag: "flow lowered to 41", start: [90, 70, 45], box: "tempInBox", value: 41, end: [41, 40, 39] },
                { tag: "room raised to 50", start: [60, 45, 20], box: "tempAirBox", value: 50, end: [60, 51, 50] },
                { tag: "return raised to flow", start: [90, 70, 20], box: "tempOutBox", value: 95, end: [96, 95, 20] },
                { tag: "return lowered to room", start: [90, 70, 30], box: "tempOutBox", value: 40, end: [90, 40, 30] },
                { tag: "return lowered below room", start: [90, 70, 45], box: "tempOutBox", value: 44, end: [90, 44, 43] },
                { tag: "flow to its top", start: [90, 70, 20], box: "tempInBox", value: 110, end: [110, 70, 20] },
                { tag: "return to its top", start: [90, 70, 20], box: "tempOutBox", value: 109, end: [110, 109, 20] },
                { tag: "flow typed above its top", start: [90, 70, 20], box: "tempInBox", value: 150, end: [110, 70, 20] },
                { tag: "room typed below its bottom", start: [90, 70, 20], box: "tempAirBox", value: 5, end: [90, 70, 10] }
            ];
        }

        function test_cascades(data) {
            type(child("tempAirBox"), 10);
            type(child("tempInBox"), data.start[0]);
            type(child("tempOutBox"), data.start[1]);
            type(child("tempAirBox"), data.start[2]);
            compare(temps(), data.start);
            chooseModel(0);
            rowSpy.clear();
            type(child(data.box), data.value);
            compare(temps(), data.end);
            // one edit, however far it cascades, is calculated once, with the final values
            compare(rowSpy.count, 1);
            compare([row().tempIn, row().tempOut, row().tempAir], data.end);
        }

        function test_arrowsAndKeysStep() {
            chooseModel(0);
            var flow = child("tempInBox");
            type(child("tempOutBox"), 89);
            mouseClick(findChild(flow, "down"));
            compare(temps(), [89, 88, 20]);
            keyClick(Qt.Key_Up);
            compare(temps(), [90, 88, 20]);
            compare(row().tempIn, 90);
        }

        // A one-type model after the third type of another: only type 0 is ever calculated.
        function test_staleTypeIsIgnored() {
            chooseModel(7);
            pick(child("typeList"), 2);
            compare(row().articul, "Ferno 3 - 450/300-3 1/2 RAL 9011");
            rowSpy.clear();
            chooseModel(0);
            compare(child("typeList").count, 1);
            compare(child("typeList").currentIndex, 0);
            compare(rowSpy.count, 0);
            compare(row().articul, "Orlanda 650/500-3 1/2 RAL 9011");
            compare(mainPanel.sample, "orlanda");
        }

        // From type 2 of a three-type model to another three-type model: calculated once, on type 0.
        function test_newModelStartsOnFirstType() {
            chooseModel(7);
            pick(child("typeList"), 2);
            resultPanel.resetCalc();
            rowSpy.clear();
            var added = 0;
            var onAdd = function () { ++added; };
            resultPanel.model.rowsInserted.connect(onAdd);
            mainPanel.currentElementId = 8;
            resultPanel.model.rowsInserted.disconnect(onAdd);
            compare(added + rowSpy.count, 1);
            compare(row().modelType, 0);
            compare(row().articul, "Ombria 3 - 745/600-3 1/2 RAL 9011");
        }

        function test_otherModelKeepsChoices() {
            chooseModel(3);
            pick(child("typeList"), 1);
            pick(child("sectionsList"), 9);
            pick(child("treatmentList"), 0);
            pick(child("stdColorList"), 8);
            pick(child("connectionList"), 1);
            type(child("tempAirBox"), 18);
            chooseModel(4);
            compare(mainPanel.values(), {
                modelType: 0, sectionCount: "12", colorType: 0, ralColor: 204, stdColor: 8,
                patina: false, connectionType: 1, tempIn: 90, tempOut: 70, tempAir: 18
            });
            compare(row().articul, "Sorvella 500/300-12 3/4 C9");
        }

        function test_treatmentRows_data() {
            return [
                { tag: "standard colours", index: 0, width: 270, std: true, ral: false, patina: false },
                { tag: "RAL", index: 1, width: 270, std: false, ral: true, patina: true },
                { tag: "light polish", index: 2, width: 400, std: false, ral: false, patina: false },
                { tag: "deep polish", index: 3, width: 400, std: false, ral: false, patina: false },
                { tag: "sand blasting", index: 4, width: 400, std: false, ral: false, patina: false }
            ];
        }

        function test_treatmentRows(data) {
            var grid = child("grid");
            var connection = child("connectionList");
            var patinaShownY = 0;
            pick(child("treatmentList"), 1);
            // the grid places its rows at its next polish, which may come frames later
            tryVerify(function() { return connection.y > child("patinaBox").y; });
            patinaShownY = connection.y;
            pick(child("treatmentList"), data.index);
            compare(child("treatmentList").width, data.width);
            compare(child("stdColorList").visible, data.std);
            compare(child("stdSwatch").visible, data.std);
            compare(child("ralList").visible, data.ral);
            compare(child("ralSwatch").visible, data.ral);
            compare(child("patinaBox").visible, data.patina);
            // the grid closes up over a hidden patina row; the colour block keeps its height
            tryCompare(connection, "y", data.patina ? patinaShownY : patinaShownY - 26 - 15);
            compare(child("colourBlock").height, 67);
        }

        function test_swatches() {
            pick(child("treatmentList"), 0);
            pick(child("stdColorList"), 11);
            compare(child("stdSwatch").source, Qt.resolvedUrl("qrc:///img/colors/11.png"));
            pick(child("treatmentList"), 1);
            pick(child("ralList"), 200);
            var fill = child("ralFill");
            tryVerify(function () { return Qt.colorEqual(fill.color, "#0a0a0a"); });
        }

        function test_patinaSurvivesOtherTreatment() {
            chooseModel(0);
            togglePatina();
            compare(child("patinaBox").checked, true);
            pick(child("treatmentList"), 3);
            compare(child("patinaBox").visible, false);
            pick(child("treatmentList"), 1);
            compare(child("patinaBox").checked, true);
            compare(row().articul, "Orlanda 650/500-3 1/2 RAL 9011/P");
        }

        function test_listHeights_data() {
            return [
                { tag: "sections", name: "sectionsList", height: 226, scrolls: true },
                { tag: "RAL", name: "ralList", height: 226, scrolls: true },
                { tag: "standard colours", name: "stdColorList", height: 226, scrolls: true, treatment: 0 },
                { tag: "treatments", name: "treatmentList", height: 148, scrolls: false },
                { tag: "connection", name: "connectionList", height: 70, scrolls: false }
            ];
        }

        function test_listHeights(data) {
            if (data.treatment !== undefined)
                pick(child("treatmentList"), data.treatment);
            var combo = child(data.name);
            openList(combo);
            compare(findChild(combo, "popup").height, data.height);
            compare(combo.scrolls, data.scrolls);
            var entry = findChild(combo, "list").itemAtIndex(combo.currentIndex);
            compare(entry.width, combo.width - (data.scrolls ? 20 : 0));
            compare(entry.height, 26);
            // a second click on the face closes it again
            mouseClick(findChild(combo, "faceArea"));
            compare(combo.down, false);
            tryCompare(findChild(combo, "popup"), "visible", false);
        }

        function test_pressElsewhereClosesList() {
            var combo = child("sectionsList");
            openList(combo);
            mouseClick(child("heading"));
            compare(combo.down, false);
            compare(combo.currentIndex, 0);
        }

        function test_openListCoversRowsBelow() {
            var types = child("typeList");
            chooseModel(10);
            openList(types);
            // the second entry lies over the sections list: a click there picks the type
            var entry = findChild(types, "list").itemAtIndex(1);
            var onSections = child("sectionsList").mapFromItem(entry, entry.width / 2, entry.height / 2);
            verify(onSections.y >= 0 && onSections.y < 26, "entry is not over the sections list");
            mouseClick(entry);
            compare(types.currentIndex, 1);
            compare(child("sectionsList").down, false);
            compare(child("sectionsList").currentIndex, 0);
        }

        function test_newListReturnsToFirstEntry() {
            var combo = child("connectionList");
            pick(combo, 1);
            combo.model = ["a", "b", "c"];
            compare(combo.currentIndex, 0);
            compare(combo.currentText, "a");
            combo.currentIndex = 5;
            compare(combo.currentText, "");
            combo.model = ["1/2\u2033", "3/4\u2033"];
        }
    }
}
