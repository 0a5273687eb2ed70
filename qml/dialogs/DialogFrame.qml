import QtQuick 2.5
import QtQuick.Window 2.13
import ".."

// A frameless modal dialog drawn on the slate ground of the program's dialogs, with a caption,
// dragged by its top edge; Escape closes it. The content goes into `ground`.
Window {
    id: dialog

    property int oldX: 0
    property int oldY: 0
    property string caption: ""
    default property alias content: ground.data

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

    function open() {
        centre();
        show();
        requestActivate();
    }

    function close() {
        hide();
    }

    flags: Qt.SplashScreen | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: "#3e4045"
    visible: false

    Rectangle {
        id: frame

        width: dialog.width
        height: dialog.height
        color: "#3e4045"
        border.color: "#f57566"
        border.width: 2

        Keys.onEscapePressed: dialog.close()

        DialogDragStrip {
            objectName: "dialogDragStrip"
            dialog: dialog
        }

        Text {
            id: captionText

            objectName: "caption"
            y: 20
            width: parent.width
            height: 30
            horizontalAlignment: Text.AlignHCenter
            text: dialog.caption
            color: "#ffffff"
            font.family: "Arial"
            font.bold: true
            font.pointSize: 16
        }

        Rectangle {
            x: 30
            y: 55
            width: parent.width - 60
            height: 2
            color: "#f57566"
        }

        Item {
            id: ground

            objectName: "ground"
            anchors.fill: parent
            anchors.topMargin: 70
            anchors.margins: 20

            Keys.onEscapePressed: dialog.close()
        }
    }
}
