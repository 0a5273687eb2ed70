import QtQuick 2.5
import QtTest 1.1
import "../support"

// The totals under the project list in the real main window: radiators added through the
// panel, an amount changed, a row removed, as the project list's own total follows them.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {

        name: "ProjectTotals"

        function test_totals_follow_the_specification() {
            start();
            newProject();

            // Orlanda 650/500 and Dorata 750/600, 3 sections each at 90/70/20: 358 W and 373 W,
            // 26.9 kg and 22.6 kg
            mouseClick(findChild(part("modelMenu"), "model0"));
            tryCompare(win, "state", "calc");
            mouseClick(part("addButton"));
            mouseClick(findChild(part("modelMenu"), "model2"));
            tryVerify(function () { return part("resultPanel").model.count === 1
                                    && part("resultPanel").model.get(0).id === 2; });
            mouseClick(part("addButton"));
            var totals = part("specTotals");
            tryCompare(totals, "text",
                       "Мощность радиаторов: 731 Вт \u00b7 вес нетто: 49.5 кг \u00b7 секций: 6");

            part("resultPanel").specModel.setProperty(0, "amount", 3);
            tryCompare(totals, "text",
                       "Мощность радиаторов: 1 447 Вт \u00b7 вес нетто: 103.3 кг \u00b7 секций: 12");

            part("resultPanel").specModel.remove(1);
            tryCompare(totals, "text",
                       "Мощность радиаторов: 1 074 Вт \u00b7 вес нетто: 80.7 кг \u00b7 секций: 9");
            part("resultPanel").specModel.clear();
            tryCompare(totals, "text", "");
        }
    }
}
