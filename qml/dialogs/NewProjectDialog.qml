import QtQuick 2.9
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// Heading data of a project: title, number, date and the client; for a new project, or to
// change those of the open one.
DialogFrame {
    id: dialog

    property string acceptText: "Создать"

    signal accepted(var data)

    function exec(data) {
        titleField.text = data.title;
        numberBox.value = data.number;
        dateField.text = Utils.dateToStr(data.date);
        nameField.text = data.name;
        phoneField.text = data.phone;
        emailField.text = data.email;
        dateField.closeCalendar();
        open();
        titleField.forceActiveFocus();
    }

    function accept() {
        var data = {
            title: titleField.text,
            number: numberBox.value,
            date: dateField.selectedDate,
            name: nameField.text,
            phone: phoneField.text,
            email: emailField.text
        };
        // hidden first: a box opened by the receiver would block closing afterwards
        close();
        accepted(data);
    }

    caption: "Новый проект"
    captionTop: 80
    captionPointSize: 18
    designWidth: 568
    designHeight: 532
    ground: "qrc:///img/newproject-ground.png"
    color: Palette.PAPER
    enterButton: createButton
    escapeButton: cancelButton

    Fonts { id: fonts }

    GridLayout {
        id: grid

        // the open calendar covers the buttons below
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.top: parent.top
        anchors.topMargin: dialog.captionTop + 50
        columns: 2
        columnSpacing: 20
        rowSpacing: 20

        WhiteLabel { text: "Название проекта"; Layout.fillWidth: true }
        InputField {
            id: titleField
            objectName: "titleField"
            Layout.minimumWidth: 250
            Layout.minimumHeight: 28
            Layout.fillWidth: true
            Layout.maximumWidth: 250
        }

        WhiteLabel { text: "Номер проекта"; Layout.fillWidth: true }
        SpinBox {
            id: numberBox
            objectName: "numberBox"
            Layout.preferredWidth: 100
            Layout.minimumHeight: 28
            Layout.alignment: Qt.AlignLeft
            minimumValue: 0
            maximumValue: 999999
            stepSize: 1
            decimals: 0
            value: 1
            font.family: fonts.defFont
            font.bold: true
            font.pointSize: 11
            style: SpinBoxStyle {
                padding.left: 10
                textColor: Palette.TEXT_ON_LIGHT
                selectionColor: Palette.NONE
                selectedTextColor: Palette.TEXT_ON_LIGHT
                horizontalAlignment: Qt.AlignLeft
                background: FieldBackground {
                    implicitWidth: 100
                    implicitHeight: 28
                }
            }
        }

        WhiteLabel { text: "Дата проекта"; Layout.fillWidth: true }
        DateComboBox {
            id: dateField
            objectName: "dateField"
            z: 10
            Layout.minimumWidth: 130
            Layout.minimumHeight: 28
            Layout.alignment: Qt.AlignLeft
        }

        WhiteLabel { text: "Клиент"; Layout.fillWidth: true }
        InputField {
            id: nameField
            objectName: "nameField"
            Layout.minimumWidth: 250
            Layout.minimumHeight: 28
            Layout.fillWidth: true
            Layout.maximumWidth: 250
        }

        WhiteLabel { text: "Телефон"; Layout.fillWidth: true }
        InputField {
            id: phoneField
            objectName: "phoneField"
            Layout.minimumWidth: 250
            Layout.minimumHeight: 28
            Layout.fillWidth: true
            Layout.maximumWidth: 250
        }

        WhiteLabel { text: "E-mail"; Layout.fillWidth: true }
        InputField {
            id: emailField
            objectName: "emailField"
            Layout.minimumWidth: 250
            Layout.minimumHeight: 28
            Layout.fillWidth: true
            Layout.maximumWidth: 250
        }
    }

    BlueButton {
        id: createButton

        objectName: "createButton"
        width: 100
        anchors.top: grid.bottom
        anchors.topMargin: 36
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: -70
        text: dialog.acceptText
        onClicked: dialog.accept()
    }

    BlueButton {
        id: cancelButton

        objectName: "cancelButton"
        width: 100
        anchors.top: grid.bottom
        anchors.topMargin: 36
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 70
        text: "Отмена"
        onClicked: dialog.close()
    }
}
