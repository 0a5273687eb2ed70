import QtQuick 2.7
import "../../js/palette.js" as Palette

// One cell of a table row: a text, or the amount box. A press makes the row current;
// a right press on a text offers to copy it.
Item {
    id: cell

    property Item table: null
    property int column: 0
    property int row: -1
    property string text: ""
    property int horizontalAlignment: Text.AlignLeft
    property bool last: false
    // the amount cell holds a number box instead of a text
    property bool amountCell: false
    property int amount: 1
    readonly property real textHeight: label.contentHeight + 12

    signal amountEdited(int value)

    // The amount box takes the keyboard, as from the list's Enter.
    function editAmount() {
        if (amountLoader.item)
            amountLoader.item.forceActiveFocus();
    }

    x: table && table.positions[column] ? table.positions[column].x : 0
    width: table && table.positions[column] ? table.positions[column].w : 0
    clip: true

    MouseArea {
        id: cellArea

        objectName: "cellArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: {
            if (cell.table) {
                cell.table.current = cell.row;
                cell.table.takeKeys();
            }
            if (mouse.button === Qt.RightButton && !cell.amountCell) {
                var p = mapToGlobal(mouse.x, mouse.y);
                App.setCurrentCellText(cell.text);
                if (cell.table)
                    cell.table.offerCopy();
                // the project list adds what can be done with the row
                if (cell.table && cell.table.rowMenus)
                    cell.table.rowMenuRequested(cell.row, p.x, p.y);
                else
                    App.showPopupMenu(p.x, p.y);
            }
        }
        // a row's text pressed and moved drags the row within the list
        onPositionChanged: {
            if (cell.table && (mouse.buttons & Qt.LeftButton))
                cell.table.dragMoved(cell.row, cellArea, mouse.x, mouse.y);
        }
        onReleased: {
            if (cell.table && mouse.button === Qt.LeftButton)
                cell.table.dragEnded();
        }
        onCanceled: {
            if (cell.table)
                cell.table.dragCancelled();
        }
    }

    Text {
        id: label

        objectName: "text"
        visible: !cell.amountCell
        x: 6
        y: 6
        width: cell.width - 12
        height: cell.height - 10
        text: cell.amountCell ? "" : cell.text
        horizontalAlignment: cell.horizontalAlignment
        wrapMode: Text.Wrap
        clip: true
        color: Palette.TEXT_ON_DARK
        font.family: "Arial"
        font.bold: true
        font.pointSize: 10
    }

    Loader {
        id: amountLoader

        objectName: "amountLoader"
        active: cell.amountCell
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 6
        height: 38
        sourceComponent: TempSpinBox {
            id: amountBox

            objectName: "amountBox"
            minimumValue: 1
            maximumValue: 1000000
            activeFocusOnPress: false
            font.pointSize: 10

            // Enter or Escape ends the typing (taken as it goes) and gives the keyboard back to
            // the list.
            function back() {
                finishTyping();
                if (cell.table)
                    cell.table.takeKeys();
            }

            onEdited: cell.amountEdited(value)
            Keys.onReturnPressed: back()
            Keys.onEnterPressed: back()
            Keys.onEscapePressed: back()

            // a Binding, unlike a plain one, survives the box setting its own value
            Binding {
                target: amountBox
                property: "value"
                value: cell.amount
            }
        }
    }

    Rectangle {
        visible: !cell.last
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Palette.TABLE_LINE
    }
}
