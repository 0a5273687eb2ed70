import QtQuick 2.9
import QtQuick.Window 2.13
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../../js/utils.js" as Utils

// Heading data of a project: title, number, date and the client; for a new project, or to
// change those of the open one.
Window {
    id: dialog

    property int oldX: 0
    property int oldY: 0
    property string caption: "Новый проект"
    property string acceptText: "Создать"

    signal accepted(var data)

    function centre() {
        var owner = transientParent;
        if (owner) {
            x = owner.x + (owner.width - width) / 2;
            y = owner.y + (owner.height - height) / 2;
        } else {
            x = (Screen.desktopAvailableWidth - width) / 2;
            y = (Screen.desktopAvailableHeight - height) / 2;
        }
    }

    function exec(data) {
        titleField.text = data.title;
        numberBox.value = data.number;
        dateField.text = Utils.dateToStr(data.date);
        nameField.text = data.name;
        phoneField.text = data.phone;
        emailField.text = data.email;
        dateField.closeCalendar();
        centre();
        show();
        requestActivate();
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
        hide();
        accepted(data);
    }

    function reject() {
        hide();
    }

    // Enter presses the button that has the focus, else the accepting one.
    function enterPressed() {
        if (cancelButton.activeFocus)
            reject();
        else
            accept();
    }

    flags: Qt.SplashScreen | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    width: 568
    height: 532
    color: "#F6F4EE"
    visible: false

    // sized from the window itself: the content item gets its size only once the window is shown
    Item {
        id: ground

        width: dialog.width
        height: dialog.height

        Fonts { id: fonts }

        Image {
            anchors.fill: parent
            source: "qrc:///img/newproject-ground.png"
        }

        DialogDragStrip {
            objectName: "dialogDragStrip"
            dialog: dialog
        }

        // the open calendar takes these keys itself
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: dialog.visible && !dateField.calendarShown
            onActivated: dialog.enterPressed()
        }

        Shortcut {
            sequence: "Escape"
            enabled: dialog.visible && !dateField.calendarShown
            onActivated: dialog.reject()
        }

        Text {
            id: caption

            y: 80
            width: parent.width
            height: 30
            horizontalAlignment: Text.AlignHCenter
            text: dialog.caption
            color: "#ffffff"
            font.family: "Arial"
            font.bold: true
            font.pointSize: 18
        }

        GridLayout {
            id: grid

            // the open calendar covers the buttons below
            z: 1
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 40
            anchors.rightMargin: 40
            anchors.top: caption.top
            anchors.topMargin: 50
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
                    textColor: "black"
                    selectionColor: "transparent"
                    selectedTextColor: "black"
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
            onClicked: dialog.reject()
        }
    }
}
