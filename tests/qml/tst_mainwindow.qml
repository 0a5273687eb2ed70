import QtQuick 2.5
import QtTest 1.1
import QtQuick.Dialogs 1.2
import QtQuick.Window 2.2
import "../../js/utils.js" as Utils
import "../support"

// The real main window with the real App, driven as a user drives it. Every test starts the
// window afresh, as the host does: scene, then the rates, then the title.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {
        id: testCase

        function clearSettings() {
            var keys = ["currency", "project/number", "project/client", "project/phone", "project/email"];
            for (var i = 0; i < keys.length; ++i)
                App.setValue(keys[i], "");
        }

        // what the result panel does when a calculated radiator is added
        function addSpecRow() {
            var panel = part("resultPanel");
            panel.specModel.append({ id: 0, isAddons: false, articul: "TEST", caption: "test",
                                     price: 100, amount: 1, modelType: 0, sectionCount: "3" });
            panel.changed();
        }

        name: "MainWindow"

        function test_first_start() {
            clearSettings();
            start();
            compare(win.currency, 0);
            compare(String(App.value("currency")), "0");
            compare(win.state, "");
            compare(win.title, App.title(""));
            compare(part("menuBar").currency, "_r");
            verify(part("startBackground").visible);
            verify(!part("modelMenu").visible);
            verify(!shown("resultPanel"));
            var info = findChild(win, "info");
            verify(info === null || info.x === win.width);
            var disabled = ["save", "export", "print", "addons"];
            for (var i = 0; i < disabled.length; ++i)
                verify(!part(disabled[i]).enabled, disabled[i]);
            var enabled = ["new", "open", "currency", "help"];
            for (i = 0; i < enabled.length; ++i)
                verify(part(enabled[i]).enabled, enabled[i]);
        }

        // built in the background once the start screen shows, and shown only by a state
        function test_calculation_panels_build_hidden_after_the_start_screen() {
            start();
            tryVerify(function() { return win.info !== null && win.resultPanel !== null
                                          && win.mainPanel !== null; }, 10000,
                      "the calculation screen's panels were not built");
            compare(win.state, "");
            verify(part("startBackground").visible);
            verify(!part("resultPanel").visible);
            verify(!part("mainPanel").visible);
            compare(part("info").x, win.width);
            compare(win.addons, null);
            compare(win.projectDialog, null);
        }

        function test_stored_settings_are_texts_data() {
            return [
                { tag: "euro", currency: "1", expected: 1, suffix: "_e", number: "41", proposed: 42 },
                { tag: "dollar", currency: "2", expected: 2, suffix: "_e", number: "1", proposed: 2 },
                { tag: "rouble", currency: "0", expected: 0, suffix: "_r", number: " 7 ", proposed: 8 },
                { tag: "foreign texts", currency: "abc", expected: 0, suffix: "_r", number: "x1", proposed: 1 },
                { tag: "out of range", currency: "5", expected: 0, suffix: "_r", number: "", proposed: 1 }
            ];
        }

        function test_stored_settings_are_texts(data) {
            clearSettings();
            App.setValue("currency", data.currency);
            App.setValue("project/number", data.number);
            start();
            compare(win.currency, data.expected);
            compare(part("menuBar").currency, data.suffix);
            click("new");
            tryCompare(part("projectDialog"), "visible", true);
            compare(dialogPart("projectDialog", "numberBox").value, data.proposed);
            mouseClick(dialogPart("projectDialog", "cancelButton"));
            tryCompare(part("projectDialog"), "visible", false);
            verify(win.options === undefined);
        }

        function test_new_project_from_defaults() {
            clearSettings();
            start();
            click("new");
            var dialog = part("projectDialog");
            tryCompare(dialog, "visible", true);
            compare(dialogPart("projectDialog", "titleField").text, "Винтажные радиаторы");
            compare(dialogPart("projectDialog", "numberBox").value, 1);
            compare(dialogPart("projectDialog", "dateField").text, Utils.dateToStr(new Date()));
            compare(dialogPart("projectDialog", "nameField").text, "");
            compare(dialogPart("projectDialog", "phoneField").text, "");
            compare(dialogPart("projectDialog", "emailField").text, "");
            typeInto(dialogPart("projectDialog", "nameField"), "Ivanov");
            typeInto(dialogPart("projectDialog", "phoneField"), "123");
            mouseClick(dialogPart("projectDialog", "createButton"));
            tryCompare(dialog, "visible", false);

            compare(win.options.number, 1);
            compare(win.options.name, "Ivanov");
            compare(String(App.value("project/number")), "1");
            compare(String(App.value("project/client")), "Ivanov");
            compare(String(App.value("project/phone")), "123");
            compare(win.state, "main");
            verify(part("modelMenu").visible);
            verify(part("startBackground").visible);
            verify(part("addons").enabled);
            verify(!part("save").enabled);
            verify(!part("export").enabled);
            compare(win.title, App.title("Винтажные радиаторы №1"));

            // the open project is offered as it is, its number not increased
            click("new");
            tryCompare(dialog, "visible", true);
            compare(dialogPart("projectDialog", "numberBox").value, 1);
            compare(dialogPart("projectDialog", "nameField").text, "Ivanov");
            mouseClick(dialogPart("projectDialog", "cancelButton"));
            tryCompare(dialog, "visible", false);
            compare(win.options.number, 1);

            // the next start proposes the next number and the remembered client
            cleanup();
            start();
            click("new");
            tryCompare(part("projectDialog"), "visible", true);
            compare(dialogPart("projectDialog", "numberBox").value, 2);
            compare(dialogPart("projectDialog", "nameField").text, "Ivanov");
            compare(dialogPart("projectDialog", "phoneField").text, "123");
            mouseClick(dialogPart("projectDialog", "createButton"));
            tryCompare(part("projectDialog"), "visible", false);
            compare(String(App.value("project/number")), "2");
        }

        function test_title_data() {
            return [
                { tag: "saved nowhere", options: { title: "Винтажные радиаторы", number: 7 }, file: "",
                  modified: false, name: "Винтажные радиаторы №7" },
                { tag: "file and modified", options: { title: "Винтажные радиаторы", number: 12 },
                  file: "C:/Проекты/dom.epr", modified: true, name: "Винтажные радиаторы №12 [dom.epr]*" },
                { tag: "file only", options: { title: "Дом", number: 3 }, file: "/tmp/a/b.epr",
                  modified: false, name: "Дом №3 [b.epr]" },
                { tag: "no project", options: undefined, file: "", modified: false, name: "" },
                { tag: "hand-written file without title and number", options: { date: "2026-12-01" },
                  file: "/tmp/x.epr", modified: false, name: " № [x.epr]" }
            ];
        }

        function test_title(data) {
            start();
            win.options = data.options;
            win.fileName = data.file;
            win.needSave = data.modified;
            win.updateTitle();
            compare(win.title, App.title(data.name));
            compare(part("menuBar").title, win.title);
        }

        function test_currency_cycle() {
            clearSettings();
            start();
            click("currency");
            compare(win.currency, 1);
            compare(String(App.value("currency")), "1");
            compare(part("menuBar").currency, "_e");
            verify(!shown("rateDialog"));

            click("currency");
            var rateDialog = part("rateDialog");
            tryCompare(rateDialog, "visible", true);
            var field = dialogPart("rateDialog", "field");
            compare(field.text, "91.79");
            typeInto(field, "74,5");
            mouseClick(dialogPart("rateDialog", "okButton"));
            tryCompare(rateDialog, "visible", false);
            tryVerify(function() { return shown("rateError"); });
            var rateError = part("rateError");
            compare(rateError.title, "Invalid number");
            compare(rateError.text, "\"74,5\" is invalid number value");
            compare(win.currency, 1);
            compare(win.eur, 91.79);
            rateError.click(StandardButton.Ok);
            tryCompare(rateError, "visible", false);

            // cancelling keeps the euro display
            click("currency");
            tryCompare(rateDialog, "visible", true);
            mouseClick(dialogPart("rateDialog", "cancelButton"));
            tryCompare(rateDialog, "visible", false);
            compare(win.currency, 1);

            click("currency");
            tryCompare(rateDialog, "visible", true);
            typeInto(field, "74.5");
            mouseClick(dialogPart("rateDialog", "okButton"));
            tryCompare(rateDialog, "visible", false);
            verify(!rateError.visible);
            compare(win.eur, 74.5);
            compare(win.currency, 0);
            compare(String(App.value("currency")), "0");
            compare(part("menuBar").currency, "_r");
        }

        function test_rate_refused_data() {
            return [
                { tag: "zero", text: "0" },
                { tag: "negative", text: "-80" },
                { tag: "empty", text: "" },
                { tag: "letters", text: "abc" },
                { tag: "overflow", text: "1e999" },
                { tag: "hexadecimal", text: "0x50" },
                { tag: "two points", text: "7.4.5" }
            ];
        }

        function test_rate_refused(data) {
            App.setValue("currency", "1");
            start();
            click("currency");
            tryCompare(part("rateDialog"), "visible", true);
            typeInto(dialogPart("rateDialog", "field"), data.text);
            mouseClick(dialogPart("rateDialog", "okButton"));
            tryCompare(part("rateError"), "visible", true);
            compare(part("rateError").text, "\"" + data.text + "\" is invalid number value");
            compare(win.eur, 91.79);
            compare(win.currency, 1);
        }

        function test_rate_with_blanks_accepted() {
            App.setValue("currency", "1");
            start();
            click("currency");
            tryCompare(part("rateDialog"), "visible", true);
            typeInto(dialogPart("rateDialog", "field"), " 80.25 ");
            mouseClick(dialogPart("rateDialog", "okButton"));
            tryCompare(part("rateDialog"), "visible", false);
            compare(win.eur, 80.25);
            compare(win.currency, 0);
        }

        // the switch re-prices the rows, which retitles the window and re-reads the stored currency
        function test_currency_switch_with_rows_marks_project_modified() {
            clearSettings();
            start();
            newProject();
            addSpecRow();
            verify(win.needSave);
            win.needSave = false;
            compare(win.title, App.title("Винтажные радиаторы №1"));
            click("currency");
            compare(win.currency, 1);
            compare(String(App.value("currency")), "1");
            verify(win.needSave);
            compare(win.title, App.title("Винтажные радиаторы №1*"));
            verify(part("export").enabled);
            verify(part("print").enabled);
            verify(part("save").enabled);
        }

        // The day's rates, handed over by the host after the window has appeared: every shown
        // amount follows, the status line says so, an unchanged project stays unchanged, and a
        // euro rate the user typed in stays.
        function test_rates_after_the_start_data() {
            return [
                { tag: "the bank's rates", typed: "", total: "9 550" },
                { tag: "a typed euro rate stays", typed: "100", total: "10 000" }
            ];
        }

        function test_rates_after_the_start(data) {
            clearSettings();
            start();
            newProject();
            addSpecRow();
            var table = part("specTable");
            compare(table.totalText, "9 179");
            // what the rate dialog hands over when its entry is accepted
            if (data.typed !== "")
                win.rateAccepted(data.typed);
            win.needSave = false;
            compare(part("message").text, "");

            win.ratesRefreshed(95.5, 82.1, "19.12.2026");
            compare(win.eur, data.typed !== "" ? Number(data.typed) : 95.5);
            compare(win.usd, 82.1);
            compare(table.totalText, data.total);
            compare(part("message").text, "Курсы ЦБ обновлены на 19.12.2026");
            verify(!win.needSave);
            compare(win.title, App.title("Винтажные радиаторы №1"));
        }

        function test_save_question_answers() {
            clearSettings();
            start();
            newProject();
            addSpecRow();
            verify(win.needSave);
            var dialog = part("projectDialog");

            click("new");
            var question = part("saveQuestion");
            tryCompare(question, "visible", true);
            compare(question.title, "Проект изменен");
            compare(question.text, "Сохранить изменения в проекте перед закрытием?");
            verify(!dialog.visible);
            question.click(StandardButton.Cancel);
            tryCompare(question, "visible", false);
            settled();
            verify(!dialog.visible);
            verify(win.needSave);

            click("new");
            tryCompare(question, "visible", true);
            question.click(StandardButton.Discard);
            tryCompare(dialog, "visible", true);
            mouseClick(dialogPart("projectDialog", "createButton"));
            tryCompare(dialog, "visible", false);
            verify(!win.needSave);
            compare(part("resultPanel").specModel.count, 0);
            compare(win.title, App.title("Винтажные радиаторы №1"));
            verify(!part("export").enabled);
            verify(!part("print").enabled);

            // Save writes the file, then runs the pending action
            addSpecRow();
            var path = TestEnv.tempPath() + "/question.epr";
            win.fileName = path;
            click("new");
            tryCompare(question, "visible", true);
            question.click(StandardButton.Save);
            tryCompare(dialog, "visible", true);
            mouseClick(dialogPart("projectDialog", "cancelButton"));
            tryCompare(dialog, "visible", false);
        }

        function test_close_button() {
            start();
            newProject();
            addSpecRow();
            mouseClick(findChild(part("windowButtons"), "close"));
            tryCompare(part("saveQuestion"), "visible", true);
            part("saveQuestion").click(StandardButton.Cancel);
            tryCompare(part("saveQuestion"), "visible", false);
            verify(win.visible);

            win.needSave = false;
            mouseClick(findChild(part("windowButtons"), "close"));
            tryCompare(win, "visible", false);
        }

        function test_choosing_a_model() {
            start();
            newProject();
            mouseClick(modelItem(1));
            var info = part("info");
            compare(win.state, "calc");
            compare(part("modelMenu").selectedItem, modelItem(1));
            compare(part("mainPanel").currentElementId, 1);
            verify(part("mainPanel").visible);
            verify(part("resultPanel").visible);
            verify(!part("startBackground").visible);
            compare(part("resultPanel").currentTab, 0);
            compare(part("resultPanel").model.count, 1);
            compare(info.caption, "Belvina");
            compare(info.passport, "belvina");
            compare(info.image, "belvina 600-400");
            tryCompare(info, "x", win.width - info.width);

            // a new project clears the choice and slides the panel out
            click("new");
            tryCompare(part("projectDialog"), "visible", true);
            mouseClick(dialogPart("projectDialog", "createButton"));
            tryCompare(part("projectDialog"), "visible", false);
            compare(win.state, "main");
            compare(part("modelMenu").selectedItem, null);
            tryCompare(info, "x", win.width);
        }

        function test_accessories_view() {
            start();
            newProject();
            click("addons");
            compare(win.state, "addon");
            verify(part("addonsPanel").visible);
            verify(part("resultPanel").visible);
            verify(!part("modelMenu").visible);
            click("addons");
            compare(win.state, "main");

            addSpecRow();
            click("addons");
            compare(win.state, "addon");
            click("addons");
            compare(win.state, "calc");
        }

        // a drag in window coordinates: the strip itself moves along with the panel
        function dragSplitter(dy) {
            var holder = part("stateHolder");
            var p = part("splitter").mapToItem(holder, 100, 5);
            mousePress(holder, p.x, p.y);
            mouseMove(holder, p.x, p.y + dy / 2, -1, Qt.LeftButton);
            mouseMove(holder, p.x, p.y + dy, -1, Qt.LeftButton);
            mouseRelease(holder, p.x, p.y + dy);
        }

        // the result panel's top in the scene
        function panelTop() {
            return part("resultPanel").mapToItem(win.contentItem, 0, 0).y;
        }

        function test_splitter_limits() {
            start();
            newProject();
            mouseClick(modelItem(0));
            var panel = part("resultPanel");
            compare(win.minY, part("modelMenu").y + 430);
            compare(panelTop(), win.minY);
            dragSplitter(-200);
            compare(panelTop(), win.minY);
            dragSplitter(60);
            compare(panelTop(), win.minY + 60);
            compare(panel.height, win.height - panelTop());
            // the last step would leave less than 200 pixels: it is undone
            dragSplitter(40);
            dragSplitter(80);
            compare(panelTop(), win.minY + 100);
            compare(win.height - panelTop(), 210);
        }

        // maximised, dragged to its lowest, restored: the panel stays inside the window
        function test_splitter_follows_the_window_height() {
            start();
            newProject();
            mouseClick(modelItem(0));
            var panel = part("resultPanel");
            win.height = 1060;
            // the scene follows the window once the window has taken its new size
            tryCompare(win, "sceneHeight", 1060);
            for (var i = 0; i < 20; ++i)
                dragSplitter(40);
            verify(panelTop() > 860 - 200);
            win.height = 860;
            tryVerify(function() { return panelTop() === 860 - 200; });
            compare(panel.height, 200);
            // lower than the design: the scene is scaled down whole, the panel stays inside it
            win.height = 600;
            tryCompare(win.contentItem, "scale", 600 / 860);
            compare(win.sceneHeight, 860);
            compare(panelTop(), 860 - 200);
            compare(panel.height, 200);
        }

        // cleared while scrolled down: the total row shows 0 as after clearing a short list
        function test_clear_scrolled_specification() {
            start();
            newProject();
            mouseClick(modelItem(0));
            for (var i = 0; i < 30; ++i)
                addSpecRow();
            var results = part("resultPanel");
            results.currentTab = 1;
            var list = findChild(results.specTable, "rows");
            tryVerify(function() { return list.contentHeight > list.height; });
            // scrolled by the wheel, as a user does: the scroll view keeps its own position
            var scroller = findChild(results.specTable, "scroller");
            for (i = 0; i < 40; ++i)
                mouseWheel(scroller, scroller.width / 2, scroller.height / 2, 0, -120);
            tryVerify(function() { return list.contentY > list.height; });
            var clear = findChild(results, "clearButton");
            mouseClick(clear);
            var question = findChild(results, "clearQuestion");
            tryCompare(question, "visible", true);
            question.click(StandardButton.Yes);
            compare(results.specModel.count, 0);
            var total = findChild(results.specTable, "totalText");
            tryVerify(function() {
                var at = total.mapToItem(list, 0, 0);
                return total.visible && at.y >= -1 && at.y + total.height <= list.height;
            }, 2000, "the total row is outside the view");
            compare(total.text, "0");
        }

        // a file whose heading holds no texts still opens the new-project dialog
        function test_odd_heading_leaves_new_project_working() {
            var path = TestEnv.tempPath() + "/odd-heading.epr";
            verify(App.save(path, { signature: "KALVOR_V1", title: { a: 1 }, number: "x",
                                    date: 1e308, spec: [] }));
            start();
            win.openFile(path);
            tryCompare(win, "fileName", path);
            click("new");
            var dialog = part("projectDialog");
            tryCompare(dialog, "visible", true);
            compare(dialogPart("projectDialog", "titleField").text, "");
            compare(dialogPart("projectDialog", "numberBox").value, 0);
            mouseClick(dialogPart("projectDialog", "cancelButton"));
            tryCompare(dialog, "visible", false);
        }

        // leaving a number box by a click elsewhere applies its limits at once, so the box,
        // the caption and what is added agree
        function test_click_elsewhere_ends_typing() {
            start();
            newProject();
            mouseClick(modelItem(0));
            var air = part("tempAirBox");
            var input = findChild(air, "input");
            // the keys go to the active window, which the project dialog was last
            win.requestActivate();
            tryCompare(win, "active", true);
            typeInto(input, "5");
            compare(input.text, "5");
            verify(input.activeFocus);
            compare(air.value, 20);
            mouseClick(part("heading"));
            compare(input.text, "10");
            compare(air.value, 10);
            var results = part("resultPanel");
            verify(results.model.get(0).caption.indexOf("в помещении 10 ") > 0,
                   results.model.get(0).caption);

            // typed, then straight to the add button
            typeInto(input, "7");
            mouseClick(findChild(results, "addButton"));
            compare(input.text, "10");
            compare(results.specModel.count, 1);
            compare(results.specModel.get(0).tempAir, 10);
        }

        // the title bar moves the window over its whole height, down to the buttons
        function test_window_drag_strip() {
            start();
            var strip = part("dragStrip");
            compare(strip.height, 40);
            var x0 = win.x, y0 = win.y;
            mousePress(strip, 50, 35);
            mouseMove(strip, 80, 55, -1, Qt.LeftButton);
            mouseRelease(strip, 80, 55);
            tryCompare(win, "x", x0 + 30);
            compare(win.y, y0 + 20);
        }

        function test_title_bar_double_click_maximises() {
            start();
            var strip = part("dragStrip");
            mouseDoubleClickSequence(strip, 200, 20);
            tryCompare(win, "visibility", Window.Maximized);
            mouseDoubleClickSequence(strip, 200, 20);
            tryCompare(win, "visibility", Window.Windowed);
        }
    
        function test_window_buttons() {
            start();
            var group = part("windowButtons");
            var maximize = findChild(group, "maximize");
            // the picture and the tool tip say what a click does
            verify(maximize.image.indexOf("windowmenu-button-max.png") > 0);
            compare(maximize.tooltip, "Развернуть окно");
            mouseClick(maximize);
            tryCompare(win, "visibility", Window.Maximized);
            verify(maximize.image.indexOf("windowmenu-button-norm.png") > 0);
            compare(maximize.tooltip, "Восстановить размер окна");
            compare(maximize.offset, 1);
            mouseClick(maximize);
            tryCompare(win, "visibility", Window.Windowed);
            verify(maximize.image.indexOf("windowmenu-button-max.png") > 0);
            mouseClick(findChild(group, "minimize"));
            tryCompare(win, "visibility", Window.Minimized);
            verify(maximize.image.indexOf("windowmenu-button-max.png") > 0);
        }
    }
}
