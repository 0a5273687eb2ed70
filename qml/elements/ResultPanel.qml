import QtQuick 2.5
import QtQuick.Dialogs 1.2
import "../widgets"
import "../../js/common.js" as Common
import "../../js/addons.js" as AddonsCatalogue
import "../../js/rooms.js" as Rooms
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// The calculation tab with the radiator just configured and the project list tab with
// the project's rows, their sums and the total.
Item {
    id: panel

    property int currentTab: 0
    // the display currency and the rates, for the prices shown
    property int currency: 0
    property real eur: 1
    property real usd: 1
    // the calculation list: at most one row, written by calculateResult
    property alias model: calcList
    // the project list: its rows with their sums, totals and undo history
    property alias specModel: specList
    readonly property bool isEmpty: specList.count === 0
    readonly property int decNumbers: currency === 0 ? 0 : 1
    readonly property string currencyName: Utils.currencyToStr(currency)
    property alias calcTable: calcTable
    property alias specTable: specTable

    signal changed()
    // a note for the status line
    signal message(string text)
    // the dialogs the project list's menus lead to: a room's (0: a new one, into which row
    // `index` goes when it is not -1), a row's own discount, the dealer's terms, and sizing
    // for a room
    signal roomDialogRequested(int room, int index)
    signal rowDiscountRequested(int index)
    signal termsRequested()
    signal sizingRequested(int room)

    // what the entries of the menu shown last do, in their order
    property var menuActions: []

    // The menu of row `index` (or of room `room` with index -1) at global x, y: its entries
    // under the copy entries; the one chosen comes back to menuChosen.
    function showMenu(index, room, x, y) {
        var entries = [], actions = [];
        function add(text, action) {
            entries.push(text);
            actions.push(action);
        }
        var rooms = specList.rooms;
        if (index >= 0) {
            var own = specList.get(index).room || 0;
            for (var i = 0; i < rooms.length; ++i) {
                if (rooms[i].id !== own)
                    add("Переместить в помещение\t" + rooms[i].name, { move: index, room: rooms[i].id });
            }
            if (own)
                add("Переместить в помещение\tБез помещения", { move: index, room: 0 });
            add("Новое помещение…", { newRoom: index });
            add("Скидка на позицию…", { discount: index });
        } else {
            var r = Rooms.roomById(rooms, room);
            if (!r)
                return;
            add("Подбор по мощности…", { sizing: room });
            add("Изменить помещение…", { edit: room });
            add("Удалить помещение", { remove: room });
            add("Новое помещение…", { newRoom: -1 });
            App.setCurrentCellText(r.name);
            specTable.offerCopy();
        }
        add("", null);
        add("Скидка и НДС…", { terms: true });
        menuActions = actions;
        App.showPopupMenu(x, y, entries);
    }

    function menuChosen(i) {
        var a = menuActions[i];
        menuActions = [];
        if (!a)
            return;
        if (a.move !== undefined) {
            var at = specList.moveRow(a.move, a.room);
            if (at >= 0)
                showRow(at);
            changed();
        } else if (a.newRoom !== undefined) {
            roomDialogRequested(0, a.newRoom);
        } else if (a.discount !== undefined) {
            rowDiscountRequested(a.discount);
        } else if (a.sizing !== undefined) {
            sizingRequested(a.sizing);
        } else if (a.edit !== undefined) {
            roomDialogRequested(a.edit, -1);
        } else if (a.remove !== undefined) {
            removeRoom(a.remove);
        } else if (a.terms) {
            termsRequested();
        }
    }

    // A room as typed into its dialog (`room` 0: a new one, with row `index` put into it).
    function roomAccepted(room, name, load, index) {
        if (room) {
            specList.setRooms(specList.rooms.map(function (r) {
                return r.id === room ? { id: r.id, name: name, load: load } : r;
            }));
        } else {
            var id = specList.addRoom(name, load);
            if (index >= 0 && index < specList.count)
                showRow(specList.moveRow(index, id));
        }
        currentTab = 1;
        changed();
    }

    // The room goes; its rows stay, without a room.
    function removeRoom(room) {
        specList.setRooms(specList.rooms.filter(function (r) { return r.id !== room; }));
        changed();
    }

    function resetCalc() {
        calcList.clear();
    }

    function recalcSumms() {
        calcList.recount();
        specList.recount();
    }

    // Rows at the end of the project list, in one insertion.
    function appendToSpec(rows) {
        specList.appendRows(rows);
    }

    // Same product in the same room: amounts add up (held at the box's limit); else a new row,
    // at the end of the room's rows (`room` 0 or absent: of the rows without a room).
    function addResults(room) {
        room = room || 0;
        for (var i = 0; i < model.count; ++i) {
            var row = model.get(i);
            var found = -1;
            for (var j = 0; j < specModel.count; ++j) {
                var other = specModel.get(j);
                if (other.room === room && Common.valuesIsEqual(other, row)) {
                    found = j;
                    break;
                }
            }
            if (found >= 0) {
                var note = AddonsCatalogue.mergeAmount(specModel, found, row.amount);
                if (note !== "")
                    message(note);
            } else {
                var copy = specList.copyRow(row);
                copy.isAddons = false;
                found = specList.addRow(copy, room);
            }
            specTable.current = found;
            currentTab = 1;
            specTable.scrollTo(found);
        }
        changed();
    }

    // Marks a row of the project list and scrolls it into view.
    function showRow(index) {
        specTable.current = index;
        specTable.scrollTo(index);
    }

    function removePosition() {
        if (specTable.current >= 0 && specTable.current < specModel.count)
            removeQuestion.open();
    }

    function clearSpecification() {
        if (specModel.count > 0)
            clearQuestion.open();
    }

    ProjectList {
        id: calcList

        keepsHistory: false
        currency: panel.currency
        eur: panel.eur
        usd: panel.usd
    }

    ProjectList {
        id: specList

        currency: panel.currency
        eur: panel.eur
        usd: panel.usd
        onSummChanged: panel.changed()
        // an undo or redo shows the project list as it was, with no row marked
        onRestored: {
            specTable.current = -1;
            panel.currentTab = 1;
            panel.changed();
        }
    }

    TabButton {
        id: calcTab

        objectName: "calcTab"
        x: 20
        text: "Результаты расчета"
        selected: panel.currentTab === 0
        onClicked: panel.currentTab = 0
    }

    TabButton {
        id: specTab

        objectName: "specTab"
        x: calcTab.x + calcTab.width + 5
        text: "Общая спецификация"
        selected: panel.currentTab === 1
        onClicked: panel.currentTab = 1
    }

    Rectangle {
        id: body

        objectName: "body"
        y: calcTab.height - 3
        width: panel.width
        height: panel.height - y
        color: Palette.PANEL_DARK

        Item {
            objectName: "calcPage"
            anchors.fill: parent
            visible: panel.currentTab === 0

            Table {
                id: calcTable

                objectName: "calcTable"
                anchors.fill: parent
                anchors.leftMargin: 15
                anchors.topMargin: 15
                anchors.rightMargin: 15
                anchors.bottomMargin: 55
                model: calcList
                total: calcList.total
                decNumbers: panel.decNumbers
                currencyName: panel.currencyName
                currency: panel.currency
                eur: panel.eur
                usd: panel.usd
            }

            BlueButton {
                objectName: "addButton"
                x: 50
                anchors.top: calcTable.bottom
                anchors.topMargin: 10
                text: "Добавить результаты в спецификацию"
                onClicked: panel.addResults()
            }
        }

        Item {
            objectName: "specPage"
            anchors.fill: parent
            visible: panel.currentTab === 1

            Table {
                id: specTable

                objectName: "specTable"
                anchors.fill: parent
                anchors.leftMargin: 15
                anchors.topMargin: 15
                anchors.rightMargin: 15
                anchors.bottomMargin: 55
                model: specList
                total: specList.total
                figures: specList.figures
                rooms: specList.rooms
                roomFigures: specList.roomFigures
                terms: specList.terms
                rowMenus: true
                decNumbers: panel.decNumbers
                currencyName: panel.currencyName
                currency: panel.currency
                eur: panel.eur
                usd: panel.usd
                onRemoveRequested: panel.removePosition()
                onRowMenuRequested: panel.showMenu(index, 0, x, y)
                onRoomMenuRequested: panel.showMenu(-1, room, x, y)
                onRoomEditRequested: panel.roomDialogRequested(room, -1)
                onRowDropped: {
                    var at = specList.moveRow(from, room, before);
                    if (at >= 0)
                        panel.showRow(at);
                    panel.changed();
                }
            }

            BlueButton {
                id: removeButton

                objectName: "removeButton"
                x: 50
                anchors.top: specTable.bottom
                anchors.topMargin: 10
                text: "Удалить позицию"
                onClicked: panel.removePosition()
            }

            BlueButton {
                id: roomButton

                objectName: "roomButton"
                anchors.left: removeButton.right
                anchors.leftMargin: 20
                anchors.top: specTable.bottom
                anchors.topMargin: 10
                text: "Помещение…"
                onClicked: panel.roomDialogRequested(0, -1)
            }

            BlueButton {
                id: termsButton

                objectName: "termsButton"
                anchors.left: roomButton.right
                anchors.leftMargin: 20
                anchors.top: specTable.bottom
                anchors.topMargin: 10
                text: "Скидка и НДС…"
                onClicked: panel.termsRequested()
            }

            ProjectTotals {
                objectName: "specTotals"
                anchors.left: termsButton.right
                anchors.leftMargin: 30
                anchors.right: clearButton.left
                anchors.rightMargin: 30
                anchors.top: specTable.bottom
                height: 50
                figures: specList.figures
            }

            BlueButton {
                id: clearButton

                objectName: "clearButton"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.top: specTable.bottom
                anchors.topMargin: 10
                text: "Очистить спецификацию"
                onClicked: panel.clearSpecification()
            }
        }
    }

    MessageDialog {
        id: removeQuestion

        objectName: "removeQuestion"
        title: "Удаление позиции"
        text: "Вы действительно хотите удалить выбранную позицию?"
        icon: StandardIcon.Question
        modality: Qt.ApplicationModal
        standardButtons: StandardButton.Yes | StandardButton.No
        onYes: {
            if (specTable.current < 0 || specTable.current >= specModel.count)
                return;
            specModel.remove(specTable.current);
            panel.changed();
        }
    }

    MessageDialog {
        id: clearQuestion

        objectName: "clearQuestion"
        title: "Очистка спецификации"
        text: "Вы действительно хотите очистить спецификацию?"
        icon: StandardIcon.Question
        modality: Qt.ApplicationModal
        standardButtons: StandardButton.Yes | StandardButton.No
        onYes: {
            specModel.clear();
            panel.changed();
        }
    }
}
