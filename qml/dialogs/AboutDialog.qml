import QtQuick 2.5
import "../widgets"
import "../../js/palette.js" as Palette

// The program's version, where its exchange rates come from and on what terms it is used.
DialogFrame {
    id: dialog

    function exec(text) {
        body.text = text;
        open();
        okButton.forceActiveFocus();
    }

    caption: "О программе"
    designWidth: 560
    designHeight: 360
    enterButton: okButton

    Text {
        id: body

        objectName: "aboutText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        wrapMode: Text.Wrap
        lineHeight: 1.2
        color: Palette.TEXT_ON_DARK
        font.family: "Arial"
        font.pointSize: 11
    }

    BlueButton {
        id: okButton

        objectName: "aboutOkButton"
        width: 120
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Ок"
        focus: true
        onClicked: dialog.close()
    }
}
