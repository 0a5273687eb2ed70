import QtQuick 2.5
import "../../js/currency.js" as Currency

// Stand-in for the result panel: the two lists, the tab and the total.
Item {
    id: panel

    property int currentTab: 0
    property ListModel model: ListModel {}
    property ListModel specModel: ListModel {}
    readonly property bool isEmpty: specModel.count === 0
    property real total: 0

    signal changed()

    function resetCalc() {
        model.clear();
    }

    function recalcSumms() {
        var sum = 0;
        for (var i = 0; i < specModel.count; ++i)
            sum += Currency.fromEuro(specModel.get(i).price) * specModel.get(i).amount;
        total = sum;
    }

    function sumsChanged() {
        recalcSumms();
        if (!isEmpty)
            changed();
    }

    // every shown sum follows the currency and the rate
    Connections {
        target: mainWindow
        function onCurrencyChanged() { panel.sumsChanged(); }
        function onEurChanged() { panel.sumsChanged(); }
    }
}
