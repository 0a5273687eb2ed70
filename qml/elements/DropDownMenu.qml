import QtQuick 2.5
import QtQuick.Window 2.2

// The drop-down of a menu bar button: its entries under the button, closed by a choice or by a
// press anywhere else. While open it has the keyboard: Up and Down mark an entry, Enter takes
// it, Escape closes, Left and Right go to the neighbouring menu; once closed, the keyboard goes
// back where it was, and no key has reached what lies behind.
FocusScope {
    id: dropDown

    property Item button: null
    property var entries: []
    property int itemHeight: 58
    property string fontFamily: ""
    property var hostWindow: null
    // entries are named by this and their index ("exportEntry0")
    property string entryName: "entry"
    readonly property bool open: button !== null && button.checked
    // the entry that the keys (or the pointer) mark; -1 for none
    property int highlighted: -1
    // what had the keyboard before the drop-down took it
    property Item returnFocus: null

    signal chosen(int index)
    // Left or Right: the menu bar goes on to its neighbouring button
    signal neighbourRequested(int step)

    // Opened from the keyboard: the first entry is marked at once.
    function openByKeys() {
        highlighted = 0;
        button.checked = true;
    }

    function close() {
        button.checked = false;
    }

    function choose(index) {
        if (index < 0 || index >= entries.length)
            return;
        close();
        chosen(index);
    }

    function mark(step) {
        var count = entries.length;
        if (count === 0)
            return;
        highlighted = highlighted < 0 ? (step > 0 ? 0 : count - 1)
                                      : (highlighted + step + count) % count;
    }

    function keyPressed(event) {
        var key = event.key;
        if (key === Qt.Key_Down)
            mark(1);
        else if (key === Qt.Key_Up)
            mark(-1);
        else if (key === Qt.Key_Home)
            highlighted = 0;
        else if (key === Qt.Key_End)
            highlighted = entries.length - 1;
        else if (key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Space)
            choose(highlighted);
        else if (key === Qt.Key_Escape)
            close();
        else if (key === Qt.Key_Left || key === Qt.Key_Right)
            neighbourRequested(key === Qt.Key_Left ? -1 : 1);
        // every other key stops here: nothing behind an open menu takes it
        event.accepted = true;
    }

    function giveBackFocus() {
        var back = returnFocus;
        returnFocus = null;
        if (back && back.visible)
            back.forceActiveFocus();
        else if (activeFocus && button)
            button.forceActiveFocus();
    }

    width: 300
    height: open ? entries.length * itemHeight + 4 : 0
    visible: height > 24
    z: 1025

    Keys.onPressed: keyPressed(event)

    onOpenChanged: {
        if (open) {
            var current = Window.activeFocusItem;
            returnFocus = current && current !== dropDown ? current : null;
            forceActiveFocus();
        } else {
            highlighted = -1;
            if (activeFocus)
                giveBackFocus();
            returnFocus = null;
        }
    }
    // the keyboard went elsewhere (a click on another control): the menu closes
    onActiveFocusChanged: {
        if (!activeFocus && open) {
            returnFocus = null;
            close();
        }
    }

    Behavior on height {
        NumberAnimation { duration: 400; easing.type: Easing.OutBounce }
    }

    MouseArea {
        objectName: dropDown.objectName + "Catcher"
        x: -(dropDown.hostWindow ? dropDown.hostWindow.width : 0)
        y: -(dropDown.hostWindow ? dropDown.hostWindow.height : 0)
        width: 2 * (dropDown.hostWindow ? dropDown.hostWindow.width : 0)
        height: 2 * (dropDown.hostWindow ? dropDown.hostWindow.height : 0)
        z: -1
        enabled: dropDown.open
        onPressed: dropDown.close()
    }

    Item {
        anchors.fill: parent
        clip: true

        Column {
            Repeater {
                model: dropDown.entries

                ExportEntry {
                    objectName: dropDown.entryName + index
                    width: dropDown.width
                    text: modelData.text
                    fontFamily: dropDown.fontFamily
                    image: modelData.image
                    height: dropDown.itemHeight
                    highlighted: index === dropDown.highlighted
                    onPointed: dropDown.highlighted = index
                    onLeft: {
                        if (dropDown.highlighted === index)
                            dropDown.highlighted = -1;
                    }
                    onClicked: dropDown.choose(index)
                }
            }

            Image {
                width: dropDown.width
                height: 4
                source: "qrc:///img/menu-groundfooter.png"
                fillMode: Image.TileHorizontally
            }
        }
    }
}
