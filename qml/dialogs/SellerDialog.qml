import QtQuick 2.5
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../../js/palette.js" as Palette

// The seller's own details for the quotes: with them the print and the spreadsheet name the
// seller as the supplier and show the seller's logo; with every field empty the maker's stay.
DialogFrame {
    id: dialog

    signal accepted(var details)

    function exec(details) {
        nameField.text = details.name || "";
        addressField.text = details.address || "";
        phoneField.text = details.phone || "";
        emailField.text = details.email || "";
        logoField.text = details.logo || "";
        open();
        nameField.forceActiveFocus();
    }

    function accept() {
        var details = {
            name: nameField.text,
            address: addressField.text,
            phone: phoneField.text,
            email: emailField.text,
            logo: logoField.text
        };
        close();
        accepted(details);
    }

    function chooseLogo() {
        var name = App.getPictureFileName("Логотип продавца");
        if (name !== "")
            logoField.text = name;
    }

    caption: "Реквизиты продавца"
    designWidth: 620
    designHeight: 440
    enterButton: saveButton
    escapeButton: cancelButton

    GridLayout {
        id: grid

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        columns: 2
        columnSpacing: 20
        rowSpacing: 14

        WhiteLabel { text: "Продавец"; Layout.preferredWidth: 120 }
        InputField {
            id: nameField
            objectName: "sellerNameField"
            Layout.fillWidth: true
            Layout.minimumHeight: 28
        }
        WhiteLabel { text: "Адрес"; Layout.preferredWidth: 120 }
        InputField {
            id: addressField
            objectName: "sellerAddressField"
            Layout.fillWidth: true
            Layout.minimumHeight: 28
        }
        WhiteLabel { text: "Телефон"; Layout.preferredWidth: 120 }
        InputField {
            id: phoneField
            objectName: "sellerPhoneField"
            Layout.fillWidth: true
            Layout.minimumHeight: 28
        }
        WhiteLabel { text: "E-mail"; Layout.preferredWidth: 120 }
        InputField {
            id: emailField
            objectName: "sellerEmailField"
            Layout.fillWidth: true
            Layout.minimumHeight: 28
        }
        WhiteLabel { text: "Логотип"; Layout.preferredWidth: 120 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            InputField {
                id: logoField
                objectName: "sellerLogoField"
                Layout.fillWidth: true
                Layout.minimumHeight: 28
                }
            SmallButton {
                objectName: "chooseLogoButton"
                text: "Выбрать\u2026"
                onClicked: dialog.chooseLogo()
            }
        }
    }

    Text {
        anchors.top: grid.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        wrapMode: Text.Wrap
        text: "С пустыми полями в печати и в таблице остаются реквизиты и баннер производителя."
        color: Palette.TEXT_MUTED
        font.family: "Arial"
        font.pointSize: 10
    }

    BlueButton {
        id: saveButton

        objectName: "sellerSaveButton"
        width: 120
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: -80
        text: "Сохранить"
        onClicked: dialog.accept()
    }

    BlueButton {
        id: cancelButton

        objectName: "sellerCancelButton"
        width: 120
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 80
        text: "Отмена"
        onClicked: dialog.close()
    }
}
