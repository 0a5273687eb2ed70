import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../../js/currency.js" as Currency
import "../../js/rooms.js" as Rooms
import "../../js/tabletext.js" as TableText
import "../../js/terms.js" as Terms
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// A priced list of rows: number, article, caption, amount, price and sum, with the total
// under the last row. A view of its list: the list keeps the sums and the total, and rows
// are made only as they scroll into view. With rooms, each room's rows follow its group line
// (a room without rows shows its line under the rows), and a row is dragged between them; with
// terms, a price shows after its discount too, and the VAT sums follow the total.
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
    // the list's rooms with their figures, and the dealer's terms (null: none)
    property var rooms: []
    property var roomFigures: ({})
    property var terms: null
    readonly property bool grouped: rooms.length > 0
    readonly property var emptyRooms: rooms.filter(function (r) {
        var f = roomFigures[r.id];
        return !f || f.count === 0;
    })
    readonly property var vatSums: terms ? Terms.vatSums(total, terms, currency) : null
    // the table offers its rows' and rooms' menu (the project list)
    property bool rowMenus: false
    // a row being dragged, and where it would go (content coordinates of the rows)
    property int dragFrom: -1
    property bool dragging: false
    property real dragStartY: 0
    property var dropTarget: null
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
    // a right press on a row or a room's line, at global coordinates
    signal rowMenuRequested(int index, real x, real y)
    signal roomMenuRequested(int room, real x, real y)
    signal roomEditRequested(int room)
    // a row dragged into a room (0: none), before the row at `before` (-1: at the room's end)
    signal rowDropped(int from, int room, int before)

    // The whole table for "Копировать таблицу", with the desktop's decimal point; euro to the
    // cent, which the shown tenths round.
    function offerCopy() {
        var lines = TableText.tableCells({ rows: model ? model.records() : [], currency: currency,
                                           eur: eur, usd: usd, currencyName: currencyName,
                                           decimals: decNumbers > 0 ? 2 : 0, figures: figures,
                                           rooms: rooms, roomFigures: roomFigures, terms: terms,
                                           total: total }, App.decimalPoint());
        App.setCurrentTableText(TableText.plainText(lines), TableText.html(lines));
    }

    // The menu key (or Shift+F10): the current row's menu at the row.
    function menuByKey() {
        if (current < 0 || current >= rowCount)
            return;
        scrollTo(current);
        var item = rows.itemAtIndex(current);
        if (!item)
            return;
        var p = item.mapToGlobal(40, 20);
        App.setCurrentCellText(model.get(current).caption);
        offerCopy();
        rowMenuRequested(current, p.x, p.y);
    }

    // A row's unit price and sum in the display currency, after its discount.
    function prices(row) {
        return Terms.rowPrices(row, terms, currency, eur, usd);
    }

    function priceText(row) {
        var p = prices(row);
        var before = Utils.splitDigits(p.price, decNumbers);
        if (!(p.discount > 0))
            return before;
        return before + "\n\u2212" + Terms.percentText(p.discount) + " %: "
                + Utils.splitDigits(p.after, decNumbers);
    }

    // Where a row dragged to `y` (content coordinates of the rows) goes: { room, before, markY },
    // or null outside the rows and the rooms' lines.
    function dropAt(y) {
        var index = rows.indexAt(10, y);
        var item = index >= 0 ? rows.itemAtIndex(index) : null;
        if (item) {
            var after = y > item.y + item.height / 2;
            return { room: model.get(index).room || 0, before: after ? index + 1 : index,
                     markY: after ? item.y + item.height : item.y };
        }
        // a room's line is above its first row
        index = rows.indexAt(10, y + 34);
        item = index >= 0 ? rows.itemAtIndex(index) : null;
        if (item)
            return { room: model.get(index).room || 0, before: index, markY: item.y };
        var footer = rows.footerItem;
        if (footer && y >= footer.y) {
            var line = footer.roomLineAt(y - footer.y);
            if (line)
                return { room: line.room.id, before: -1, markY: footer.y + line.y + line.height };
        }
        return null;
    }

    // A press on a row's text went on moving: the row follows the pointer once it has left by
    // a few pixels. `item`, x and y: where the pointer is.
    function dragMoved(index, item, x, y) {
        if (!grouped || index < 0)
            return;
        var p = item.mapToItem(rows.contentItem, x, y);
        if (dragFrom !== index) {
            dragFrom = index;
            dragStartY = p.y;
            dragging = false;
        }
        if (!dragging && Math.abs(p.y - dragStartY) < 8)
            return;
        dragging = true;
        dropTarget = dropAt(p.y);
    }

    function dragCancelled() {
        dragFrom = -1;
        dragging = false;
        dropTarget = null;
    }

    function dragEnded() {
        var from = dragFrom, target = dropTarget, moved = dragging;
        dragFrom = -1;
        dragging = false;
        dropTarget = null;
        if (moved && target)
            rowDropped(from, target.room, target.before);
    }

    function scrollDown() {
        rows.positionViewAtEnd();
    }

    // The row in view; the first of a room's rows with the room's line above it.
    function scrollTo(index) {
        rows.positionViewAtIndex(index, ListView.Contain);
        var item = grouped ? rows.itemAtIndex(index) : null;
        var room = item ? model.get(index).room : 0;
        if (room && (index === 0 || model.get(index - 1).room !== room))
            rows.contentY = Math.max(rows.originY, Math.min(rows.contentY, item.y - 34));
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
        else if ((event.key === Qt.Key_Menu
                  || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))
                 && rowMenus)
            menuByKey();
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
            section.property: tableRoot.grouped ? "room" : ""
            section.delegate: TableGroupLine {
                readonly property int roomId: Number(section)

                objectName: "group" + section
                width: tableRoot.headerWidth
                height: roomId > 0 ? 34 : 0
                visible: roomId > 0
                room: Rooms.roomById(tableRoot.rooms, roomId)
                figures: tableRoot.roomFigures[roomId] || null
                decNumbers: tableRoot.decNumbers
                onMenuRequested: tableRoot.roomMenuRequested(roomId, x, y)
                onEditRequested: tableRoot.roomEditRequested(roomId)
            }

            // where a dragged row would go
            Rectangle {
                objectName: "dropMark"
                parent: rows.contentItem
                z: 10
                visible: tableRoot.dragging && tableRoot.dropTarget !== null
                y: tableRoot.dropTarget ? tableRoot.dropTarget.markY - 1 : 0
                width: tableRoot.headerWidth
                height: 3
                color: Palette.TABLE_DROP_MARK
            }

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
                    text: tableRoot.priceText({ price: model.price, amount: model.amount,
                                                hasDiscount: model.hasDiscount === true,
                                                discount: model.discount })
                }
                TableCell {
                    objectName: "sumCell"
                    table: tableRoot
                    column: 5
                    row: index
                    height: rowItem.height
                    horizontalAlignment: Text.AlignRight
                    last: true
                    text: Utils.splitDigits(tableRoot.prices({ price: model.price, amount: model.amount,
                                                               hasDiscount: model.hasDiscount === true,
                                                               discount: model.discount }).sum,
                                            tableRoot.decNumbers)
                }
            }
            footer: Item {
                // the line of an empty room at `y`, or null
                function roomLineAt(y) {
                    for (var i = 0; i < emptyLines.count; ++i) {
                        var line = emptyLines.itemAt(i);
                        if (line && y >= line.y && y < line.y + line.height)
                            return line;
                    }
                    return null;
                }

                width: tableRoot.headerWidth
                height: footerColumn.height

                Column {
                    id: footerColumn

                    width: parent.width
                    spacing: -1

                    Repeater {
                        id: emptyLines

                        model: tableRoot.emptyRooms

                        TableGroupLine {
                            objectName: "emptyGroup" + modelData.id
                            width: tableRoot.headerWidth
                            room: modelData
                            figures: null
                            decNumbers: tableRoot.decNumbers
                            onMenuRequested: tableRoot.roomMenuRequested(modelData.id, x, y)
                            onEditRequested: tableRoot.roomEditRequested(modelData.id)
                        }
                    }

                    Item {
                        width: parent.width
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

                    // the terms' sums under the total
                    Repeater {
                        model: tableRoot.vatSums ? [
                            { key: "net", text: "Сумма без НДС:", value: tableRoot.vatSums.net },
                            { key: "vat", text: Terms.vatCaption(tableRoot.terms),
                              value: tableRoot.vatSums.vat },
                            { key: "gross", text: "Сумма с НДС:", value: tableRoot.vatSums.gross }
                        ] : []

                        Item {
                            width: footerColumn.width
                            height: 30

                            TableLabel {
                                objectName: modelData.key + "Caption"
                                x: 34
                                y: -1
                                width: tableRoot.positions[5].x - x + 1
                                height: 30
                                text: modelData.text
                            }
                            TableLabel {
                                objectName: modelData.key + "Text"
                                x: tableRoot.positions[5].x
                                y: -1
                                width: tableRoot.headerWidth - x
                                height: 30
                                text: Utils.splitDigits(modelData.value, tableRoot.decNumbers)
                            }
                        }
                    }

                    TableLabel {
                        objectName: "termsNote"
                        visible: text !== ""
                        x: 34
                        width: tableRoot.headerWidth - x
                        height: 30
                        text: tableRoot.terms
                              ? [Terms.discountLine(tableRoot.terms), Terms.validityLine(tableRoot.terms)]
                                .filter(function (t) { return t !== ""; }).join(" \u00b7 ")
                              : ""
                    }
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
