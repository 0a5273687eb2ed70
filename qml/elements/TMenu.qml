import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import ".."
import "../../js/common.js" as Common

// The vertical list of radiator models; holds the current selection.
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

    width: 170
    frameVisible: false
    horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff

    style: ScrollViewStyle {
        transientScrollBars: false
        handle: Item {
            implicitWidth: 7
            implicitHeight: 20

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 1
                anchors.rightMargin: 1
                color: "#f58c7d"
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
