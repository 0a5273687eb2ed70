import QtQuick 2.5
import QtTest 1.1
import "../../js/addons.js" as AddonsCatalogue
import "../support"

// The accessories catalogue and adding to the project list of a stand-in result panel.
Item {
    id: top

    StandIns.ResultPanel {
        id: resultPanel
    }

    TestCase {
        name: "Addons"

        function init() {
            resultPanel.specModel.clear();
            resultPanel.currentTab = 0;
            resultPanel.shownRow = -1;
        }

        function add(index, amount) {
            return AddonsCatalogue.addToSpec(resultPanel, index, amount);
        }

        function test_catalogue() {
            var list = AddonsCatalogue.Addons;
            compare(list.length, 27);
            var seen = {};
            for (var i = 0; i < list.length; ++i) {
                verify(/^\d{4}-\d{4}[0-9A-Z]{4}$/.test(list[i].art), list[i].art);
                verify(!seen[list[i].art], "twice: " + list[i].art);
                seen[list[i].art] = true;
                verify(App.fileExists(":/addons/" + list[i].art + ".png"), list[i].art);
                compare(typeof list[i].price, "number");
            }
        }

        function test_entries_data() {
            return [
                { tag: "1", pos: 0, art: "0320-1057S000", caption: "Комплект 3/4\" прямой",
                  color: "темная бронза", size: "1/2\u201d", price: 95 },
                { tag: "5", pos: 4, art: "0320-2000V00A", caption: "Комплект 3/4\" угловой",
                  color: "белый RAL9010", size: "1/2\u201d x 3/4\u201d", price: 240 },
                { tag: "10", pos: 9, art: "0323-2000V00R", caption: "Угловой запорный клапан для радиатора",
                  color: "RAL 1036", size: "1/2\u201d x 3/4\u201d", price: 90 },
                { tag: "15", pos: 14, art: "0325-2000Z000", caption: "Угловой клапан для радиатора",
                  color: "бронза", size: "1/2\u201d x 3/4\u201d", price: 115 },
                { tag: "17", pos: 16, art: "0337-1500Z000", caption: "Угловой клапан для радиатора \u00abретро\u00bb",
                  color: "бронза", size: "1/2\u201d", price: 52 },
                { tag: "22", pos: 21, art: "0342-1500VC0A", caption: "Прямой клапан для радиатора \u00abретро\u00bb",
                  color: "белый", size: "1/2\u201d", price: 40 },
                { tag: "24", pos: 23, art: "0491-1500V16A", caption: "Комплект декоративных трубок",
                  color: "белый", size: "L.160 x \u00d8 18-20-1/2\u201d", price: 30 },
                { tag: "27", pos: 26, art: "0497-1500Z160", caption: "Комплект декоративных трубок",
                  color: "бронза", size: "L.160 x \u00d8 18-20-1/2\u201d", price: 58 }
            ];
        }
        function test_entries(data) {
            var entry = AddonsCatalogue.Addons[data.pos];
            compare(entry.art, data.art);
            compare(entry.caption, data.caption);
            compare(entry.color, data.color);
            compare(entry.size, data.size);
            compare(entry.price, data.price);
        }

        function test_getAddonByArt() {
            var expected = "Комплект 3/4\" прямой\nЦвет: темная бронза, размер: 1/2\u201d";
            var first = AddonsCatalogue.getAddonByArt("0320-1057S000");
            compare(first.caption, expected);
            compare(first.price, 95);
            compare(first.color, "темная бронза");
            // the entry itself keeps its plain caption, so the suffix never doubles
            compare(AddonsCatalogue.getAddonByArt("0320-1057S000").caption, expected);
            compare(AddonsCatalogue.Addons[0].caption, "Комплект 3/4\" прямой");

            var unknown = AddonsCatalogue.getAddonByArt("0000-0000XXXX");
            compare(Object.keys(unknown).length, 0);
            compare(unknown.caption, undefined);
            compare(unknown.price, undefined);
        }

        function test_add_and_merge() {
            var list = resultPanel.specModel;
            compare(add(0, 2), "");
            compare(list.count, 1);
            compare(list.get(0).id, 0);
            compare(list.get(0).isAddons, true);
            compare(list.get(0).articul, "0320-1057S000");
            compare(list.get(0).amount, 2);
            compare(list.get(0).price, 95);
            compare(list.get(0).caption, "Комплект 3/4\" прямой\nЦвет: темная бронза, размер: 1/2\u201d");
            compare(resultPanel.currentTab, 1);
            compare(resultPanel.shownRow, 0);

            // a merge leaves the tab and the marked row where they are
            resultPanel.currentTab = 0;
            resultPanel.shownRow = -1;
            compare(add(0, 3), "");
            compare(list.count, 1);
            compare(list.get(0).amount, 5);
            compare(resultPanel.currentTab, 0);
            compare(resultPanel.shownRow, -1);

            // equal captions, other codes: separate rows; id is the row count before
            add(2, 1);
            compare(list.count, 2);
            compare(list.get(1).articul, "0320-1056S000");
            compare(list.get(1).id, 1);
            compare(list.get(1).price, 90);

            // deleted and added again: a new row with the same single suffix
            list.remove(0);
            add(0, 1);
            compare(list.count, 2);
            compare(list.get(1).articul, "0320-1057S000");
            compare(list.get(1).amount, 1);
            compare(list.get(1).caption, "Комплект 3/4\" прямой\nЦвет: темная бронза, размер: 1/2\u201d");
        }

        // held as the amount box holds it, and the note for the status line says so
        function test_merged_amounts_stop_at_the_box_limit() {
            compare(add(26, 999999), "");
            compare(add(26, 1), "");
            compare(resultPanel.specModel.get(0).amount, 1000000);
            compare(add(26, 1000000), "Количество в позиции 1 ограничено 1 000 000 шт.");
            compare(resultPanel.specModel.get(0).amount, 1000000);
        }

        function test_unknown_entry_adds_nothing() {
            compare(add(27, 1), "");
            compare(add(-1, 1), "");
            compare(resultPanel.specModel.count, 0);
            compare(resultPanel.currentTab, 0);
        }

        function test_radiator_rows_never_merge() {
            resultPanel.specModel.append({ id: 0, isAddons: false, articul: "Orlanda 650/500-10 1/2 C1",
                                           caption: "r", price: 718.7, amount: 1, sectionCount: "10" });
            add(0, 1);
            compare(resultPanel.specModel.count, 2);
            compare(resultPanel.specModel.get(1).id, 1);
        }

        function test_price_texts_data() {
            return [
                { tag: "roubles", currency: 0, eur: 59.16, usd: 48.96, pos: 0, text: "5 620" },
                { tag: "euro", currency: 1, eur: 59.16, usd: 48.96, pos: 0, text: "95" },
                { tag: "dollars", currency: 2, eur: 91.79, usd: 80.5, pos: 4, text: "274" },
                { tag: "roubles, thousands", currency: 0, eur: 91.79, usd: 80.5, pos: 4, text: "22 030" }
            ];
        }
        function test_price_texts(data) {
            compare(AddonsCatalogue.priceText(AddonsCatalogue.Addons[data.pos], data.currency,
                                              data.eur, data.usd), data.text);
        }
    }
}
