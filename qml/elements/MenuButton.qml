import QtQuick 2.5
import "../widgets"
import "../../js/palette.js" as Palette

// Icon button of the menu bar with its caption; optionally checkable. It takes the keyboard by
// Tab, or from the menu bar's keys: Space and Enter press it (or open its drop-down), Down opens
// the drop-down, Left and Right go on to the neighbouring button, Escape leaves the bar.
Item {
    id: button

    property string image: ""
    property string text: ""
    // names the action and its key
    property string tooltip: ""
    // the menu bar's one font instance names the family, rather than one instance per button
    property string fontFamily: ""
    property bool selected: false
    property bool checkable: false
    property bool checked: false
    property bool rotated: true
    property bool submenu: false
    // a button that acts at once and also has a drop-down: its arrow or a right click opens it
    property bool split: false
    property int offset: 0
    // the caption's letter that Alt takes, underlined while `showMnemonic`
    property string mnemonic: ""
    property bool showMnemonic: false
    // the drop-down that the keys open, if the button has one
    property Item dropDown: null
    readonly property string stateSuffix: !enabled ? "-d" : (selected ? "-s" : "")
    readonly property real turn: checked && submenu ? 180 : 0
    readonly property bool spinning: checked && rotated

    signal clicked()
    signal menuRequested()
    signal stepRequested(int step)
    signal leaveRequested()

    // a checked button stays sunk
    function requestOffset(value) {
        offset = checked ? 1 : value;
    }

    // as a click does
    function press() {
        if (checkable)
            checked = !checked;
        clicked();
    }

    function keyPressed(event) {
        var key = event.key;
        var opens = dropDown !== null && (!split || key === Qt.Key_Down);
        if (key === Qt.Key_Space || key === Qt.Key_Return || key === Qt.Key_Enter
                || key === Qt.Key_Down) {
            if (opens)
                dropDown.openByKeys();
            else if (key !== Qt.Key_Down)
                press();
            else
                return;
        } else if (key === Qt.Key_Left || key === Qt.Key_Right) {
            stepRequested(key === Qt.Key_Left ? -1 : 1);
        } else if (key === Qt.Key_Escape) {
            leaveRequested();
        } else {
            return;
        }
        event.accepted = true;
    }

    // The caption with its Alt letter underlined.
    function markedCaption() {
        var at = mnemonic === "" ? -1 : text.indexOf(mnemonic);
        if (at < 0)
            return text;
        return text.substring(0, at) + "<u>" + mnemonic + "</u>" + text.substring(at + 1);
    }

    function turnTo(angle) {
        spin.stop();
        turnAnimation.stop();
        turnAnimation.to = angle;
        turnAnimation.start();
    }

    width: Math.max(120, caption.implicitWidth + 10)
    height: 70
    activeFocusOnTab: enabled

    Keys.onPressed: keyPressed(event)

    onCheckedChanged: requestOffset(-1)
    // a button disabled under the pointer gets no leave event
    onEnabledChanged: {
        if (!enabled) {
            selected = false;
            requestOffset(0);
        }
    }
    onTurnChanged: if (!spinning) turnTo(turn)
    onSpinningChanged: {
        if (spinning) {
            turnAnimation.stop();
            spin.begin();
        } else {
            turnTo(turn);
        }
    }

    Rectangle {
        id: body

        objectName: "body"
        width: button.width
        height: button.height
        x: button.offset
        y: button.offset
        color: button.checked ? Palette.MENU_PRESSED : Palette.NONE

        Image {
            id: icon

            objectName: "icon"
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:///img/menu/" + button.image + button.stateSuffix + ".png"
        }

        Text {
            id: caption

            objectName: "caption"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: button.showMnemonic ? Text.StyledText : Text.PlainText
            text: button.showMnemonic ? button.markedCaption() : button.text
            color: button.enabled ? Palette.TEXT_ON_DARK : Palette.TEXT_DISABLED
            font.family: button.fontFamily
            font.bold: true
            font.pointSize: 12
        }
    }

    Rectangle {
        objectName: "focusMark"
        x: button.offset + 2
        y: button.offset + 2
        width: button.width - 4
        height: button.height - 4
        radius: 3
        color: Palette.NONE
        border.color: Palette.FOCUS_MARK
        border.width: 1
        visible: button.activeFocus
    }

    NumberAnimation {
        id: turnAnimation

        target: icon
        property: "rotation"
        duration: 400
        easing.type: Easing.OutBounce
    }

    // A full turn every 10 s, stepped 20 times a second rather than on every frame: a step is
    // under a pixel at the icon's edge, and the window is redrawn a third as often.
    Timer {
        id: spin

        property double started: 0

        function begin() {
            started = Date.now();
            icon.rotation = 0;
            start();
        }

        interval: 50
        repeat: true
        onTriggered: icon.rotation = (Date.now() - started) % 10000 * 0.036
    }

    Text {
        objectName: "splitArrow"
        x: button.width - width - 2 + button.offset
        y: button.height - height - 2 + button.offset
        visible: button.split
        text: "\u25be"
        color: button.enabled ? Palette.TEXT_ON_DARK : Palette.TEXT_DISABLED
        font.pointSize: 14
    }

    HoverTip {
        id: tip

        area: mouseArea
        text: button.tooltip
    }

    MouseArea {
        id: mouseArea

        property bool menuPress: false

        objectName: "mouseArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: button.split ? Qt.LeftButton | Qt.RightButton : Qt.LeftButton
        onEntered: {
            button.selected = true;
            button.requestOffset(-1);
            tip.restart();
        }
        onExited: {
            button.selected = false;
            button.requestOffset(0);
            tip.hide();
        }
        onPressed: {
            tip.hide();
            button.requestOffset(1);
            // on a split button a press on the arrow's corner, or of the right button, is
            // for the drop-down
            menuPress = button.split && (mouse.button === Qt.RightButton
                                         || (mouse.x > button.width - 30
                                             && mouse.y > button.height - 30));
        }
        // acts wherever the pointer is let go
        onReleased: {
            button.requestOffset(-1);
            if (menuPress) {
                button.menuRequested();
                return;
            }
            if (button.checkable)
                button.checked = !button.checked;
            button.clicked();
        }
    }
}
