import QtQuick 2.5
import QtTest 1.1
import "../../qml/elements"
import "../../js/addons.js" as AddonsCatalogue

// The accessories panel alone, beside a real result panel: it shows its prices in the currency
// it is given, adds an entry to that panel's project list and says what happened by signals.
Item {
    id: top

    width: 1366
    height: 860

    Addons {
        id: addons

        width: 1346
        height: 400
        results: resultPanel
        currency: 0
        eur: 100
        usd: 80
    }

    ResultPanel {
        id: resultPanel

        y: 430
        width: 1066
        height: 430
    }

    SignalSpy {
        id: changedSpy

        target: addons
        signalName: "changed"
    }

    SignalSpy {
        id: messageSpy

        target: addons
        signalName: "message"
    }

    TestCase {
        name: "Accessories"
        when: windowShown

        function row(index) {
            var found = findChild(addons, "addon" + index);
            verify(found, "no entry " + index);
            return found;
        }

        function refresh() {
            addons.updatePrices = true;
            addons.updatePrices = false;
        }

        function test_prices_in_the_given_currency() {
            refresh();
            compare(findChild(row(0), "price").text, "9 500");
            addons.currency = 2;
            refresh();
            compare(findChild(row(0), "price").text, "119");
            compare(findChild(findChild(addons, "head3"), "text").text, "Цена, USD");
        }

        function test_add_and_its_note() {
            resultPanel.specModel.clear();
            mouseClick(findChild(row(1), "addButton"));
            compare(resultPanel.specModel.count, 1);
            compare(resultPanel.specModel.get(0).articul, AddonsCatalogue.ADDONS[1].art);
            compare(resultPanel.currentTab, 1);
            compare(changedSpy.count, 1);
            compare(messageSpy.count, 0);
            // merged past the amount boxes' limit: the note comes by the signal
            resultPanel.specModel.setProperty(0, "amount", AddonsCatalogue.MAX_AMOUNT);
            mouseClick(findChild(row(1), "addButton"));
            compare(resultPanel.specModel.get(0).amount, AddonsCatalogue.MAX_AMOUNT);
            compare(messageSpy.count, 1);
            compare(messageSpy.signalArguments[0][0], "Количество в позиции 1 ограничено 1 000 000 шт.");
        }
    }
}
