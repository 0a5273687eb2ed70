import QtQuick 2.5
import QtTest 1.1
import "../../js/main.js" as Main
import "../../js/common.js" as Common
import "../../js/ral.js" as Ral
import "../support"

// The project data record and the opening of project files, with the real App writing and
// reading the files and stand-ins for the parts of the window that the flows reach by id.
Item {
    id: top

    StandIns.MainWindow {
        id: mainWindow

        eur: 91.79
        usd: 80.5
    }

    StandIns.ResultPanel {
        id: resultPanel
    }

    Item {
        id: modelMenu

        property var selectedItem: null

        function selectFirstItem() {
            selectedItem = { rid: 0 };
        }
    }

    Item {
        id: menuBar

        property bool addonsSelected: false
    }

    // what the flows hand to mainWindow.build()
    QtObject { id: resultPanelLoader }
    QtObject { id: loadErrorLoader }
    QtObject { id: infoLoader }

    // the information column, which an open slides in
    QtObject {
        id: info

        readonly property int slideTime: 150
        property int slideDuration: slideTime

        function slideSince(started) {
            slideDuration = 0;
        }
    }

    Item {
        id: loadError

        property string text: ""
        property int opened: 0

        function open() {
            ++opened;
        }
    }

    TestCase {
        id: testCase

        property int fileCount: 0

        // a radiator row as the result panel holds it: example B of the calculation
        function radiatorValues() {
            return { modelType: 1, sectionCount: "15", colorType: 1, stdColor: 4, ralColor: 203,
                     patina: true, connectionType: 1, tempIn: 75, tempOut: 65, tempAir: 20 };
        }

        function radiatorRow(amount) {
            var row = Common.calculate(1, radiatorValues());
            row.isAddons = false;
            row.amount = amount;
            return row;
        }

        function accessoryRow(id, art, price, amount) {
            return { id: id, isAddons: true, articul: art, caption: "c", price: price, amount: amount };
        }

        function newPath() {
            return TestEnv.tempPath() + "/project" + (++fileCount) + ".epr";
        }

        // a project file with the given rows, written through the host as a saved one is
        function fileWithRows(rows) {
            var path = newPath();
            verify(App.save(path, { signature: "KALVOR_V1", title: "Дом", number: 3,
                                    date: "2014-07-15T00:00:00", spec: rows }));
            return path;
        }

        function storedRadiator(changes) {
            var r = radiatorValues();
            r.id = 1;
            r.isAddons = false;
            r.amount = 2;
            r.articul = "Belvina 790/600-15 3/4 RAL 9010/P";
            for (var key in changes)
                r[key] = changes[key];
            return r;
        }

        function init() {
            resultPanel.specModel.clear();
            resultPanel.currentTab = 0;
            mainWindow.options = { title: "Дом", number: 3, date: new Date(2014, 6, 15),
                                   name: "Соколова", phone: "+7", email: "a@b.ru" };
            mainWindow.currency = 0;
            mainWindow.eur = 91.79;
            mainWindow.needSave = false;
            mainWindow.fileName = "";
            mainWindow.state = "";
            modelMenu.selectedItem = null;
            menuBar.addonsSelected = false;
            loadError.text = "";
            loadError.opened = 0;
        }

        function readText(path) {
            var request = new XMLHttpRequest();
            request.open("GET", "file://" + path, false);
            request.send();
            return request.responseText;
        }

        name: "ProjectData"

        // The record goes from the scene through the host into the file byte for byte as the
        // hand-written fixture has it.
        function test_saved_bytes() {
            mainWindow.options = { title: "Винтажные радиаторы", number: 12, date: new Date(2014, 6, 15),
                                   name: "Ирина Соколова", phone: "+7 495 123-45-67",
                                   email: "sokolova@example.ru" };
            resultPanel.specModel.append({ id: 0, isAddons: false, articul: "Orlanda 650/500-10 1/2 C1",
                                           caption: "Orlanda 650/500, 10 секций", price: 718.7, amount: 2,
                                           modelType: 0, sectionCount: "10", colorType: 0,
                                           connectionType: 0, stdColor: 0, ralColor: 204, patina: false,
                                           tempIn: 90, tempOut: 70, tempAir: 20, foots: 2 });
            resultPanel.specModel.append({ id: 1, isAddons: true, articul: "0320-1057S000",
                                           caption: "Комплект 3/4\" прямой\nЦвет: темная бронза, размер: 1/2\u201d",
                                           price: 95, amount: 3 });
            var path = newPath();
            Main.save(path);
            compare(mainWindow.fileName, path);
            var expected = readText(Qt.resolvedUrl("data/small.epr").toString().replace("file://", ""));
            verify(expected.length > 0);
            compare(readText(path), expected);
        }

        function test_record_for_printing_in_roubles() {
            resultPanel.specModel.append(accessoryRow(0, "X1", 123.4, 2));
            resultPanel.specModel.append(radiatorRow(1));
            resultPanel.specModel.append(accessoryRow(2, "0320-1057S000", 95, 3));
            var record = Main.prepareData();
            compare(record.signature, "KALVOR_V1");
            compare(record.currency, "руб.");
            compare(record.datestr, "15.07.2014");
            compare(record.title, "Дом");
            compare(record.spec.length, 3);
            compare(record.spec[0].price, "11 327.0");
            compare(record.spec[0].summ, "22 654.0");
            compare(record.spec[0].id, 0);
            compare(record.spec[2].idstr, 3);
            compare(record.spec[2].id, 2);
            compare(record.spec[2].price, "8 720.0");
            // 1430.4 euro: 131 296.4 roubles, rounded to whole roubles first
            compare(record.spec[1].price, "131 296.0");
            compare(record.spec[1].id, 1);
            compare(record.spec[1].modelType, 1);
            compare(record.spec[1].sectionCount, "15");
            compare(record.spec[1].patina, true);
            compare(record.spec[1].foots, undefined);
            compare(record.spec[0].modelType, undefined);
            compare(record.total, "180 110.0");
        }

        function test_record_in_euro_keeps_the_display_currency_name() {
            resultPanel.specModel.append(radiatorRow(2));
            var record = Main.prepareData(true);
            compare(record.spec[0].price, "1 430.4");
            compare(record.spec[0].summ, "2 860.8");
            compare(record.total, "2 860.8");
            compare(record.currency, "руб.");
            mainWindow.currency = 2;
            compare(Main.prepareData(true).currency, "USD");
            compare(Main.prepareData(true).spec[0].price, "1 430.4");
        }

        function test_other_keys_of_a_file_travel_along() {
            mainWindow.options = { title: "Дом", number: 3, date: "2014-07-15T00:00:00",
                                   spec: "old", total: "old", manager: "Петров" };
            var record = Main.prepareData(true);
            compare(record.manager, "Петров");
            compare(record.datestr, "15.07.2014");
            compare(record.date, "2014-07-15T00:00:00");
            compare(record.spec.length, 0);
            compare(record.total, "0.0");
        }

        function test_save_and_load_round_trip() {
            mainWindow.currency = 0;
            resultPanel.specModel.append(radiatorRow(2));
            resultPanel.specModel.append({ id: 1, isAddons: true, articul: "0497-1500Z160",
                                           caption: "c", price: 58, amount: 7 });
            mainWindow.needSave = true;
            var path = newPath();
            Main.save(path);
            compare(mainWindow.fileName, path);
            compare(mainWindow.needSave, false);

            var stored = App.load(path);
            compare(stored.spec[0].price, "1 430.4");
            compare(stored.currency, "руб.");
            compare(stored.date, "2014-07-15T00:00:00");

            resultPanel.specModel.clear();
            mainWindow.fileName = "";
            mainWindow.needSave = true;
            menuBar.addonsSelected = true;
            Main.load(path);
            compare(loadError.opened, 0);
            var list = resultPanel.specModel;
            compare(list.count, 2);
            var expected = radiatorRow(2);
            for (var key in expected)
                compare(list.get(0)[key], expected[key], key);
            compare(list.get(1).articul, "0497-1500Z160");
            compare(list.get(1).caption,
                    "Комплект декоративных трубок\nЦвет: бронза, размер: L.160 x \u00d8 18-20-1/2\u201d");
            compare(list.get(1).price, 58);
            compare(list.get(1).amount, 7);
            compare(list.get(1).isAddons, true);
            compare(mainWindow.options.date, "2014-07-15T00:00:00");
            compare(mainWindow.options.title, "Дом");
            compare(mainWindow.state, "calc");
            compare(mainWindow.needSave, false);
            compare(mainWindow.fileName, path);
            compare(resultPanel.currentTab, 1);
            compare(modelMenu.selectedItem.rid, 0);
            verify(!menuBar.addonsSelected);

            // saved again: the same date text
            Main.save(path);
            compare(App.load(path).date, "2014-07-15T00:00:00");
        }

        function test_a_selected_model_stays_selected() {
            modelMenu.selectedItem = { rid: 5 };
            Main.load(fileWithRows([]));
            compare(modelMenu.selectedItem.rid, 5);
            compare(loadError.opened, 0);
        }

        function test_refused_file_leaves_the_project() {
            resultPanel.specModel.append(radiatorRow(2));
            mainWindow.fileName = "/old.epr";
            mainWindow.needSave = true;
            var path = newPath();
            verify(App.save(path, { signature: "Kalvor_V1", spec: [] }));
            Main.load(path);
            compare(loadError.text, "Invalid file format");
            compare(loadError.opened, 1);
            compare(resultPanel.specModel.count, 1);
            compare(mainWindow.fileName, "/old.epr");
            compare(mainWindow.needSave, true);
            compare(mainWindow.options.title, "Дом");
        }

        function test_section_count_stored_as_a_number() {
            Main.load(fileWithRows([storedRadiator({ sectionCount: 15 })]));
            compare(loadError.opened, 0);
            compare(resultPanel.specModel.count, 1);
            compare(resultPanel.specModel.get(0).sectionCount, "15");
            compare(resultPanel.specModel.get(0).articul, "Belvina 790/600-15 3/4 RAL 9010/P");
        }

        function test_rows_outside_the_panel_are_left_out_data() {
            var n = Common.getElementById(1).types.length;
            return [
                { tag: "unknown model", change: { id: 999 } },
                { tag: "model id as text", change: { id: "1" } },
                { tag: "no model id", change: { id: null } },
                { tag: "type past the model's types", change: { modelType: n } },
                { tag: "negative type", change: { modelType: -1 } },
                { tag: "fractional type", change: { modelType: 0.5 } },
                { tag: "2 sections", change: { sectionCount: "2" } },
                { tag: "27 sections", change: { sectionCount: 27 } },
                { tag: "sections not digits", change: { sectionCount: "12a" } },
                { tag: "sections with a leading zero", change: { sectionCount: "012" } },
                { tag: "treatment 5", change: { colorType: 5 } },
                { tag: "treatment as text", change: { colorType: "1" } },
                { tag: "standard colour 12", change: { stdColor: 12 } },
                { tag: "RAL 210", change: { ralColor: Ral.RAL.length } },
                { tag: "patina as text", change: { patina: "true" } },
                { tag: "connection 2", change: { connectionType: 2 } },
                { tag: "flow above its box", change: { tempIn: 111 } },
                { tag: "return below its box", change: { tempOut: 39 } },
                { tag: "room above its box", change: { tempAir: 51 } },
                { tag: "flow not above return", change: { tempIn: 65 } },
                { tag: "return not above room", change: { tempOut: 50, tempAir: 50 } },
                { tag: "temperature as text", change: { tempIn: "75" } },
                { tag: "amount 0", change: { amount: 0 } },
                { tag: "amount as text", change: { amount: "2" } },
                { tag: "amount fractional", change: { amount: 1.5 } },
                { tag: "no kind", change: { isAddons: null } },
                { tag: "kind as number", change: { isAddons: 0 } },
                { tag: "missing field", change: { tempAir: undefined } }
            ];
        }
        function test_rows_outside_the_panel_are_left_out(data) {
            var bad = storedRadiator(data.change);
            if (data.change.tempAir === undefined && "tempAir" in data.change)
                delete bad.tempAir;
            var rows = [storedRadiator({}), bad,
                        { id: 2, isAddons: true, articul: "0320-1057S000", amount: 3 }];
            Main.load(fileWithRows(rows));
            var list = resultPanel.specModel;
            compare(list.count, 2);
            compare(list.get(0).articul, "Belvina 790/600-15 3/4 RAL 9010/P");
            compare(list.get(1).articul, "0320-1057S000");
            compare(list.get(1).id, 1);
            compare(loadError.opened, 1);
            compare(loadError.text, "Не все позиции спецификации удалось загрузить. Пропущены:\n"
                    + "позиция 2: Belvina 790/600-15 3/4 RAL 9010/P\n"
                    + "При повторном сохранении проекта эти позиции будут удалены из файла.");
            compare(mainWindow.state, "calc");
            compare(mainWindow.needSave, false);
        }

        function test_unknown_accessories_and_broken_rows_are_named() {
            var rows = [{ id: 0, isAddons: true, articul: "0000-0000XXXX", amount: 1 },
                        "row",
                        { id: 2, isAddons: true, articul: "0320-1057Z000", amount: 4 },
                        { id: 3, isAddons: true, articul: 320, amount: 1 },
                        null];
            Main.load(fileWithRows(rows));
            compare(resultPanel.specModel.count, 1);
            compare(resultPanel.specModel.get(0).amount, 4);
            compare(resultPanel.specModel.get(0).id, 0);
            compare(loadError.text, "Не все позиции спецификации удалось загрузить. Пропущены:\n"
                    + "позиция 1: 0000-0000XXXX\n"
                    + "позиция 2: без артикула\n"
                    + "позиция 4: без артикула\n"
                    + "позиция 5: без артикула\n"
                    + "При повторном сохранении проекта эти позиции будут удалены из файла.");
            // saving again drops them
            var path = newPath();
            Main.save(path);
            compare(App.load(path).spec.length, 1);
        }

        // the box names ten rows and counts the rest, so its button stays on the screen
        function test_many_left_out_rows_are_counted() {
            var rows = [];
            for (var i = 0; i < 300; ++i)
                rows.push({ id: i, isAddons: true, articul: "0000-" + i, amount: 1 });
            Main.load(fileWithRows(rows));
            var lines = loadError.text.split("\n");
            compare(lines.length, 13);
            compare(lines[1], "позиция 1: 0000-0");
            compare(lines[10], "позиция 10: 0000-9");
            compare(lines[11], "и ещё 290");
            compare(lines[12], "При повторном сохранении проекта эти позиции будут удалены из файла.");
        }

        // amounts the boxes cannot hold are rows the panel could never have made
        function test_amounts_beyond_the_boxes_are_left_out() {
            var rows = [{ id: 0, isAddons: true, articul: "0320-1057S000", amount: 3000000000 },
                        { id: 1, isAddons: true, articul: "0320-1057Z000", amount: 1000001 },
                        { id: 2, isAddons: true, articul: "0320-1056S000", amount: 1000000 },
                        storedRadiator({ amount: 1e21 })];
            Main.load(fileWithRows(rows));
            compare(resultPanel.specModel.count, 1);
            compare(resultPanel.specModel.get(0).amount, 1000000);
            compare(loadError.text.split("\n").length, 5);
        }

        // fields of the heading that are no texts read as empty; a long title stays a title
        function test_header_fields_that_are_no_texts() {
            var path = newPath();
            verify(App.save(path, { signature: "KALVOR_V1", title: { a: 1 }, number: { b: 2 },
                                    date: 1e308, name: ["x"], phone: 7, email: true, spec: [] }));
            Main.load(path);
            var options = mainWindow.options;
            compare(options.title, "");
            compare(options.date, "");
            compare(options.name, "");
            compare(options.phone, "");
            compare(options.email, "");
            var shown = Main.dialogOptions(options);
            compare(shown.number, 0);
            compare(shown.title, "");
            compare(Main.prepareData().datestr, "");

            var longTitle = new Array(2000001).join("x");
            mainWindow.options = { title: longTitle, number: 1, date: "2015-03-05T00:00:00" };
            var name = Main.projectName();
            verify(name.length < 300, "a title of " + name.length + " characters");
            verify(name.indexOf("\u2026 \u2116") > 0, name.substring(190));
            // the file keeps all of it
            compare(Main.prepareData(true).title.length, longTitle.length);
        }

        // a date text from a file goes back in the file's form: local time, no zone, no fraction
        function test_dates_from_a_file_go_back_in_its_form_data() {
            var instant = new Date("2015-03-05T21:30:00.000Z");
            return [
                { tag: "UTC with fraction", date: "2015-03-05T21:30:00.000Z",
                  saved: Qt.formatDateTime(instant, "yyyy-MM-ddTHH:mm:ss") },
                { tag: "zone", date: "2015-03-06T00:30:00+03:00",
                  saved: Qt.formatDateTime(instant, "yyyy-MM-ddTHH:mm:ss") },
                { tag: "the file's own form", date: "2015-03-05T00:00:00",
                  saved: "2015-03-05T00:00:00" },
                { tag: "no date", date: "вчера", saved: "вчера" }
            ];
        }
        function test_dates_from_a_file_go_back_in_its_form(data) {
            mainWindow.options = { title: "Дом", number: 3, date: data.date };
            var path = newPath();
            Main.save(path);
            compare(App.load(path).date, data.saved);
        }

        function test_a_key_named_proto_is_carried() {
            var path = newPath();
            var record = JSON.parse('{"signature": "KALVOR_V1", "__proto__": {"a": 1}, "spec": []}');
            verify(App.save(path, record));
            verify(readText(path).indexOf('"__proto__"') > 0);
            Main.load(path);
            verify(Object.prototype.hasOwnProperty.call(mainWindow.options, "__proto__"));
            compare(mainWindow.options.a, undefined);
            var again = newPath();
            Main.save(again);
            var stored = App.load(again);
            verify(Object.prototype.hasOwnProperty.call(stored, "__proto__"));
            compare(JSON.stringify(stored["__proto__"]), '{"a":1}');
        }

        function test_spec_that_is_no_list_data() {
            return [
                { tag: "text", spec: "rows" },
                { tag: "object", spec: { id: 1 } },
                { tag: "missing", spec: undefined }
            ];
        }
        function test_spec_that_is_no_list(data) {
            resultPanel.specModel.append(radiatorRow(1));
            var record = { signature: "KALVOR_V1", title: "Дом", number: 3 };
            if (data.spec !== undefined)
                record.spec = data.spec;
            var path = newPath();
            verify(App.save(path, record));
            Main.load(path);
            compare(resultPanel.specModel.count, 0);
            compare(mainWindow.fileName, path);
            compare(mainWindow.state, "calc");
            compare(loadError.opened, 1);
            compare(loadError.text, "Спецификация в файле повреждена, позиции не загружены.\n"
                    + "При повторном сохранении проекта спецификация будет пустой.");
        }
    }
}
