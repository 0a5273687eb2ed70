import QtQuick 2.5
import QtTest 1.1
import "../../qml/elements"

Item {
    id: root

    width: 1366
    height: 700

    Menu {
        id: menu

        anchors.top: parent.top
        title: "Заголовок"
    }

    TMenu {
        id: tmenu

        y: 140
        x: 20
        height: 540
    }

    SignalSpy { id: exportSpy; target: menu; signalName: "actionExport" }
    SignalSpy { id: addonsSpy; target: menu; signalName: "actionAddons" }
    SignalSpy { id: saveSpy; target: menu; signalName: "actionSaveProject" }
    SignalSpy { id: newSpy; target: menu; signalName: "actionNewProject" }
    SignalSpy { id: helpSpy; target: menu; signalName: "actionHelp" }
    SignalSpy { id: selectionSpy; target: tmenu; signalName: "selectedItemChanged" }

    TestCase {
        name: "Menu"
        when: windowShown

        function button(name) {
            var found = findChild(menu, name);
            verify(found, "no button " + name);
            return found;
        }

        function buttonNames() {
            var row = findChild(menu, "buttonRow");
            var names = [];
            for (var i = 0; i < row.children.length; ++i)
                names.push(row.children[i].objectName);
            return names;
        }

        function init() {
            var names = buttonNames();
            for (var i = 0; i < names.length; ++i)
                menu.setEnabled(names[i], true);
            menu.addonsSelected = false;
            button("export").checked = false;
            button("help").checked = false;
            menu.currency = "";
            exportSpy.clear();
            addonsSpy.clear();
            saveSpy.clear();
            newSpy.clear();
            mouseMove(root, 1300, 650);
        }

        // a title too long for the bar ends short of the window buttons, with a gap
        function test_long_title_keeps_clear_of_the_window_buttons() {
            var title = findChild(menu, "title");
            var group = findChild(menu, "windowButtons");
            var text = "KALVOR v0.9.0 - ";
            while (text.length < 400)
                text += "Винтажные радиаторы №1234 [очень длинное имя файла проекта.epr] ";
            menu.title = text;
            verify(title.truncated);
            var gap = group.x - (title.x + title.width);
            verify(gap >= 5, "gap " + gap);
            menu.title = "Заголовок";
        }

        function test_buttons_in_order() {
            compare(buttonNames(), ["new", "open", "save", "export", "print", "addons", "currency", "help"]);
        }

        function test_unknown_name_changes_nothing() {
            menu.setEnabled("order", false);
            menu.setEnabled("", false);
            var names = buttonNames();
            for (var i = 0; i < names.length; ++i)
                verify(button(names[i]).enabled, names[i]);
        }

        function test_disabled_button() {
            menu.setEnabled("save", false);
            var save = button("save");
            verify(!save.enabled);
            verify(String(findChild(save, "icon").source).indexOf("/img/menu/save-d.png") > 0);
            verify(Qt.colorEqual(findChild(save, "caption").color, "gray"));
            mouseMove(save, 20, 20);
            verify(!save.selected);
            mouseClick(save);
            compare(saveSpy.count, 0);
        }

        function test_hover_and_release_outside() {
            var save = button("save");
            mouseMove(save, 20, 20);
            verify(save.selected);
            verify(String(findChild(save, "icon").source).indexOf("/img/menu/save-s.png") > 0);
            compare(findChild(save, "body").x, -1);
            mousePress(save, 20, 20);
            compare(findChild(save, "body").x, 1);
            mouseRelease(save, 600, 400);
            compare(saveSpy.count, 1);
            mouseMove(root, 1300, 650);
            verify(!save.selected);
            verify(String(findChild(save, "icon").source).indexOf("/img/menu/save.png") > 0);

            // a checkable one toggles even when let go elsewhere
            var addons = button("addons");
            mousePress(addons, 20, 20);
            mouseRelease(addons, 600, 400);
            verify(menu.addonsSelected);
            compare(addonsSpy.count, 1);
        }

        function test_accessories_button_twice() {
            var addons = button("addons");
            mouseClick(addons);
            verify(addons.checked);
            verify(menu.addonsSelected);
            compare(addonsSpy.count, 1);
            verify(Qt.colorEqual(findChild(addons, "body").color, "black"));
            compare(findChild(addons, "body").x, 1);
            var icon = findChild(addons, "icon");
            var first = icon.rotation;
            tryVerify(function() { return icon.rotation !== first; }, 5000,
                      "the icon spins while checked");
            mouseClick(addons);
            verify(!menu.addonsSelected);
            compare(addonsSpy.count, 2);
            tryCompare(icon, "rotation", 0);
        }

        function test_export_drop_down_closes_on_outside_press() {
            var exportButton = button("export");
            var dropDown = findChild(menu, "exportMenu");
            mouseClick(exportButton);
            verify(exportButton.checked);
            tryCompare(dropDown, "height", 178);
            verify(dropDown.visible);
            tryCompare(findChild(exportButton, "icon"), "rotation", 180);
            mousePress(root, 900, 500);
            mouseRelease(root, 900, 500);
            verify(!exportButton.checked);
            tryCompare(dropDown, "visible", false);
            compare(exportSpy.count, 0);
            tryCompare(findChild(exportButton, "icon"), "rotation", 0);
        }

        function test_export_entry_data() {
            return [
                { tag: "MS Excel", index: 0 },
                { tag: "MS Word", index: 1 },
                { tag: "OO Calc", index: 2 }
            ];
        }

        function test_export_entry(data) {
            var exportButton = button("export");
            mouseClick(exportButton);
            var dropDown = findChild(menu, "exportMenu");
            tryCompare(dropDown, "height", 178);
            mouseClick(findChild(menu, "exportEntry" + data.index));
            verify(!exportButton.checked);
            compare(exportSpy.count, 1);
            compare(exportSpy.signalArguments[0][0], data.index);
            tryCompare(dropDown, "visible", false);
        }

        function test_currency_picture_data() {
            return [
                { tag: "roubles", suffix: "_r", file: "/img/menu/currency_r.png" },
                { tag: "euro", suffix: "_e", file: "/img/menu/currency_e.png" },
                { tag: "none", suffix: "", file: "/img/menu/currency.png" }
            ];
        }

        function test_currency_picture(data) {
            menu.currency = data.suffix;
            var icon = findChild(button("currency"), "icon");
            verify(String(icon.source).indexOf(data.file) > 0, icon.source);
            compare(icon.status, Image.Ready);
        }

        // the help button opens its drop-down and raises no action; an entry raises actionHelp
        function test_help_entry_data() {
            return [{ tag: "guide", index: 0 }, { tag: "seller", index: 1 }, { tag: "about", index: 2 }];
        }

        function test_help_entry(data) {
            var help = button("help");
            var spies = [exportSpy, addonsSpy, saveSpy, newSpy, helpSpy];
            helpSpy.clear();
            mouseClick(help);
            verify(help.checked);
            for (var i = 0; i < spies.length; ++i)
                compare(spies[i].count, 0);
            var dropDown = findChild(menu, "helpMenu");
            tryCompare(dropDown, "height", 3 * 58 + 4);
            mouseClick(findChild(menu, "helpEntry" + data.index));
            verify(!help.checked);
            compare(helpSpy.count, 1);
            compare(helpSpy.signalArguments[0][0], data.index);
            tryCompare(dropDown, "visible", false);
        }

        function test_help_closes_on_outside_press() {
            var help = button("help");
            helpSpy.clear();
            mouseClick(help);
            var dropDown = findChild(menu, "helpMenu");
            tryCompare(dropDown, "height", 3 * 58 + 4);
            mouseClick(root, 300, 500);
            verify(!help.checked);
            tryCompare(dropDown, "visible", false);
            compare(helpSpy.count, 0);
        }

        function test_button_width_follows_caption() {
            compare(button("save").width, 120);
            var addons = button("addons");
            var caption = findChild(addons, "caption");
            verify(caption.implicitWidth > 110);
            compare(addons.width, caption.implicitWidth + 10);
        }
    }

    TestCase {
        name: "ModelMenu"
        when: windowShown

        function item(index) {
            return tmenu.item(index);
        }

        function delimShown(index) {
            return findChild(item(index), "delim").visible;
        }

        function init() {
            tmenu.selectItem();
            selectionSpy.clear();
        }

        function test_models_in_catalogue_order() {
            var names = ["Orlanda", "Tessora", "Belvina", "Dorata", "Lunessa", "Sorvella", "Quenta",
                         "Arvida", "Nerissa", "Kastor", "Ferno", "Ombria"];
            for (var i = 0; i < names.length; ++i) {
                compare(item(i).text, names[i]);
                compare(item(i).itemIndex, i);
                compare(item(i).isLastItem, i === names.length - 1);
            }
            verify(!item(12));
            compare(item(0).rid, 0);
            compare(item(1).rid, 9);
            verify(findChild(item(11), "footer").visible);
            verify(!delimShown(11));
        }

        function test_separators_follow_the_selection() {
            tmenu.selectFirstItem();
            compare(tmenu.selectedItem, item(0));
            verify(item(0).selected);
            verify(!delimShown(0));
            verify(delimShown(1));

            mouseClick(item(2));
            compare(tmenu.selectedItem, item(2));
            verify(!item(0).selected);
            verify(delimShown(0));
            verify(!delimShown(1), "the item above hides its separator");
            verify(!delimShown(2));
            verify(findChild(item(2), "arrow").visible);
            verify(!findChild(item(0), "arrow").visible);

            tmenu.selectItem();
            compare(tmenu.selectedItem, null);
            verify(delimShown(1));
            verify(delimShown(2));
            for (var i = 0; i < 12; ++i)
                verify(!item(i).selected);
        }

        function test_click_on_selected_item_does_nothing() {
            mouseClick(item(3));
            compare(selectionSpy.count, 1);
            mouseClick(item(3));
            compare(selectionSpy.count, 1);
            compare(tmenu.selectedItem, item(3));
        }

        function test_last_item_footer_follows_selection() {
            var footer = findChild(item(11), "footer");
            verify(String(footer.source).indexOf("/img/tmenu/footer.png") > 0);
            tmenu.selectItem(item(11));
            verify(String(footer.source).indexOf("/img/tmenu/footer-s.png") > 0);
            verify(!delimShown(10));
        }
    }
}
