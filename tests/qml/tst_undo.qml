import QtQuick 2.5
import QtTest 1.1
import QtQuick.Dialogs 1.2
import "../support"

// Undo and redo of the project list's edits in the real main window, by their keys: each
// edit undone and redone gives back the rows, their amounts and the total, and marks the
// project modified as the edit itself does.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {
        eur: 100
        usd: 80

        // articul and amount of every row, and the shown total
        function state() {
            var spec = part("resultPanel").specModel;
            var rows = [];
            for (var i = 0; i < spec.count; ++i)
                rows.push(spec.get(i).articul + " x" + spec.get(i).amount);
            return rows.join(", ") + " = " + part("specTable").totalText;
        }

        // the state once the edit's step is taken, as between two actions of a user
        function settled() {
            tryCompare(part("specHistory"), "pending", false);
            return state();
        }

        // The keys go to the window that has the focus (the question boxes took it for a while),
        // and there to the project list once it has been clicked, not to a parameter box.
        function press(modifiers) {
            win.requestActivate();
            tryCompare(win, "active", true);
            mouseClick(part("specTab"));
            keyClick(Qt.Key_Z, modifiers);
        }

        function undo() { press(Qt.ControlModifier); }
        function redo() { press(Qt.ControlModifier | Qt.ShiftModifier); }

        name: "Undo"

        function test_each_edit_undone_and_redone() {
            start();
            newProject();
            mouseClick(findChild(part("modelMenu"), "model0"));
            tryCompare(win, "state", "calc");
            var panel = part("resultPanel");
            var orlanda = panel.model.get(0).articul;

            var states = [settled()];
            // add, merge (the same radiator again), amount, another radiator, remove, clear
            mouseClick(part("addButton"));
            tryVerify(function () { return panel.specModel.count === 1; });
            states.push(settled());
            mouseClick(part("calcTab"));
            mouseClick(part("addButton"));
            tryVerify(function () { return panel.specModel.get(0).amount === 2; });
            states.push(settled());
            panel.specModel.setProperty(0, "amount", 5);
            states.push(settled());
            mouseClick(findChild(part("modelMenu"), "model2"));
            tryVerify(function () { return panel.model.get(0).id === 2; });
            mouseClick(part("addButton"));
            tryVerify(function () { return panel.specModel.count === 2; });
            states.push(settled());
            part("specTable").current = 0;
            panel.removePosition();
            var removeQuestion = findChild(panel, "removeQuestion");
            tryCompare(removeQuestion, "visible", true);
            removeQuestion.click(StandardButton.Yes);
            tryVerify(function () { return panel.specModel.count === 1; });
            states.push(settled());
            panel.clearSpecification();
            var clearQuestion = findChild(panel, "clearQuestion");
            tryCompare(clearQuestion, "visible", true);
            clearQuestion.click(StandardButton.Yes);
            tryVerify(function () { return panel.specModel.count === 0; });
            states.push(settled());
            verify(states[2].indexOf(orlanda + " x2 = ") === 0, states[2]);

            // back to the empty project, step by step, then forward again
            for (var i = states.length - 2; i >= 0; --i) {
                // as if just saved: the step marks the project modified again
                win.needSave = false;
                undo();
                tryVerify(function () { return state() === states[i]; }, 5000,
                          "undo to " + states[i] + ", shown " + state());
                compare(win.needSave, i > 0);
            }
            undo();
            compare(state(), states[0]);
            for (i = 1; i < states.length; ++i) {
                redo();
                tryVerify(function () { return state() === states[i]; }, 5000,
                          "redo to " + states[i] + ", shown " + state());
            }
            redo();
            compare(state(), states[states.length - 1]);

            // an edit after an undo drops what could have been redone
            undo();
            tryVerify(function () { return state() === states[states.length - 2]; });
            panel.specModel.setProperty(0, "amount", 7);
            var edited = settled();
            redo();
            compare(state(), edited);
            undo();
            tryVerify(function () { return state() === states[states.length - 2]; });
        }

        // Ctrl+Z at once after an edit, before its step would be taken, undoes that edit
        function test_undo_straight_after_an_edit() {
            start();
            newProject();
            mouseClick(findChild(part("modelMenu"), "model0"));
            tryCompare(win, "state", "calc");
            var panel = part("resultPanel");
            mouseClick(part("addButton"));
            tryVerify(function () { return panel.specModel.count === 1; });
            var added = settled();
            panel.specModel.setProperty(0, "amount", 4);
            panel.changed();
            verify(part("specHistory").pending);
            part("specHistory").undo();
            compare(state(), added);
            part("specHistory").redo();
            verify(state().indexOf(" x4 = ") > 0, state());
        }

        // An opened project, an amount clicked up and taken back: the project is as its file has
        // it, so the modified mark goes, and comes back with the redo.
        function test_undo_back_to_the_saved_state() {
            start();
            var path = TestEnv.tempPath() + "/saved-state.epr";
            verify(App.save(path, { signature: "KALVOR_V1", title: "Дача", number: 3,
                                    spec: [{ id: 0, isAddons: true, articul: "0320-1057S000",
                                             amount: 2 }] }));
            win.openFile(path);
            var panel = part("resultPanel");
            tryCompare(panel.specModel, "count", 1);
            verify(!win.needSave);
            var rows = findChild(part("specTable"), "rows");
            tryVerify(function () { return rows.itemAtIndex(0) !== null; });
            mouseClick(findChild(findChild(rows.itemAtIndex(0), "amountBox"), "up"));
            tryCompare(win, "needSave", true);
            compare(panel.specModel.get(0).amount, 3);
            verify(win.title.endsWith("*"), win.title);
            undo();
            tryCompare(win, "needSave", false);
            compare(panel.specModel.get(0).amount, 2);
            verify(!win.title.endsWith("*"), win.title);
            redo();
            tryCompare(win, "needSave", true);
            verify(win.title.endsWith("*"), win.title);
            // saved into its file: the saved state is the new one
            click("save");
            tryCompare(win, "needSave", false);
            undo();
            tryCompare(win, "needSave", true);
            redo();
            tryCompare(win, "needSave", false);
        }

        // "Новый проект" over a changed project cannot be taken back, and its question says so
        function test_new_project_question_says_it_cannot_be_undone() {
            start();
            newProject();
            chooseModel(0);
            mouseClick(part("addButton"));
            tryCompare(win, "needSave", true);
            mouseClick(part("new"));
            var question = part("saveQuestion");
            tryCompare(question, "visible", true);
            verify(question.informativeText.indexOf("отменить нельзя") >= 0,
                   question.informativeText);
            question.click(StandardButton.Cancel);
            tryCompare(question, "visible", false);
            // closing the window asks the same question without that note
            win.requestClose();
            tryCompare(question, "visible", true);
            compare(question.informativeText, "");
            question.click(StandardButton.Cancel);
        }

        // a new project does not undo into the one it replaced
        function test_new_project_starts_its_own_history() {
            start();
            newProject();
            mouseClick(findChild(part("modelMenu"), "model0"));
            tryCompare(win, "state", "calc");
            mouseClick(part("addButton"));
            tryVerify(function () { return part("resultPanel").specModel.count === 1; });
            settled();
            // the save question is answered by discarding the changes
            mouseClick(part("new"));
            var question = part("saveQuestion");
            tryCompare(question, "visible", true);
            question.click(StandardButton.Discard);
            tryCompare(part("projectDialog"), "visible", true);
            mouseClick(findChild(part("projectDialog"), "createButton"));
            tryCompare(part("projectDialog"), "visible", false);
            mouseClick(findChild(part("modelMenu"), "model2"));
            tryCompare(win, "state", "calc");
            compare(settled(), " = 0");
            undo();
            compare(settled(), " = 0");
            // the history of this project works as ever
            mouseClick(part("calcTab"));
            mouseClick(part("addButton"));
            tryVerify(function () { return part("resultPanel").specModel.count === 1; });
            var added = settled();
            undo();
            tryVerify(function () { return state() === " = 0"; });
            redo();
            tryVerify(function () { return state() === added; });
        }
    }
}
