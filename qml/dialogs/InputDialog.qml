import QtQuick 2.9
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../../js/palette.js" as Palette

// One-field text prompt; the caller reads the text as it likes.
DialogFrame {
    id: dialog

    property string label: ""

    signal accepted(string data)
    signal rejected()

    function exec(v) {
        field.text = String(v);
        open();
        field.forceActiveFocus();
        // typing replaces the proposed value
        field.selectAll();
    }

    function accept() {
        // hidden first: a box opened by the receiver would block closing afterwards
        var text = field.text;
        close();
        accepted(text);
    }

    function reject() {
        close();
        rejected();
    }

    designWidth: 400
    designHeight: 250
    ground: "qrc:///img/inputdialog-ground.png"
    captionTop: 60
    // the plaque's own outline, where the cut-out corners meet the window's edge
    color: Palette.PLAQUE_OUTLINE
    enterButton: okButton
    escapeButton: cancelButton

    GridLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 60
        anchors.rightMargin: 60
        anchors.top: parent.top
        anchors.topMargin: dialog.captionTop + 50
        columns: 2
        columnSpacing: 20
        rowSpacing: 20

        WhiteLabel { text: dialog.label; Layout.fillWidth: true }
        InputField {
            id: field
            objectName: "field"
            Layout.minimumWidth: 150
            Layout.minimumHeight: 28
            Layout.fillWidth: true
            Layout.maximumWidth: 150
        }
    }

    BlueButton {
        id: okButton

        objectName: "okButton"
        width: 100
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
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
        anchors.bottomMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 70
        text: "Отмена"
        onClicked: dialog.reject()
    }
}
