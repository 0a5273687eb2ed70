import QtQuick 2.5
import "../widgets"
import "../../js/palette.js" as Palette

// One catalogue entry: article, picture, description, price, amount box and add button.
// Cells take their place from the column heads (`columns`: x and width of each).
Rectangle {
    id: row

    property var entry: ({})
    property var columns: []
    property string priceText: ""
    property color borderColor: Palette.GRID_LINE
    property alias amount: amountBox.value
    readonly property int cellTop: 15
    readonly property int cellHeight: height - 2 * cellTop

    signal add(int amount)

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }

    function column(i) {
        return columns[i] || { x: 0, w: 0 };
    }

    // A row that the keyboard reaches is scrolled wholly into view.
    function showInView() {
        for (var view = parent; view; view = view.parent) {
            if (view.contentY === undefined || view.contentItem === undefined)
                continue;
            var top = mapToItem(view.contentItem, 0, 0).y;
            if (top < view.contentY)
                view.contentY = top;
            else if (top + height > view.contentY + view.height)
                view.contentY = top + height - view.height;
            return;
        }
    }

    height: 150
    color: Palette.NONE
    border.color: borderColor
    border.width: 1

    AddonText {
        objectName: "article"
        x: row.column(0).x
        y: row.cellTop
        width: row.column(0).w
        height: row.cellHeight
        // an article has no blanks and is wider than its column: it breaks after its hyphen,
        // never inside one of its parts
        wrapMode: Text.WordWrap
        text: String(row.entry.art || "").replace(/-/g, "-\u200b")
    }

    Image {
        objectName: "picture"
        x: row.column(1).x
        y: row.cellTop
        width: row.column(1).w
        height: row.cellHeight
        source: row.entry.art ? "qrc:///addons/" + row.entry.art + ".png" : ""
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
    }

    AddonText {
        objectName: "caption"
        x: row.column(2).x
        y: row.cellTop
        width: row.column(2).w
        height: row.cellHeight
        textFormat: Text.RichText
        text: "<b><i>" + row.escaped(row.entry.caption || "") + "</i></b><br/><br/>"
              + "<b>цвет:</b> " + row.escaped(row.entry.color || "") + "<br/>"
              + "<b>размер:</b> " + row.escaped(row.entry.size || "")
    }

    AddonText {
        objectName: "price"
        x: row.column(3).x
        y: row.cellTop
        width: row.column(3).w
        height: row.cellHeight
        horizontalAlignment: Text.AlignRight
        text: row.priceText
    }

    TempSpinBox {
        id: amountBox

        objectName: "amountBox"
        x: row.column(4).x + 10
        y: row.cellTop
        width: row.column(4).w - 20
        height: 25
        minimumValue: 1
        maximumValue: 1000000
        value: 1
        font.pointSize: 10
        activeFocusOnPress: false
        activeFocusOnTab: true
        onActiveFocusChanged: if (activeFocus) row.showInView()
    }

    BlueButton {
        objectName: "addButton"
        x: row.column(5).x + 10
        y: row.cellTop
        width: row.column(5).w - 20
        height: 30
        text: "Добавить"
        onActiveFocusChanged: if (activeFocus) row.showInView()
        onClicked: row.add(amountBox.value)
    }
}
