import QtQuick 2.5
import QtQuick.Dialogs 1.2
import QtTest 1.1

// A test of the real main window with the real App. Each test starts the window afresh as the
// host does (the scene, then the rates, then the title) and ends with it closed, any question
// box it left open answered "Cancel" first. A test file whose own cleanup() replaces this one
// calls finish().
TestCase {
    id: mainWindowCase

    // the running test's window; null between tests
    property var win: null
    property real eur: 91.79
    property real usd: 80.5

    // The window made with the rates but without its title, so that its ready step has not
    // run yet.
    function create() {
        var component = Qt.createComponent("../../qml/main.qml");
        compare(component.status, Component.Ready, component.errorString());
        win = component.createObject(mainWindowCase.parent);
        verify(win, "the main window was not made");
        // the headless screen is smaller than the design size, which would scale the scene
        win.width = 1366;
        win.height = 860;
        win.eur = eur;
        win.usd = usd;
        return win;
    }

    function start() {
        create();
        win.title = App.title("");
        tryCompare(win, "active", true);
        return win;
    }

    function finish() {
        if (!win)
            return;
        var boxes = ["saveQuestion", "rateError", "loadError", "saveError"];
        for (var i = 0; i < boxes.length; ++i) {
            var box = findChild(win, boxes[i]);
            if (box && box.visible)
                box.click(StandardButton.Cancel);
        }
        win.destroy();
        win = null;
        wait(0);
    }

    function cleanup() {
        finish();
    }

    // Everything the last input queued has run and the window has painted the outcome.
    function settled() {
        win.update();
        verify(waitForRendering(win.contentItem, 20000), "the window did not paint");
    }

    function part(name) {
        var found = findChild(win, name);
        verify(found, "no " + name);
        return found;
    }

    // the window builds its dialogs on first use: one not built yet is not shown
    function shown(name) {
        var found = findChild(win, name);
        return found !== null && found.visible;
    }

    function dialogPart(dialogName, name) {
        var found = findChild(part(dialogName), name);
        verify(found, "no " + name + " in " + dialogName);
        return found;
    }

    // the model items live in the menu's scroll area, not among the window's objects
    function modelItem(rid) {
        var found = findChild(part("modelMenu"), "model" + rid);
        verify(found, "no model " + rid);
        return found;
    }

    function click(name) {
        mouseClick(part(name));
    }

    // A model chosen in the menu: the calculation screen shows it.
    function chooseModel(rid) {
        mouseClick(modelItem(rid));
        tryCompare(win, "state", "calc");
    }

    function typeInto(field, text) {
        mouseClick(field);
        // the first key after the click is not delivered here; let it be a harmless one
        keyClick(Qt.Key_End);
        field.selectAll();
        keyClick(Qt.Key_Backspace);
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i));
    }

    // "Новый проект" accepted, with the client's name typed in when one is given.
    function newProject(client) {
        click("new");
        var dialog = part("projectDialog");
        tryCompare(dialog, "visible", true);
        if (client !== undefined)
            typeInto(dialogPart("projectDialog", "nameField"), client);
        mouseClick(dialogPart("projectDialog", "createButton"));
        tryCompare(dialog, "visible", false);
    }

    when: windowShown
}
