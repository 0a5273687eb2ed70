import QtQuick 2.9
import QtQuick.Window 2.13
import QtQuick.Layouts 1.1
import ".."
import "../widgets"

// One-field text prompt; the caller reads the text as it likes.
Window {
    id: dialog

    property int oldX: 0
    property int oldY: 0
    property string caption: ""
    property string label: ""

    signal accepted(string data)
    signal rejected()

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

    function exec(v) {
        field.text = String(v);
        centre();
        show();
        requestActivate();
        field.forceActiveFocus();
        // typing replaces the proposed value
        field.selectAll();
    }

    function accept() {
        // hidden first: a box opened by the receiver would block closing afterwards
        var text = field.text;
        hide();
        accepted(text);
    }

    function reject() {
        hide();
        rejected();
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
    width: 400
    height: 250
    color: "transparent"
    visible: false

    // sized from the window itself: the content item gets its size only once the window is shown
    Item {
        id: ground

        width: dialog.width
        height: dialog.height

        Image {
            anchors.fill: parent
            source: "qrc:///img/inputdialog-ground.png"
        }

        DialogDragStrip {
            objectName: "dialogDragStrip"
            dialog: dialog
        }

        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: dialog.visible
            onActivated: dialog.enterPressed()
        }

        Shortcut {
            sequence: "Escape"
            enabled: dialog.visible
            onActivated: dialog.reject()
        }

        Text {
            id: captionText

            y: 60
            width: parent.width
            height: 30
            horizontalAlignment: Text.AlignHCenter
            text: dialog.caption
            color: "#ffffff"
            font.family: "Arial"
            font.bold: true
            font.pointSize: 16
        }

        GridLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 60
            anchors.rightMargin: 60
            anchors.top: captionText.top
            anchors.topMargin: 50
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
                onAccepted: dialog.accept()
            }
        }

        BlueButton {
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
}
