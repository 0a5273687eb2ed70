import QtQuick 2.5
import QtTest 1.1

// The accessories panel inside the real main window.
Item {
    id: top

    width: 100
    height: 100

    TestCase {
        id: testCase

        property var win: null

        function create() {
            App.setValue("currency", "");
            var component = Qt.createComponent("../../qml/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            win = component.createObject(top);
            // the headless screen is smaller than the design size, which would scale the scene
            win.width = 1366;
            win.height = 860;
            win.eur = 59.16;
            win.usd = 48.96;
        }

        function start() {
            create();
            win.title = App.title("");
            tryCompare(win, "active", true);
            // the panel is built when the accessories are first shown
            win.state = "addon";
            // the window's content takes its size from the shown window
            tryVerify(function() { return panel().width === win.width - 20; });
        }

        function part(parent, name) {
            var found = findChild(parent, name);
            verify(found, "no " + name);
            return found;
        }

        function panel() {
            return part(win, "addonsPanel");
        }

        function priceOf(index) {
            return part(part(panel(), "addon" + index), "price").text;
        }

        function cleanup() {
            if (win)
                win.destroy();
            win = null;
            wait(0);
        }

        name: "AddonsPanel"
        when: windowShown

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
            compare(part(part(panel(), "head3"), "text").text, "Цена, руб.");
            win.currency = 1;
            compare(part(part(panel(), "head3"), "text").text, "Цена, евро");
            compare(priceOf(0), "95");
        }

        function test_columns() {
            start();
            win.state = "addon";
            var p = panel();
            verify(p.visible);
            var heads = ["Артикул", "Фотография", "Наименование", "Цена, руб.", "Кол-во", "Добавить"];
            var widths = [100, 150, p.width - 20 - 570, 100, 100, 120];
            var x = 0;
            for (var i = 0; i < heads.length; ++i) {
                var head = part(p, "head" + i);
                compare(part(head, "text").text, heads[i]);
                compare(head.width, widths[i], heads[i]);
                compare(head.x, x, heads[i]);
                compare(head.height, 30);
                x += widths[i];
            }
            compare(x, p.width - 20);
            var row = part(p, "addon23");
            compare(row.height, 150);
            compare(part(row, "article").text, "0491-1500V16A");
            var caption = part(row, "caption");
            compare(caption.textFormat, Text.RichText);
            compare(caption.text, "<b><i>Комплект декоративных трубок</i></b><br/><br/>"
                    + "<b>цвет:</b> белый<br/><b>размер:</b> L.160 x \u00d8 18-20-1/2\u201d");
            compare(caption.x, widths[0] + widths[1]);
            var picture = part(row, "picture");
            compare(String(picture.source), "qrc:///addons/0491-1500V16A.png");
            tryCompare(picture, "status", Image.Ready);
            var box = part(row, "amountBox");
            compare(box.value, 1);
            compare(box.minimumValue, 1);
            compare(box.maximumValue, 1000000);
            compare(box.x, x - 220 + 10);
            compare(box.width, 80);
            compare(box.height, 25);
            compare(part(row, "addButton").width, 100);
        }

        function test_add_through_the_panel() {
            start();
            win.state = "addon";
            var row = part(panel(), "addon0");
            var results = part(win, "resultPanel");
            mouseClick(part(row, "up"));
            compare(part(row, "amountBox").value, 2);
            mouseClick(part(row, "addButton"));
            compare(results.specModel.count, 1);
            compare(results.specModel.get(0).amount, 2);
            compare(results.specModel.get(0).price, 95);
            compare(results.currentTab, 1);
            verify(win.needSave);
            // the box keeps its amount, and the same entry merges
            results.currentTab = 0;
            mouseClick(part(row, "addButton"));
            compare(results.specModel.count, 1);
            compare(results.specModel.get(0).amount, 4);
            compare(results.currentTab, 0);
            // a merge beyond the boxes' limit is held there, and the status line says so
            part(row, "amountBox").setUserValue(1000000);
            mouseClick(part(row, "addButton"));
            compare(results.specModel.get(0).amount, 1000000);
            compare(part(part(win, "statusLine"), "message").text,
                    "Количество в позиции 1 ограничено 1 000 000 шт.");
        }
    }
}
