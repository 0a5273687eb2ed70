import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import ".."
import "../../js/common.js" as Common
import "../../js/palette.js" as Palette

// The vertical list of radiator models; holds the current selection. Reached by Tab, it takes
// the arrows: Up and Down choose the model above or below at once, as a click does.
ScrollView {
    id: menu

    property Item selectedItem: null
    // one set of the program's fonts for all the buttons
    readonly property Item fonts: Fonts {}

    // the item 10 pixels above the given one, none for the first
    function itemAbove(item) {
        var above = column.childAt(10, item.y - 10);
        return above && above !== item && above.itemIndex !== undefined ? above : null;
    }

    // the item within the visible part of the menu, scrolled as little as it takes
    function scrollTo(item) {
        var view = flickableItem;
        if (item.y < view.contentY)
            view.contentY = item.y;
        else if (item.y + item.height > view.contentY + viewport.height)
            view.contentY = item.y + item.height - viewport.height;
    }

    function selectItem(item) {
        var next = item ? item : null;
        if (selectedItem) {
            var above = itemAbove(selectedItem);
            if (above)
                above.delim = true;
            selectedItem.selected = false;
        }
        selectedItem = next;
        if (next) {
            var nextAbove = itemAbove(next);
            if (nextAbove)
                nextAbove.delim = false;
            next.selected = true;
            scrollTo(next);
        }
    }

    function selectFirstItem() {
        selectItem(repeater.itemAt(0));
    }

    function item(index) {
        return repeater.itemAt(index);
    }

    function keyPressed(event) {
        var count = repeater.count;
        var at = selectedItem ? selectedItem.itemIndex : -1;
        var next = at;
        var key = event.key;
        if (key === Qt.Key_Down)
            next = Math.min(count - 1, at + 1);
        else if (key === Qt.Key_Up)
            next = Math.max(0, at - 1);
        else if (key === Qt.Key_Home)
            next = 0;
        else if (key === Qt.Key_End)
            next = count - 1;
        else if (key === Qt.Key_Space || key === Qt.Key_Return || key === Qt.Key_Enter)
            next = Math.max(0, at);
        else
            return;
        event.accepted = true;
        if (next === at || next < 0)
            return;
        selectItem(repeater.itemAt(next));
        showItem(selectedItem);
    }

    // scrolled so that the item is wholly in view
    function showItem(item) {
        var view = flickableItem;
        var bottom = item.y + item.height + 3;
        if (item.y < view.contentY)
            view.contentY = item.y;
        else if (bottom > view.contentY + viewport.height)
            view.contentY = bottom - viewport.height;
    }

    width: 170
    activeFocusOnTab: true
    frameVisible: false
    horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff

    Keys.onPressed: keyPressed(event)

    style: ScrollViewStyle {
        transientScrollBars: false
        handle: Item {
            implicitWidth: 7
            implicitHeight: 20

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 1
                anchors.rightMargin: 1
                color: Palette.CORAL_LIGHT
                radius: 5
            }
        }
        scrollBarBackground: Item {
            implicitWidth: 7
        }
        incrementControl: Item {}
        decrementControl: Item {}
    }

    Column {
        id: column

        objectName: "modelColumn"

        Repeater {
            id: repeater

            model: Common.MODELS

            TMenuButton {
                objectName: "model" + modelData.id
                rid: modelData.id
                fontFamily: menu.fonts.fontRobotoBold
                text: modelData.text
                itemIndex: index
                isLastItem: index === Common.MODELS.length - 1
                // the keyboard's place: the chosen model, else the first
                focusMarked: menu.activeFocus && (menu.selectedItem ? selected : index === 0)
                onClicked: {
                    if (!selected)
                        menu.selectItem(this);
                }
            }
        }

        // room for the footer strip under the last item
        Item {
            width: 1
            height: 3
        }
    }
}
