import QtQuick 2.5
import QtTest 1.1
import "../support"

// A project list of 2,000 rows in the real main window: it fills, scrolls and re-prices, and
// scrolling through it never marks the project modified. How long each takes is the bench's
// to tell (its open and currency rows), not a test's.
MainWindowCase {
    eur: 80.5
    usd: 60

    name: "LongProjectList"

    function test_twoThousandRows() {
        start();
        win.state = "calc";
        var panel = part("resultPanel");
        panel.currentTab = 1;
        var started = new Date();
        for (var i = 0; i < 2000; ++i) {
            panel.specModel.append({ id: i, isAddons: true, articul: "A-" + i,
                                     caption: "Кронштейн " + i, price: 1 + i / 100, amount: 1 + i % 5 });
        }
        win.resultChanged();
        var filled = new Date() - started;
        compare(win.needSave, true);

        win.needSave = false;
        var list = findChild(part("specTable"), "rows");
        started = new Date();
        for (var step = 0; step < 40; ++step) {
            list.contentY = (list.contentHeight - list.height) * step / 39;
            verify(waitForRendering(list), "no frame");
        }
        var scrolled = new Date() - started;
        compare(win.needSave, false);
        compare(list.count, 2000);

        started = new Date();
        win.currency = 1;
        win.currency = 0;
        var repriced = new Date() - started;
        compare(win.needSave, true);
        compare(findChild(part("specTable"), "totalText").text.length > 0, true);
        console.log("2000 rows in the window: filled in", filled, "ms, 40 jumps of scrolling in",
                    scrolled, "ms, re-priced twice in", repriced, "ms");
    }
}
