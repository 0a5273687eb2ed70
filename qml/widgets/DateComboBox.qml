import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import ".."
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// Date field "dd.MM.yyyy" with a calendar drop-down.
TextField {
    id: field

    readonly property var selectedDate: Utils.parceDate(text)
    readonly property bool calendarShown: dropDown.visible

    function toggleCalendar() {
        dropDown.visible = !dropDown.visible;
        field.forceActiveFocus();
        dropDown.forceActiveFocus();
        calendar.forceActiveFocus();
        calendar.selectedDate = Utils.parceDate(field.text);
    }

    function closeCalendar() {
        dropDown.visible = false;
    }

    // The keyboard back in the text: the calendar took it inside the field's own focus scope,
    // where giving the field the focus would give it to the hidden calendar again.
    function backToTyping() {
        for (var i = 0; i < children.length; ++i) {
            if (children[i].passwordCharacter !== undefined) {
                children[i].forceActiveFocus();
                return;
            }
        }
        field.forceActiveFocus();
    }

    function pick(date) {
        field.text = Utils.dateToStr(date);
        backToTyping();
        dropDown.visible = false;
    }

    // the top item of the window: the outside-press catcher lives there while open
    function windowItem() {
        var item = field;
        while (item.parent)
            item = item.parent;
        return item;
    }

    inputMask: "99.99.9999;_"
    font.family: fonts.defFont
    font.bold: true
    font.pointSize: 11

    style: TextFieldStyle {
        padding.left: 10
        padding.right: 30
        textColor: Palette.TEXT_ON_LIGHT
        background: FieldBackground {
            implicitWidth: 130
            implicitHeight: 28
        }
    }

    Fonts { id: fonts }

    Image {
        objectName: "opener"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:///img/arrow-down.png"

        MouseArea {
            objectName: "openerArea"
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.ArrowCursor
            onClicked: field.toggleCalendar()
        }
    }

    FocusScope {
        id: dropDown

        objectName: "calendarScope"
        y: field.height
        width: calendar.width
        height: calendar.height
        visible: false
        onActiveFocusChanged: {
            if (!activeFocus)
                visible = false;
        }
        onVisibleChanged: if (visible) catcher.parent = field.windowItem()
        Keys.onEscapePressed: {
            dropDown.visible = false;
            field.backToTyping();
        }
        Keys.onReturnPressed: field.pick(calendar.selectedDate)
        Keys.onEnterPressed: field.pick(calendar.selectedDate)

        Calendar {
            id: calendar

            objectName: "calendar"
            width: 280
            // ends above the dialog's buttons, which lie 187 pixels below the field
            height: 180
            locale: Qt.locale("ru_RU")
            style: CompactCalendarStyle {}
            onClicked: field.pick(date)
        }
    }

    // While the calendar is open, a press outside it only closes it: the dialog's buttons
    // lie under the calendar, and a press meant for a day must not press one of them.
    MouseArea {
        id: catcher

        objectName: "calendarCatcher"
        anchors.fill: parent
        z: 1000000
        enabled: dropDown.visible
        visible: dropDown.visible
        onPressed: {
            var p = mapToItem(dropDown, mouse.x, mouse.y);
            if (p.x >= 0 && p.x < dropDown.width && p.y >= 0 && p.y < dropDown.height) {
                mouse.accepted = false;
                return;
            }
            dropDown.visible = false;
            field.backToTyping();
        }
    }
}
