import QtQuick 2.5
import QtTest 1.1
import "../support"
import "../../js/utils.js" as Utils

// "Свойства проекта…" in the real main window with the real App: the open project's details
// changed without touching its list, marked modified, one step of the history, and saved.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {

        function field(name) {
            return dialogPart("propertiesDialog", name);
        }

        function openProperties(byKey) {
            win.requestActivate();
            tryCompare(win, "active", true);
            if (byKey)
                keyClick(Qt.Key_Return, Qt.AltModifier);
            else
                click("propertiesButton");
            tryCompare(part("propertiesDialog"), "visible", true);
        }

        function accept() {
            mouseClick(field("createButton"));
            tryCompare(part("propertiesDialog"), "visible", false);
        }

        // title, number, client and phone as the window holds them, and the list's amounts
        function state() {
            var o = win.options;
            var spec = part("resultPanel").specModel;
            var amounts = [];
            for (var i = 0; i < spec.count; ++i)
                amounts.push(spec.get(i).amount);
            return [o.title, o.number, o.name, o.phone, amounts.join(" ")].join(" | ");
        }

        function history(modifiers) {
            tryCompare(part("specHistory"), "pending", false);
            win.requestActivate();
            tryCompare(win, "active", true);
            mouseClick(part("specTab"));
            keyClick(Qt.Key_Z, modifiers);
        }

        name: "ProjectProperties"

        function test_details_change_without_the_list() {
            var path = TestEnv.tempPath() + "/properties.epr";
            start();
            verify(!part("propertiesButton").visible);
            newProject("Irina Sokolova");
            chooseModel(0);
            click("addButton");
            tryCompare(part("resultPanel").specModel, "count", 1);
            win.fileName = path;
            click("save");
            tryCompare(win, "needSave", false);
            var saved = "Винтажные радиаторы | 1 | Irina Sokolova |  | 1";
            compare(state(), saved);

            // the dialog shows the project's details as they are
            openProperties(false);
            compare(part("propertiesDialog").caption, "Свойства проекта");
            compare(field("titleField").text, "Винтажные радиаторы");
            compare(field("numberBox").value, 1);
            compare(field("dateField").text, Utils.dateToStr(new Date()));
            compare(field("nameField").text, "Irina Sokolova");
            // cancelled, nothing changes
            field("phoneField").text = "+7 900 111";
            mouseClick(field("cancelButton"));
            tryCompare(part("propertiesDialog"), "visible", false);
            compare(state(), saved);
            verify(!win.needSave);
            // accepted as shown, nothing changes either
            openProperties(true);
            compare(field("phoneField").text, "");
            accept();
            verify(!win.needSave);

            openProperties(true);
            field("titleField").text = "Дом у озера";
            field("numberBox").value = 12;
            field("phoneField").text = "+7 900 111";
            field("dateField").text = "05.03.2027";
            accept();
            var changed = "Дом у озера | 12 | Irina Sokolova | +7 900 111 | 1";
            compare(state(), changed);
            compare(Utils.dateToStr(win.options.date), "05.03.2027");
            verify(win.needSave);
            compare(win.fileName, path);
            compare(win.title, App.title("Дом у озера №12 [properties.epr]*"));
            compare(part("resultPanel").specModel.get(0).articul,
                    part("resultPanel").model.get(0).articul);

            // then an edit of the list: each is one step, undone and redone in turn
            click("calcTab");
            click("addButton");
            tryCompare(part("resultPanel").specModel.get(0), "amount", 2);
            var merged = "Дом у озера | 12 | Irina Sokolova | +7 900 111 | 2";
            compare(state(), merged);
            history(Qt.ControlModifier);
            tryCompare(part("resultPanel").specModel.get(0), "amount", 1);
            compare(state(), changed);
            history(Qt.ControlModifier);
            tryVerify(function () { return state() === saved; });
            compare(Utils.dateToStr(win.options.date), Utils.dateToStr(new Date()));
            verify(win.title.indexOf(App.title("Винтажные радиаторы №1 [properties.epr]")) === 0,
                   win.title);
            history(Qt.ControlModifier | Qt.ShiftModifier);
            tryVerify(function () { return state() === changed; });
            verify(win.needSave);
            compare(win.title, App.title("Дом у озера №12 [properties.epr]*"));
            history(Qt.ControlModifier | Qt.ShiftModifier);
            tryVerify(function () { return state() === merged; });

            // saved, the file holds the new details with the list
            click("save");
            tryCompare(win, "needSave", false);
            var record = App.load(path);
            compare(record.title, "Дом у озера");
            compare(record.number, 12);
            compare(record.phone, "+7 900 111");
            compare(record.name, "Irina Sokolova");
            compare(record.datestr, "05.03.2027");
            compare(record.spec.length, 1);
            compare(record.spec[0].amount, 2);
        }
    }
}
