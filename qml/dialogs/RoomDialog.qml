import QtQuick 2.9
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../../js/rooms.js" as Rooms
import "../../js/palette.js" as Palette

// A room of the project: its name and the heat output it needs in watts (empty: not given).
DialogFrame {
    id: dialog

    // the room being changed (0: a new one), and the row that goes into a new one (-1: none)
    property int room: 0
    property int row: -1
    property string message: ""

    signal accepted(int room, string name, real load, int row)

    // `current`: { id, name, load } of the room to change, or null for a new one.
    function exec(current, rowIndex) {
        room = current ? current.id : 0;
        row = rowIndex;
        nameField.text = current ? current.name : "";
        loadField.text = current && current.load > 0 ? String(current.load) : "";
        message = "";
        open();
        nameField.forceActiveFocus();
        nameField.selectAll();
    }

    function accept() {
        var name = Rooms.roomName(nameField.text);
        var load = Rooms.loadFromText(loadField.text);
        if (name === "") {
            message = "Введите название помещения.";
            nameField.forceActiveFocus();
            return;
        }
        if (load === null) {
            message = "Нагрузка: число ватт от 0 до " + Rooms.MAX_LOAD + " или пусто.";
            loadField.forceActiveFocus();
            loadField.selectAll();
            return;
        }
        // hidden first: a box opened by the receiver would block closing afterwards
        close();
        accepted(room, name, load, row);
    }

    caption: room ? "Помещение" : "Новое помещение"
    designWidth: 480
    designHeight: 270
    enterButton: okButton
    escapeButton: cancelButton

    GridLayout {
        id: grid

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        columns: 2
        columnSpacing: 20
        rowSpacing: 16

        WhiteLabel { text: "Название"; Layout.preferredWidth: 160 }
        InputField {
            id: nameField

            objectName: "roomNameField"
            Layout.fillWidth: true
            Layout.minimumHeight: 28
        }
        WhiteLabel { text: "Нагрузка, Вт"; Layout.preferredWidth: 160 }
        InputField {
            id: loadField

            objectName: "roomLoadField"
            Layout.preferredWidth: 120
            Layout.minimumHeight: 28
        }
    }

    Text {
        objectName: "roomMessage"
        anchors.top: grid.bottom
        anchors.topMargin: 12
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: dialog.message
        color: Palette.TEXT_HIGHLIGHT
        font.family: "Arial"
        font.bold: true
        font.pointSize: 10
    }

    BlueButton {
        id: okButton

        objectName: "okButton"
        width: 100
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: -70
        text: "Ок"
        onClicked: dialog.accept()
    }

    BlueButton {
        id: cancelButton

        objectName: "cancelButton"
        width: 100
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 70
        text: "Отмена"
        onClicked: dialog.close()
    }
}
