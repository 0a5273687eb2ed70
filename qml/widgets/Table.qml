import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../../js/currency.js" as Currency
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// A priced list of rows: number, article, caption, amount, price and sum, with the total
// under the last row. A view of its list: the list keeps the sums and the total, and rows
// are made only as they scroll into view.
Item {
    id: tableRoot

    property var model: null
    property var positions: [{ x: 0, w: 35 }, { x: 34, w: 150 }, { x: 183, w: 100 },
                             { x: 282, w: 100 }, { x: 381, w: 120 }, { x: 500, w: 120 }]
    property int decNumbers: 1
    property int current: -1
    property string currencyName: ""
    // the display currency and the rates, as the main window holds them
    property int currency: 0
    property real eur: 1
    property real usd: 1
    // the list's total in the display currency, and the project's totals when it has them
    property real total: 0
    property var figures: null
    readonly property string totalText: Utils.splitDigits(total, decNumbers)
    readonly property int rowCount: model ? model.count : 0
    readonly property int headerWidth: Math.max(0, width - 20)
    property int width1: 150
    // room for a seven-digit amount beside the box's arrows
    property int width3: 100
    property int width4: 120
    property int width5: 120
    readonly property int minWidth2: 60
    readonly property int width2: headerWidth - 35 - width1 - width3 - width4 - width5 + 5
    // the table holds the keyboard, or the amount box of one of its rows does
    readonly property bool hasKeys: activeFocus || rows.activeFocus

    // Delete pressed while the rows hold the keyboard
    signal removeRequested()

    function scrollDown() {
        rows.positionViewAtEnd();
    }

    function scrollTo(index) {
        rows.positionViewAtIndex(index, ListView.Contain);
    }

    // The keys of a list: the current row moves by step rows, held within the list.
    function moveCurrent(step) {
        if (rowCount === 0)
            return;
        if (current < 0)
            current = step > 0 ? 0 : rowCount - 1;
        else
            current = Math.max(0, Math.min(rowCount - 1, current + step));
        scrollTo(current);
    }

    // The current row's amount box takes the keyboard.
    function editAmount() {
        if (current < 0 || current >= rowCount)
            return;
        scrollTo(current);
        var row = rows.itemAtIndex(current);
        if (row)
            row.editAmount();
    }

    // The table takes the keyboard (back from an amount box, or from a press on a row).
    function takeKeys() {
        forceActiveFocus();
    }

    function setPosition(column, x, w) {
        var list = positions.slice();
        if (list[column] && list[column].x === x && list[column].w === w)
            return;
        list[column] = { x: x, w: w };
        positions = list;
    }

    // Moves the border to the right of a column by dx; returns the part of dx applied.
    function moveBorder(column, dx) {
        var d = dx;
        if (column === 1) {
            d = Math.max(150 - width1, Math.min(width2 - minWidth2, d));
            width1 += d;
        } else if (column === 2) {
            d = Math.max(minWidth2 - width2, Math.min(width3 - 100, d));
            width3 -= d;
        } else if (column === 3) {
            d = Math.max(100 - width3, Math.min(width4 - 120, d));
            width3 += d;
            width4 -= d;
        } else if (column === 4) {
            d = Math.max(120 - width4, Math.min(width5 - 120, d));
            width4 += d;
            width5 -= d;
        } else {
            d = 0;
        }
        return d;
    }

    // the keys of a list, while the table holds the keyboard
    activeFocusOnTab: true
    Keys.onUpPressed: moveCurrent(-1)
    Keys.onDownPressed: moveCurrent(1)
    Keys.onPressed: {
        var page = Math.max(1, Math.floor(rows.height * rowCount / Math.max(1, rows.contentHeight)));
        if (event.key === Qt.Key_Home)
            moveCurrent(-rowCount);
        else if (event.key === Qt.Key_End)
            moveCurrent(rowCount);
        else if (event.key === Qt.Key_PageUp)
            moveCurrent(-page);
        else if (event.key === Qt.Key_PageDown)
            moveCurrent(page);
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_F2)
            editAmount();
        else if (event.key === Qt.Key_Delete)
            removeRequested();
        else
            return;
        event.accepted = true;
    }
    // Taking the keyboard with no row marked marks the first, so that the keys show where they act.
    onActiveFocusChanged: {
        if (activeFocus && current < 0 && rowCount > 0)
            current = 0;
    }
    onModelChanged: current = -1
    // The current number stays after a removal, so it marks the row that follows; an emptied
    // list has none. A view scrolled past the rows that are left would show neither them nor
    // the total.
    onRowCountChanged: {
        if (rowCount === 0) {
            current = -1;
            rows.positionViewAtBeginning();
        } else {
            rows.returnToBounds();
        }
    }

    Item {
        id: header

        objectName: "header"
        width: tableRoot.headerWidth
        height: 30

        TableHeaderText {
            objectName: "header0"
            table: tableRoot
            column: 0
            x: 0
            width: 35
            height: parent.height
            text: ""
        }
        TableHeaderText {
            id: header1

            objectName: "header1"
            table: tableRoot
            column: 1
            x: 34
            width: tableRoot.width1
            height: parent.height
            text: "Артикул"
        }
        TableHeaderText {
            id: header2

            objectName: "header2"
            table: tableRoot
            column: 2
            x: header1.x + header1.width - 1
            width: tableRoot.width2
            height: parent.height
            text: "Наименование"
        }
        TableHeaderText {
            id: header3

            objectName: "header3"
            table: tableRoot
            column: 3
            x: header2.x + header2.width - 1
            width: tableRoot.width3
            height: parent.height
            text: "Кол-во"
        }
        TableHeaderText {
            id: header4

            objectName: "header4"
            table: tableRoot
            column: 4
            x: header3.x + header3.width - 1
            width: tableRoot.width4
            height: parent.height
            text: "Цена, " + tableRoot.currencyName
        }
        TableHeaderText {
            objectName: "header5"
            table: tableRoot
            column: 5
            x: header4.x + header4.width - 1
            width: tableRoot.width5
            height: parent.height
            text: "Сумма, " + tableRoot.currencyName
        }

        // the draggable borders right of columns 1 to 4
        Repeater {
            model: [1, 2, 3, 4]

            MouseArea {
                property real startX: 0

                objectName: "border" + modelData
                x: tableRoot.positions[modelData].x + tableRoot.positions[modelData].w - 4
                width: 7
                height: header.height
                cursorShape: Qt.SplitHCursor
                onPressed: startX = mapToItem(tableRoot, mouse.x, 0).x
                onPositionChanged: {
                    if (!pressed)
                        return;
                    var now = mapToItem(tableRoot, mouse.x, 0).x;
                    startX += tableRoot.moveBorder(modelData, Math.round(now - startX));
                }
            }
        }
    }

    ScrollView {
        id: scroller

        objectName: "scroller"
        y: header.height
        width: tableRoot.width
        height: tableRoot.height - header.height
        frameVisible: false
        horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
        // a notch of the wheel moves the rows by about one of them
        __wheelAreaScrollSpeed: rows.count > 0 ? Math.max(20, rows.contentHeight / rows.count) : 20
        style: ScrollViewStyle {
            transientScrollBars: false
            handle: Item {
                implicitWidth: 18
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 5
                    color: Palette.TABLE_SCROLL_HANDLE
                }
            }
            scrollBarBackground: Item {
                implicitWidth: 18
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 5
                    color: Palette.TABLE_ROW_CURRENT
                }
            }
            incrementControl: ScrollButton {
                down: true
                hovered: styleData.hovered
                pressed: styleData.pressed
            }
            decrementControl: ScrollButton {
                down: false
                hovered: styleData.hovered
                pressed: styleData.pressed
            }
        }

        ListView {
            id: rows

            objectName: "rows"
            model: tableRoot.model
            spacing: -1
            // rows are made as they scroll into view, not ahead of the first frame
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds


            delegate: Rectangle {
                id: rowItem

                objectName: "row" + index
                width: tableRoot.headerWidth
                height: Math.max(captionCell.textHeight, 50)
                color: index === tableRoot.current ? Palette.TABLE_ROW_CURRENT : Palette.NONE
                border.color: Palette.TABLE_LINE
                border.width: 1

                function editAmount() {
                    amountCell.editAmount();
                }

                TableCell {
                    objectName: "numberCell"
                    table: tableRoot
                    column: 0
                    row: index
                    height: rowItem.height
                    text: index + 1
                    horizontalAlignment: Text.AlignRight
                }
                TableCell {
                    objectName: "articulCell"
                    table: tableRoot
                    column: 1
                    row: index
                    height: rowItem.height
                    text: model.articul !== undefined ? model.articul : ""
                }
                TableCell {
                    id: captionCell

                    objectName: "captionCell"
                    table: tableRoot
                    column: 2
                    row: index
                    height: rowItem.height
                    text: model.caption !== undefined ? model.caption : ""
                }
                TableCell {
                    id: amountCell

                    objectName: "amountCell"
                    table: tableRoot
                    column: 3
                    row: index
                    height: rowItem.height
                    amountCell: true
                    amount: model.amount !== undefined ? model.amount : 1
                    onAmountEdited: {
                        if (model.amount !== value)
                            tableRoot.model.setProperty(index, "amount", value);
                    }
                }
                TableCell {
                    objectName: "priceCell"
                    table: tableRoot
                    column: 4
                    row: index
                    height: rowItem.height
                    horizontalAlignment: Text.AlignRight
                    text: Utils.splitDigits(Currency.fromEuro(Number(model.price), tableRoot.currency,
                                                              tableRoot.eur, tableRoot.usd),
                                            tableRoot.decNumbers)
                }
                TableCell {
                    objectName: "sumCell"
                    table: tableRoot
                    column: 5
                    row: index
                    height: rowItem.height
                    horizontalAlignment: Text.AlignRight
                    last: true
                    text: Utils.splitDigits(Currency.rowSum(model.price, model.amount, tableRoot.currency,
                                                            tableRoot.eur, tableRoot.usd),
                                            tableRoot.decNumbers)
                }
            }
            footer: Item {
                width: tableRoot.headerWidth
                height: 30

                TableLabel {
                    objectName: "totalCaption"
                    x: 34
                    y: -1
                    width: tableRoot.positions[5].x - x + 1
                    height: 30
                    text: "Итого:"
                }
                TableLabel {
                    objectName: "totalText"
                    x: tableRoot.positions[5].x
                    y: -1
                    width: tableRoot.headerWidth - x
                    height: 30
                    text: tableRoot.totalText
                }
            }
        }
    }

    // where the keyboard is: around the rows while they or an amount box of theirs hold it
    Rectangle {
        objectName: "focusFrame"
        y: header.height
        width: tableRoot.headerWidth
        height: scroller.height
        visible: tableRoot.hasKeys
        color: "transparent"
        border.color: "#fff580"
        border.width: 1
    }
}
