import QtQuick 2.5
import QtTest 1.0

// A project list of 2,000 rows in the real main window: it fills, scrolls and re-prices
// without stalling, and scrolling through it never marks the project modified.
TestCase {
    id: testCase

    property var window: null

    function child(name) {
        var item = findChild(window.contentItem, name);
        verify(item, "no " + name);
        return item;
    }

    function initTestCase() {
        var component = Qt.createComponent("qrc:///qml/main.qml");
        compare(component.status, Component.Ready, component.errorString());
        window = component.createObject(null);
        verify(window);
        window.eur = 80.5;
        window.usd = 60;
        window.title = "KALVOR";
        verify(waitForRendering(window.contentItem), "no frame");
    }

    function cleanupTestCase() {
        window.destroy();
    }

    function test_twoThousandRows() {
        window.state = "calc";
        var panel = child("resultPanel");
        panel.currentTab = 1;
        var started = new Date();
        for (var i = 0; i < 2000; ++i) {
            panel.specModel.append({ id: i, isAddons: true, articul: "A-" + i,
                                     caption: "Кронштейн " + i, price: 1 + i / 100, amount: 1 + i % 5 });
        }
        window.resultChanged();
        var filled = new Date() - started;
        compare(window.needSave, true);

        window.needSave = false;
        var list = findChild(child("specTable"), "rows");
        started = new Date();
        for (var step = 0; step < 40; ++step) {
            list.contentY = (list.contentHeight - list.height) * step / 39;
            verify(waitForRendering(list), "no frame");
        }
        var scrolled = new Date() - started;
        compare(window.needSave, false);

        started = new Date();
        window.currency = 1;
        window.currency = 0;
        var repriced = new Date() - started;
        compare(window.needSave, true);
        compare(findChild(child("specTable"), "totalText").text.length > 0, true);
        console.log("2000 rows in the window: filled in", filled, "ms, 40 jumps of scrolling in",
                    scrolled, "ms, re-priced twice in", repriced, "ms");
        verify(filled < 4000, "filling took " + filled + " ms");
        verify(scrolled < 8000, "scrolling took " + scrolled + " ms");
        verify(repriced < 1000, "re-pricing took " + repriced + " ms");
    }
}
