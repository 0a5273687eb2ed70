import QtQuick 2.5
import QtTest 1.1
import "../support"

// The accessories panel inside the real main window.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {
        id: testCase

        eur: 59.16
        usd: 48.96

        function init() {
            App.setValue("currency", "");
        }

        // the panel is built when the accessories are first shown
        function showAccessories() {
            start();
            win.state = "addon";
            // the window's content takes its size from the shown window
            tryVerify(function() { return panel().width === win.width - 20; });
        }

        function partIn(parent, name) {
            var found = findChild(parent, name);
            verify(found, "no " + name);
            return found;
        }

        function panel() {
            return partIn(win, "addonsPanel");
        }

        function priceOf(index) {
            return partIn(partIn(panel(), "addon" + index), "price").text;
        }

        name: "AddonsPanel"

        function test_prices_follow_each_refresh() {
            create();
            win.title = App.title("");
            verify(!findChild(win, "addonsPanel"));
            // built with the prices of the moment
            win.state = "addon";
            compare(priceOf(0), "5 620");
            compare(priceOf(4), "14 198");
            // only a rising edge refreshes
            win.eur = 100;
            compare(priceOf(0), "5 620");
            panel().updatePrices = false;
            compare(priceOf(0), "5 620");
            win.updateAddonPrices();
            compare(priceOf(0), "9 500");
            compare(partIn(partIn(panel(), "head3"), "text").text, "Цена, руб.");
            win.currency = 1;
            compare(partIn(partIn(panel(), "head3"), "text").text, "Цена, евро");
            compare(priceOf(0), "95");
        }

        function test_columns() {
            showAccessories();
            win.state = "addon";
            var p = panel();
            verify(p.visible);
            var heads = ["Артикул", "Фотография", "Наименование", "Цена, руб.", "Кол-во", "Добавить"];
            var widths = [100, 150, p.width - 20 - 570, 100, 100, 120];
            var x = 0;
            for (var i = 0; i < heads.length; ++i) {
                var head = partIn(p, "head" + i);
                compare(partIn(head, "text").text, heads[i]);
                compare(head.width, widths[i], heads[i]);
                compare(head.x, x, heads[i]);
                compare(head.height, 30);
                x += widths[i];
            }
            compare(x, p.width - 20);
            var row = partIn(p, "addon23");
            compare(row.height, 150);
            // it may break after its hyphen only, never inside a part of the code
            compare(partIn(row, "article").text, "0491-\u200b1500V16A");
            compare(partIn(row, "article").wrapMode, Text.WordWrap);
            var caption = partIn(row, "caption");
            compare(caption.textFormat, Text.RichText);
            compare(caption.text, "<b><i>Комплект декоративных трубок</i></b><br/><br/>"
                    + "<b>цвет:</b> белый<br/><b>размер:</b> L.160 x \u00d8 18-20-1/2\u201d");
            compare(caption.x, widths[0] + widths[1]);
            var picture = partIn(row, "picture");
            compare(String(picture.source), "qrc:///addons/0491-1500V16A.png");
            tryCompare(picture, "status", Image.Ready);
            var box = partIn(row, "amountBox");
            compare(box.value, 1);
            compare(box.minimumValue, 1);
            compare(box.maximumValue, 1000000);
            compare(box.x, x - 220 + 10);
            compare(box.width, 80);
            compare(box.height, 25);
            compare(partIn(row, "addButton").width, 100);
        }

        function test_add_through_the_panel() {
            showAccessories();
            win.state = "addon";
            var row = partIn(panel(), "addon0");
            var results = partIn(win, "resultPanel");
            mouseClick(partIn(row, "up"));
            compare(partIn(row, "amountBox").value, 2);
            mouseClick(partIn(row, "addButton"));
            compare(results.specModel.count, 1);
            compare(results.specModel.get(0).amount, 2);
            compare(results.specModel.get(0).price, 95);
            compare(results.currentTab, 1);
            verify(win.needSave);
            // the box keeps its amount, and the same entry merges
            results.currentTab = 0;
            mouseClick(partIn(row, "addButton"));
            compare(results.specModel.count, 1);
            compare(results.specModel.get(0).amount, 4);
            compare(results.currentTab, 0);
            // a merge beyond the boxes' limit is held there, and the status line says so
            partIn(row, "amountBox").setUserValue(1000000);
            mouseClick(partIn(row, "addButton"));
            compare(results.specModel.get(0).amount, 1000000);
            compare(partIn(partIn(win, "statusLine"), "message").text,
                    "Количество в позиции 1 ограничено 1 000 000 шт.");
        }
    }
}
