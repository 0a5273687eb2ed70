import QtQuick 2.5
import QtTest 1.1
import "../../js/main.js" as Main
import "../support"

// The project data record as save, print and export receive it, from a window and a
// project list of our own (the module reaches them by these ids).
Item {
    id: root

    StandIns.MainWindow {
        id: mainWindow

        eur: 91.79
        usd: 80.5
    }

    StandIns.ResultPanel {
        id: resultPanel
    }

    TestCase {
        name: "ProjectRecord"

        function init() {
            mainWindow.options = { title: "Дача", number: 12, date: new Date(2014, 6, 15), name: "Ivanov",
                                   phone: "1", email: "e", extra: "kept" };
            mainWindow.currency = 0;
            resultPanel.specModel.clear();
            resultPanel.specModel.append({ id: 3, isAddons: false, articul: "A-1", caption: "radiator",
                                           price: 123.4, amount: 2, modelType: 1, sectionCount: "12",
                                           colorType: 0, connectionType: 1, stdColor: 4, ralColor: 0,
                                           patina: false, tempIn: 90, tempOut: 70, tempAir: 20, foots: 2 });
            resultPanel.specModel.append({ id: 1, isAddons: true, articul: "0320-1057S000",
                                           caption: "kit", price: 95, amount: 1 });
        }

        function test_record_in_roubles() {
            var record = Main.prepareData();
            compare(record.signature, "KALVOR_V1");
            compare(record.title, "Дача");
            compare(record.number, 12);
            compare(record.datestr, "15.07.2014");
            compare(record.currency, "руб.");
            compare(record.extra, "kept");
            compare(record.spec.length, 2);
            var radiator = record.spec[0];
            compare(radiator.price, "11 327.0");
            compare(radiator.summ, "22 654.0");
            compare(radiator.id, 3);
            compare(radiator.idstr, 1);
            compare(radiator.sectionCount, "12");
            compare(radiator.connectionType, 1);
            verify(radiator.foots === undefined);
            var kit = record.spec[1];
            compare(kit.id, 1);
            compare(kit.idstr, 2);
            compare(kit.isAddons, true);
            verify(kit.modelType === undefined);
            compare(kit.price, "8 720.0");
            compare(record.total, "31 374.0");
        }

        function test_record_in_euro_for_saving() {
            mainWindow.currency = 0;
            var record = Main.prepareData(true);
            compare(record.currency, "руб.");
            compare(record.spec[0].price, "123.4");
            compare(record.spec[0].summ, "246.8");
            compare(record.total, "341.8");
        }

        function test_rate_parsing_data() {
            return [
                { tag: "point", text: "74.5", rate: 74.5 },
                { tag: "blanks", text: "  80 ", rate: 80 },
                { tag: "leading point", text: ".5", rate: 0.5 },
                { tag: "comma", text: "74,5", rate: null },
                { tag: "empty", text: "", rate: null },
                { tag: "zero", text: "0.0", rate: null },
                { tag: "negative", text: "-1", rate: null },
                { tag: "infinite", text: "1e400", rate: null },
                { tag: "word", text: "Infinity", rate: null }
            ];
        }

        function test_rate_parsing(data) {
            compare(Main.parseRate(data.text), data.rate);
        }
    }
}
