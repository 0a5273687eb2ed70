import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../../js/sizing.js" as Sizing
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// Radiators sized for a room's heat load: the fewest sections of every model and type that
// reach the required output at the parameter panel's temperatures, connection and colour.
DialogFrame {
    id: dialog

    // the parameter panel's record, the display currency and its rates at the time of opening
    property var values: ({})
    property int currency: 0
    property real eur: 1
    property real usd: 1
    property var lines: []
    // the lines in the order shown
    property var shown: []
    property string message: ""
    // the project's room sized for (its load proposed, the choice put into it), or null
    property var room: null

    signal chosen(var line, var room)

    function exec(panelValues, currencyCode, eurRate, usdRate, forRoom) {
        room = forRoom ? forRoom : null;
        values = panelValues;
        currency = currencyCode;
        eur = eurRate;
        usd = usdRate;
        lines = [];
        message = "";
        results.clear();
        if (room && room.load > 0)
            wattsField.text = String(room.load);
        open();
        wattsField.forceActiveFocus();
        wattsField.selectAll();
        // once the dialog holds the keyboard, which the list of lines then takes
        if (room && room.load > 0)
            Qt.callLater(search);
    }

    function search() {
        var watts = Sizing.requiredWatts(wattsField.text);
        if (watts === null) {
            lines = [];
            showLines();
            message = "Введите требуемую тепловую мощность в ваттах: число больше нуля.";
            wattsField.forceActiveFocus();
            return;
        }
        lines = Sizing.search(watts, values, currency, eur, usd);
        message = lines.length > 0 ? ""
                : "Ни один радиатор, даже парой одинаковых по 26 секций, не дает "
                  + Utils.splitDigits(watts, 0) + " Вт при этих температурах.";
        showLines();
        if (lines.length > 0) {
            // a new search starts at its first line under the column heads, wherever the
            // last one was scrolled to (a row put at the very top would hide the heads)
            table.flickableItem.positionViewAtBeginning();
            table.selection.clear();
            table.currentRow = 0;
            table.selection.select(0);
            table.forceActiveFocus();
        }
    }

    // the lines in the order of the sorted column
    function showLines() {
        var ordered = Sizing.sorted(lines, table.sortIndicatorColumn,
                                    table.sortIndicatorOrder === Qt.DescendingOrder);
        shown = ordered;
        results.clear();
        var money = currency === 0 || currency === 2 ? 0 : 1;
        for (var i = 0; i < ordered.length; ++i) {
            var l = ordered[i];
            results.append({
                modelText: l.model,
                typeText: l.type,
                sectionsText: l.count > 1 ? "2 \u00d7 " + l.sections : String(l.sections),
                outputText: Utils.splitDigits(l.output, 0),
                surplusText: Utils.splitDigits(l.surplus, 1),
                lengthText: (l.count > 1 ? "2 \u00d7 " : "") + Utils.splitDigits(l.length, 0),
                weightText: Utils.splitDigits(l.weight, 1),
                priceText: Utils.splitDigits(l.price, money),
                perKwText: Utils.splitDigits(l.pricePerKw, money)
            });
        }
    }

    function choose(row) {
        if (row < 0 || row >= results.count)
            return;
        var line = shown[row];
        close();
        chosen(line, room);
    }

    caption: room ? "Подбор радиатора для помещения «" + room.name + "»"
                  : "Подбор радиатора по тепловой нагрузке"
    designWidth: 1000
    designHeight: 600

    ListModel { id: results }

    RowLayout {
        id: inputRow

        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 20

        WhiteLabel {
            text: "Требуемая мощность, Вт:"
            Layout.preferredWidth: 210
        }
        InputField {
            id: wattsField

            objectName: "wattsField"
            Layout.preferredWidth: 120
            Layout.preferredHeight: 28
            focus: true
            onAccepted: dialog.search()
        }
        BlueButton {
            objectName: "searchButton"
            text: "Подобрать"
            onClicked: dialog.search()
        }
        Text {
            objectName: "conditions"
            Layout.fillWidth: true
            text: "при " + dialog.values.tempIn + "/" + dialog.values.tempOut + "/"
                  + dialog.values.tempAir + " \u00b0\u0421, подключение "
                  + (dialog.values.connectionType == 1 ? "3/4\u2033" : "1/2\u2033")
                  + ", отделка и цвет как в параметрах"
            color: Palette.TEXT_MUTED
            wrapMode: Text.Wrap
            font.family: "Arial"
            font.pointSize: 10
        }
    }

    Text {
        id: messageText

        objectName: "sizingMessage"
        anchors.top: inputRow.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 20
        text: dialog.message
        color: Palette.TEXT_HIGHLIGHT
        font.family: "Arial"
        font.bold: true
        font.pointSize: 10
    }

    TableView {
        id: table

        objectName: "sizingTable"
        anchors.top: messageText.bottom
        anchors.topMargin: 4
        anchors.bottom: buttons.top
        anchors.bottomMargin: 12
        width: parent.width
        model: results
        sortIndicatorVisible: true
        // Another column starts from its smallest value (or A), as a click on a head does
        // on the desktop; a second click on the same head turns it round.
        onSortIndicatorColumnChanged: {
            if (sortIndicatorOrder !== Qt.AscendingOrder)
                sortIndicatorOrder = Qt.AscendingOrder;
            else
                dialog.showLines();
        }
        onSortIndicatorOrderChanged: dialog.showLines()
        onDoubleClicked: dialog.choose(row)
        Keys.onReturnPressed: dialog.choose(currentRow)
        Keys.onEnterPressed: dialog.choose(currentRow)
        rowDelegate: Rectangle {
            objectName: "sizingRow" + styleData.row
            height: 22
            color: styleData.selected ? Palette.BUTTON_BLUE : (styleData.alternate ? Palette.TABLE_ROW_ALTERNATE : Palette.TABLE_ROW)
        }

        TableViewColumn { role: "modelText"; title: "Модель"; width: 110 }
        TableViewColumn { role: "typeText"; title: "Тип"; width: 110 }
        TableViewColumn { role: "sectionsText"; title: "Секций"; width: 80; horizontalAlignment: Text.AlignRight }
        TableViewColumn { role: "outputText"; title: "Мощность, Вт"; width: 110; horizontalAlignment: Text.AlignRight }
        TableViewColumn { role: "surplusText"; title: "Запас, %"; width: 80; horizontalAlignment: Text.AlignRight }
        TableViewColumn { role: "lengthText"; title: "Длина, мм"; width: 100; horizontalAlignment: Text.AlignRight }
        TableViewColumn { role: "weightText"; title: "Вес нетто, кг"; width: 110; horizontalAlignment: Text.AlignRight }
        TableViewColumn { role: "priceText"; title: "Цена, " + Utils.currencyToStr(dialog.currency); width: 110; horizontalAlignment: Text.AlignRight }
        TableViewColumn { role: "perKwText"; title: "Цена за кВт"; width: 120; horizontalAlignment: Text.AlignRight }
    }

    Item {
        id: buttons

        anchors.bottom: parent.bottom
        width: parent.width
        height: 30

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Двойной щелчок или Enter — в параметры; Esc — закрыть"
            color: Palette.TEXT_MUTED
            font.family: "Arial"
            font.pointSize: 9
        }

        BlueButton {
            objectName: "chooseButton"
            width: 120
            anchors.right: closeButton.left
            anchors.rightMargin: 20
            text: "Выбрать"
            onClicked: dialog.choose(table.currentRow)
        }

        BlueButton {
            id: closeButton

            objectName: "closeButton"
            width: 120
            anchors.right: parent.right
            text: "Закрыть"
            onClicked: dialog.close()
        }
    }
}
