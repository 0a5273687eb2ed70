import QtQuick 2.9
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../widgets/ComboBoxEx"
import "../../js/terms.js" as Terms
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// The dealer's terms of the quote: the project's discount, the VAT rate, whether the prices
// hold VAT, and the date the offer holds until; "Убрать" takes a project's terms away.
DialogFrame {
    id: dialog

    property string message: ""
    // the project has terms of its own, which it can be left without
    property bool removable: false

    // the terms, or null for none
    signal accepted(var terms)

    function exec(terms, projectHasTerms) {
        removable = projectHasTerms === true;
        discountField.text = Terms.percentText(terms.discount);
        vatField.text = Terms.percentText(terms.vatRate);
        includedList.currentIndex = terms.vatIncluded ? 0 : 1;
        untilField.text = terms.validUntil;
        untilField.closeCalendar();
        message = "";
        open();
        discountField.forceActiveFocus();
        discountField.selectAll();
    }

    function accept() {
        var discount = Terms.percentFromText(discountField.text === "" ? "0" : discountField.text);
        var rate = Terms.percentFromText(vatField.text);
        var until = Utils.dateToStr(untilField.text);
        if (discount === null) {
            message = "Скидка: число процентов от 0 до 100.";
            discountField.forceActiveFocus();
            return;
        }
        if (rate === null) {
            message = "Ставка НДС: число процентов от 0 до 100.";
            vatField.forceActiveFocus();
            return;
        }
        if (untilField.text.trim() !== "" && until === "") {
            message = "Дата: дд.мм.гггг.";
            untilField.forceActiveFocus();
            return;
        }
        // hidden first: a box opened by the receiver would block closing afterwards
        close();
        accepted({ discount: discount, vatRate: rate, vatIncluded: includedList.currentIndex === 0,
                   validUntil: until });
    }

    caption: "Скидка и НДС"
    designWidth: 520
    designHeight: 370
    enterButton: okButton
    escapeButton: cancelButton

    GridLayout {
        id: grid

        // the open calendar covers the buttons below
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        columns: 2
        columnSpacing: 20
        rowSpacing: 16

        WhiteLabel { text: "Скидка на проект, %"; Layout.preferredWidth: 260 }
        InputField {
            id: discountField

            objectName: "discountField"
            Layout.preferredWidth: 120
            Layout.minimumHeight: 28
        }
        WhiteLabel { text: "Ставка НДС, %"; Layout.preferredWidth: 260 }
        InputField {
            id: vatField

            objectName: "vatField"
            Layout.preferredWidth: 120
            Layout.minimumHeight: 28
        }
        WhiteLabel { text: "Цены"; Layout.preferredWidth: 260 }
        ComboBoxEx {
            id: includedList

            objectName: "vatIncludedList"
            z: 11
            model: ["цены с НДС", "без НДС"]
            Layout.preferredWidth: 150
            Layout.preferredHeight: 26
        }
        WhiteLabel { text: "Предложение действительно до"; Layout.preferredWidth: 260 }
        DateComboBox {
            id: untilField

            objectName: "validUntilField"
            z: 10
            Layout.minimumWidth: 130
            Layout.minimumHeight: 28
        }
    }

    Text {
        objectName: "termsMessage"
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
        anchors.horizontalCenterOffset: dialog.removable ? -120 : -70
        text: "Ок"
        onClicked: dialog.accept()
    }

    BlueButton {
        id: cancelButton

        objectName: "cancelButton"
        width: 100
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: dialog.removable ? 0 : 70
        text: "Отмена"
        onClicked: dialog.close()
    }

    BlueButton {
        objectName: "removeTermsButton"
        visible: dialog.removable
        width: 100
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 120
        text: "Убрать"
        onClicked: {
            dialog.close();
            dialog.accepted(null);
        }
    }
}
