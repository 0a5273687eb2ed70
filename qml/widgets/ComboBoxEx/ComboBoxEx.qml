import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import ".."
import "../../../js/palette.js" as Palette

// Selection list on the rounded input face. Entries are shown by their `text`, else
// their `caption`, else as they are; the open list is a view, so a table of two
// hundred colours costs only the rows on screen.
FocusScope {
    id: combo

    property var model: []
    property int currentIndex: 0
    readonly property int count: model ? model.length : 0
    readonly property string currentText: currentIndex >= 0 && currentIndex < count
                                          ? displayText(model[currentIndex]) : ""
    property bool down: false
    // the entry that the keys (or the pointer) mark in the open list; Enter chooses it
    property int markedIndex: -1
    property bool showRalColor: false
    property int rowHeight: 26
    property int visibleRows: 8
    readonly property bool scrolls: count > visibleRows
    readonly property int openHeight: rowHeight * Math.min(count, visibleRows) + 18

    function displayText(entry) {
        if (entry === undefined || entry === null)
            return "";
        if (entry.text !== undefined)
            return String(entry.text);
        if (entry.caption !== undefined)
            return String(entry.caption);
        return String(entry);
    }

    function toggle() {
        combo.forceActiveFocus();
        down = !down;
    }

    function choose(index) {
        currentIndex = index;
        down = false;
    }

    function mark(index) {
        if (count === 0)
            return;
        markedIndex = Math.max(0, Math.min(count - 1, index));
        list.positionViewAtIndex(markedIndex, ListView.Contain);
    }

    // An open list: Up and Down mark, Page keys jump a view, Enter chooses, Escape closes.
    // A closed one: Up and Down choose at once, Space or Alt+Down opens.
    function keyPressed(event) {
        var key = event.key;
        if (down) {
            if (key === Qt.Key_Up)
                mark(markedIndex - 1);
            else if (key === Qt.Key_Down)
                mark(markedIndex + 1);
            else if (key === Qt.Key_PageUp)
                mark(markedIndex - visibleRows);
            else if (key === Qt.Key_PageDown)
                mark(markedIndex + visibleRows);
            else if (key === Qt.Key_Home)
                mark(0);
            else if (key === Qt.Key_End)
                mark(count - 1);
            else if (key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Space)
                choose(markedIndex >= 0 ? markedIndex : currentIndex);
            else if (key === Qt.Key_Escape)
                down = false;
            else
                return;
        } else {
            if (key === Qt.Key_Space || key === Qt.Key_F4
                    || (key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)))
                down = true;
            else if (key === Qt.Key_Up && currentIndex > 0)
                currentIndex = currentIndex - 1;
            else if (key === Qt.Key_Down && currentIndex < count - 1)
                currentIndex = currentIndex + 1;
            else
                return;
        }
        event.accepted = true;
    }

    // the top item of the window: the outside-press catcher lives there while open
    function windowItem() {
        var item = combo;
        while (item.parent)
            item = item.parent;
        return item;
    }

    implicitWidth: 150
    implicitHeight: 26
    activeFocusOnTab: true

    Keys.onPressed: keyPressed(event)

    onModelChanged: currentIndex = 0
    onActiveFocusChanged: if (!activeFocus) down = false
    onDownChanged: {
        if (down) {
            catcher.parent = windowItem();
            markedIndex = currentIndex >= 0 && currentIndex < count ? currentIndex : -1;
            if (markedIndex >= 0)
                list.positionViewAtIndex(markedIndex, ListView.Contain);
        }
    }

    Rectangle {
        id: face

        objectName: "face"
        anchors.fill: parent
        radius: height / 3
        // the selection blue marks the list that has the keyboard
        border.color: combo.activeFocus ? Palette.SELECTION : Palette.FIELD_BORDER
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Palette.FIELD_TOP }
            GradientStop { position: 1; color: Palette.FIELD_BOTTOM }
        }

        Text {
            objectName: "faceText"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 20
            verticalAlignment: Text.AlignVCenter
            text: combo.currentText
            font.family: "Arial"
            font.bold: true
            font.pointSize: 11
            clip: true
        }

        Image {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:///img/arrow-down.png"
            rotation: combo.down ? 180 : 0

            Behavior on rotation {
                NumberAnimation { duration: 400; easing.type: Easing.OutBounce }
            }
        }

        MouseArea {
            objectName: "faceArea"
            anchors.fill: parent
            onClicked: combo.toggle()
        }
    }

    Item {
        id: popup

        objectName: "popup"
        y: combo.height
        width: combo.width
        height: combo.down ? combo.openHeight : 0
        visible: height > 20
        // a list still closing takes no presses: they belong to what lies under it
        enabled: combo.down
        clip: true

        Behavior on height {
            NumberAnimation { duration: 400; easing.type: Easing.OutBounce }
        }

        ScrollView {
            id: scroller

            width: parent.width
            height: combo.scrolls ? combo.openHeight : combo.openHeight - 18
            verticalScrollBarPolicy: combo.scrolls ? Qt.ScrollBarAlwaysOn : Qt.ScrollBarAlwaysOff
            horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
            frameVisible: false
            // a notch of the wheel moves as many rows as the desktop's wheel setting says
            __wheelAreaScrollSpeed: combo.rowHeight * Math.max(1, Qt.styleHints.wheelScrollLines)
            style: ScrollViewStyle {
                transientScrollBars: false
                handle: Item {
                    implicitWidth: 20
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 3
                        radius: 5
                        color: Palette.LIST_HANDLE
                    }
                }
                scrollBarBackground: Rectangle {
                    implicitWidth: 20
                    color: Palette.LIST_GROUND
                }
                incrementControl: Item { implicitWidth: 20; implicitHeight: 0 }
                decrementControl: Item { implicitWidth: 20; implicitHeight: 0 }
            }

            ListView {
                id: list

                objectName: "list"
                model: combo.model
                boundsBehavior: Flickable.StopAtBounds
                delegate: ComboRow {
                    width: combo.scrolls ? combo.width - 20 : combo.width
                    height: combo.rowHeight
                    text: combo.displayText(modelData)
                    swatch: combo.showRalColor && modelData.rgbColor !== undefined ? modelData.rgbColor : ""
                    marked: index === combo.markedIndex
                    onChosen: combo.choose(index)
                    onPointed: combo.markedIndex = index
                }
            }
        }

        Rectangle {
            width: parent.width
            height: combo.scrolls ? combo.openHeight : combo.openHeight - 18
            color: Palette.NONE
            border.color: Palette.LIST_BORDER
        }
    }

    // While open, a press anywhere else in the window closes the list; the press
    // still reaches whatever lies under it.
    MouseArea {
        id: catcher

        objectName: "outsideCatcher"
        anchors.fill: parent
        z: 1000000
        enabled: combo.down
        visible: combo.down
        onPressed: {
            var p = mapToItem(combo, mouse.x, mouse.y);
            var inside = p.x >= 0 && p.x < combo.width && p.y >= 0
                    && p.y < combo.height + (popup.visible ? popup.height : 0);
            if (!inside)
                combo.down = false;
            mouse.accepted = false;
        }
    }
}
