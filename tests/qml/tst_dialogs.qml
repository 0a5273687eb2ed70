import QtQuick 2.5
import QtTest 1.1
import "../../qml/dialogs"
import "../../js/utils.js" as Utils

Item {
    id: root

    width: 200
    height: 200

    NewProjectDialog { id: projectDialog }

    InputDialog {
        id: inputDialog

        caption: "Изменение курса валюты"
        label: "Курс Евро"
    }

    SignalSpy { id: projectSpy; target: projectDialog; signalName: "accepted" }
    SignalSpy { id: inputSpy; target: inputDialog; signalName: "accepted" }
    SignalSpy { id: rejectSpy; target: inputDialog; signalName: "rejected" }

    TestCase {
        name: "Dialogs"
        when: windowShown

        function heading() {
            return { title: "Дача", number: 12, date: new Date(2015, 2, 5), name: "Ivanov",
                     phone: "+7 900", email: "a@b.ru" };
        }

        function part(dialog, name) {
            var found = findChild(dialog, name);
            verify(found, "no " + name);
            return found;
        }

        function openProject() {
            projectDialog.exec(heading());
            tryCompare(projectDialog, "active", true);
        }

        function typeInto(field, text) {
            mouseClick(field);
            // the first key after the click is not delivered here; let it be a harmless one
            keyClick(Qt.Key_End);
            field.selectAll();
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
        }

        function sameDay(a, b) {
            return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth()
                    && a.getDate() === b.getDate();
        }

        // the offscreen platform gives a window no keyboard focus on its very first showing
        function initTestCase() {
            openProject();
            projectDialog.hide();
            inputDialog.exec("");
            tryCompare(inputDialog, "active", true);
            inputDialog.hide();
        }

        function init() {
            projectSpy.clear();
            inputSpy.clear();
            rejectSpy.clear();
        }

        function cleanup() {
            projectDialog.hide();
            inputDialog.hide();
        }

        function test_exec_fills_and_create_returns_the_heading() {
            openProject();
            compare(part(projectDialog, "titleField").text, "Дача");
            compare(part(projectDialog, "numberBox").value, 12);
            compare(part(projectDialog, "dateField").text, "05.03.2015");
            compare(part(projectDialog, "nameField").text, "Ivanov");
            compare(part(projectDialog, "phoneField").text, "+7 900");
            compare(part(projectDialog, "emailField").text, "a@b.ru");
            mouseClick(part(projectDialog, "createButton"));
            compare(projectSpy.count, 1);
            var data = projectSpy.signalArguments[0][0];
            compare(data.title, "Дача");
            compare(data.number, 12);
            verify(sameDay(data.date, new Date(2015, 2, 5)));
            compare(data.name, "Ivanov");
            compare(data.phone, "+7 900");
            compare(data.email, "a@b.ru");
            tryCompare(projectDialog, "visible", false);
        }

        function test_cancel_raises_nothing() {
            openProject();
            mouseClick(part(projectDialog, "cancelButton"));
            tryCompare(projectDialog, "visible", false);
            compare(projectSpy.count, 0);
        }

        function test_cleared_date_gives_today() {
            openProject();
            var field = part(projectDialog, "dateField");
            field.text = "";
            compare(field.text, "..");
            mouseClick(part(projectDialog, "createButton"));
            verify(sameDay(projectSpy.signalArguments[0][0].date, new Date()));
        }

        function test_date_field_takes_digits_only() {
            openProject();
            var field = part(projectDialog, "dateField");
            mouseClick(field);
            keyClick(Qt.Key_End);
            keyClick(Qt.Key_Home);
            keyClick("x");
            keyClick("y");
            compare(field.text, "05.03.2015");
            field.cursorPosition = 0;
            keyClick("1");
            keyClick("7");
            compare(field.text, "17.03.2015");
            verify(sameDay(field.selectedDate, new Date(2015, 2, 17)));
        }

        function test_calendar_closes_when_another_field_is_clicked() {
            openProject();
            var field = part(projectDialog, "dateField");
            mouseClick(part(projectDialog, "openerArea"));
            verify(field.calendarShown);
            var calendar = part(projectDialog, "calendar");
            verify(sameDay(calendar.selectedDate, new Date(2015, 2, 5)));
            verify(part(projectDialog, "calendarScope").activeFocus);
            // the calendar covers the rows below the date
            mouseClick(part(projectDialog, "titleField"));
            tryCompare(field, "calendarShown", false);
            compare(field.text, "05.03.2015");
        }

        function test_calendar_day_is_written_into_the_field() {
            openProject();
            var field = part(projectDialog, "dateField");
            mouseClick(part(projectDialog, "openerArea"));
            verify(field.calendarShown);
            var calendar = part(projectDialog, "calendar");
            calendar.clicked(new Date(2016, 0, 9));
            compare(field.text, "09.01.2016");
            verify(!field.calendarShown);
            verify(field.activeFocus);
        }

        function test_input_dialog_returns_the_text_as_typed() {
            inputDialog.exec(91.79);
            tryCompare(inputDialog, "active", true);
            var field = part(inputDialog, "field");
            compare(field.text, "91.79");
            typeInto(field, " 74,5");
            mouseClick(part(inputDialog, "okButton"));
            compare(inputSpy.count, 1);
            compare(inputSpy.signalArguments[0][0], " 74,5");
            tryCompare(inputDialog, "visible", false);

            inputDialog.exec("abc");
            tryCompare(inputDialog, "active", true);
            compare(field.text, "abc");
            mouseClick(part(inputDialog, "cancelButton"));
            compare(rejectSpy.count, 1);
            compare(inputSpy.count, 1);
            tryCompare(inputDialog, "visible", false);
        }

        function test_drag_by_the_top_strip_data() {
            return [
                { tag: "new project, strip", dialog: "project", y: 30, moves: true },
                { tag: "new project, below", dialog: "project", y: 75, moves: false },
                { tag: "input, strip", dialog: "input", y: 60, moves: true },
                { tag: "input, below", dialog: "input", y: 100, moves: false }
            ];
        }

        function test_drag_by_the_top_strip(data) {
            var dialog = data.dialog === "project" ? projectDialog : inputDialog;
            if (dialog === projectDialog)
                openProject();
            else
                inputDialog.exec("1");
            tryCompare(dialog, "active", true);
            var ground = dialog.contentItem;
            var x0 = dialog.x, y0 = dialog.y;
            mousePress(ground, 10, data.y);
            mouseMove(ground, 40, data.y + 20, -1, Qt.LeftButton);
            mouseRelease(ground, 40, data.y + 20);
            if (data.moves) {
                tryCompare(dialog, "x", x0 + 30);
                tryCompare(dialog, "y", y0 + 20);
            } else {
                // the press and the move have been handled and painted
                dialog.update();
                verify(waitForRendering(ground, 20000), "no frame");
                compare(dialog.x, x0);
                compare(dialog.y, y0);
            }
        }
    }
}
