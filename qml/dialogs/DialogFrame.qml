import QtQuick 2.5
import QtQuick.Window 2.13
import ".."
import "../../js/palette.js" as Palette

// The frame of the program's frameless modal dialogs. It opens over the window that owns it,
// inside the free area of that window's screen, scaled down as a whole where the area is smaller
// than the dialog is laid out; it is dragged by its top edge. Enter presses the button that has
// the keyboard, else `enterButton`; Escape presses `escapeButton`, else closes. The dialog is
// drawn on the slate ground with its caption, or on a picture of its own (`ground`), whose
// transparent parts are cut out of the window. The content goes into the dialog's body.
Window {
    id: dialog

    property int oldX: 0
    property int oldY: 0
    property string caption: ""
    // where the caption sits and how large, on a dialog's own picture
    property int captionTop: 20
    property int captionPointSize: 16
    // the size the dialog is laid out for
    property int designWidth: 400
    property int designHeight: 300
    // how much smaller than laid out the dialog is drawn, to fit its screen
    readonly property real sceneScale: contentItem.scale
    property string ground: ""
    property Item enterButton: null
    property Item escapeButton: null
    default property alias content: body.data

    // Over the owner (or the middle of its screen), inside the free area.
    function place() {
        var owner = transientParent;
        var area = App.workArea(owner ? owner : dialog);
        var s = Math.min(1, area.width / designWidth, area.height / designHeight);
        if (!(s > 0))
            s = 1;
        contentItem.transformOrigin = Item.TopLeft;
        contentItem.scale = s;
        width = Math.floor(designWidth * s);
        height = Math.floor(designHeight * s);
        var x0 = owner ? owner.x + (owner.width - width) / 2 : area.x + (area.width - width) / 2;
        var y0 = owner ? owner.y + (owner.height - height) / 2 : area.y + (area.height - height) / 2;
        x = Math.round(Math.max(area.x, Math.min(x0, area.x + area.width - width)));
        y = Math.round(Math.max(area.y, Math.min(y0, area.y + area.height - height)));
        if (ground !== "")
            App.shapeWindow(dialog, ground);
    }

    function open() {
        place();
        show();
        requestActivate();
    }

    function close() {
        hide();
    }

    function enterPressed() {
        if (enterButton && enterButton.enabled)
            enterButton.clicked();
    }

    function escapePressed() {
        if (escapeButton)
            escapeButton.clicked();
        else
            close();
    }

    flags: Qt.SplashScreen | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    width: designWidth
    height: designHeight
    color: Palette.SLATE
    visible: false

    // Keys come here when what has the keyboard leaves them: a field's Enter, any Escape. A
    // button takes Enter itself, a list or a calendar its own keys.
    FocusScope {
        id: frame

        objectName: "frame"
        width: dialog.designWidth
        height: dialog.designHeight
        focus: true

        Keys.onReturnPressed: dialog.enterPressed()
        Keys.onEnterPressed: dialog.enterPressed()
        Keys.onEscapePressed: dialog.escapePressed()

        Rectangle {
            anchors.fill: parent
            visible: dialog.ground === ""
            color: Palette.SLATE
            border.color: Palette.CORAL
            border.width: 2

            Rectangle {
                x: 30
                y: 55
                width: parent.width - 60
                height: 2
                color: Palette.CORAL
            }
        }

        Image {
            anchors.fill: parent
            visible: dialog.ground !== ""
            source: dialog.ground
        }

        DialogDragStrip {
            objectName: "dialogDragStrip"
            dialog: dialog
        }

        Text {
            id: captionText

            objectName: "caption"
            y: dialog.captionTop
            width: parent.width
            height: 30
            horizontalAlignment: Text.AlignHCenter
            text: dialog.caption
            color: Palette.TEXT_ON_DARK
            font.family: "Arial"
            font.bold: true
            font.pointSize: dialog.captionPointSize
        }

        Item {
            id: body

            objectName: "ground"
            anchors.fill: parent
            anchors.topMargin: dialog.ground === "" ? 70 : 0
            anchors.leftMargin: dialog.ground === "" ? 20 : 0
            anchors.rightMargin: dialog.ground === "" ? 20 : 0
            anchors.bottomMargin: dialog.ground === "" ? 20 : 0
        }
    }
}
