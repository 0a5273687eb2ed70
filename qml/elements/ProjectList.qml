import QtQuick 2.5
import "../../js/history.js" as History
import "../../js/rooms.js" as Rooms
import "../../js/terms.js" as Terms
import "../../js/totals.js" as Totals

// A priced list of rows and everything that follows from them: each row's sum and the total
// in the display currency, the project's totals (heat output, weight, sections) and the undo
// history. It is the one listener of its own changes, whoever makes them: a change of a row
// moves every figure by that row's difference and becomes part of an undo step holding that
// row alone, so an edit costs the same in a short list and in a long one. Its rooms' figures
// follow their rows' differences the same way.
ListModel {
    id: list

    // the display currency and the rates, as the main window holds them
    property int currency: 0
    property real eur: 1
    property real usd: 1
    // the calculation list keeps no history
    property bool keepsHistory: true
    property real total: 0
    // heat output in watts, net weight in kg and sections of the radiator rows
    property var figures: ({ power: 0, weight: 0, sections: 0 })
    // an undo step is still being made: the changes of this turn of the event loop join it
    property bool pending: false
    // the rows are as the project's file (or a new project) has them
    property bool atSaved: true
    // the rooms the rows may be put into, in the order their groups take in the list
    property var rooms: []
    // per room id: its rows, their heat output in watts and their sum in the display currency
    property var roomFigures: ({})
    // the dealer's terms (Terms), or null for a project without them
    property var terms: null
    readonly property bool hasRooms: rooms.length > 0

    // Per row, in the order of the list: the row as a plain record (what a change is measured
    // against and what an undo step keeps), its sum and its share of the figures.
    property var entries: []
    property var history: History.create()
    // the running total and its rounding error, so that a long run of edits stays exact
    property var sum: ({ value: 0, error: 0 })
    // rows that this list is putting in itself: not read back from the model
    property var incoming: null
    property bool restoring: false
    property bool loading: false
    readonly property var fields: ["id", "isAddons", "articul", "caption", "price", "amount",
        "modelType", "sectionCount", "colorType", "stdColor", "ralColor", "patina",
        "connectionType", "tempIn", "tempOut", "tempAir", "foots", "room", "hasDiscount",
        "discount"]

    // a shown sum changed, or rows came in
    signal summChanged()
    // an undo or redo put rows back
    signal restored()
    // an undo or redo put the project's details back
    signal detailsShown(var details)

    // A row's fields as a plain record; a list element answers every read through the model,
    // so each field is read once.
    function copyRow(row) {
        var copy = {};
        for (var i = 0; i < fields.length; ++i) {
            var value = row[fields[i]];
            if (value !== undefined)
                copy[fields[i]] = value;
        }
        return copy;
    }

    function sameRow(a, b) {
        for (var i = 0; i < fields.length; ++i) {
            if (a[fields[i]] !== b[fields[i]])
                return false;
        }
        return true;
    }

    function rowsOf(es) {
        var rows = [];
        for (var i = 0; i < es.length; ++i)
            rows.push(es[i].row);
        return rows;
    }

    // The rows as plain records, without a read through the model; not to be changed.
    function records() {
        return rowsOf(entries);
    }

    // `shares` caches the figures per piece of rows of one parameter set (opening a project).
    // A row without its room or its own discount gets none, so that putting it back (which
    // keeps what a record leaves out) puts back these too.
    function entry(row, shares) {
        if (row.room === undefined)
            row.room = 0;
        if (row.hasDiscount === undefined) {
            row.hasDiscount = false;
            row.discount = 0;
        }
        var e = { row: row, sum: Terms.rowSum(row, terms, currency, eur, usd),
                  power: 0, tenths: 0, sections: 0, room: row.room };
        var key = shares ? Totals.pieceKey(row) : "";
        var share = shares && shares.hasOwnProperty(key) ? shares[key] : undefined;
        if (share === undefined) {
            share = Totals.pieceTotals(row);
            if (shares)
                shares[key] = share;
        }
        if (share) {
            var amount = Number(row.amount);
            e.power = amount * share.power;
            // in tenths of a kilogram, whole numbers: a sum of them is exact
            e.tenths = amount * Math.round(share.weight * 10);
            e.sections = amount * share.sections;
        }
        return e;
    }

    // Neumaier's summation: the total stays the exact sum of the row sums over any run of edits.
    function addToTotal(x) {
        var s = sum, t = s.value + x;
        s.error += Math.abs(s.value) >= Math.abs(x) ? (s.value - t) + x : (x - t) + s.value;
        s.value = t;
    }

    // The figures move by the entries that went out of the list and those that came in; a
    // room's figures by those of its rows.
    function tally(out, into) {
        var power = 0, tenths = 0, sections = 0;
        var rf = null;
        var sign = -1;
        [out, into].forEach(function (es) {
            for (var i = 0; i < es.length; ++i) {
                var e = es[i];
                addToTotal(sign * e.sum);
                power += sign * e.power;
                tenths += sign * e.tenths;
                sections += sign * e.sections;
                if (e.room) {
                    rf = rf || copyFigures();
                    var f = rf[e.room] || { count: 0, power: 0, sum: 0 };
                    rf[e.room] = { count: f.count + sign, power: f.power + sign * e.power,
                                   sum: f.sum + sign * e.sum };
                }
            }
            sign = 1;
        });
        if (power !== 0 || tenths !== 0 || sections !== 0) {
            var f = figures;
            figures = { power: f.power + power, weight: Math.round(f.weight * 10 + tenths) / 10,
                        sections: f.sections + sections };
        }
        if (rf)
            roomFigures = rf;
        total = sum.value + sum.error;
    }

    function copyFigures() {
        var copy = {};
        for (var id in roomFigures)
            copy[id] = roomFigures[id];
        return copy;
    }

    // Every figure from nothing, before the entries are counted afresh.
    function clearFigures() {
        sum = { value: 0, error: 0 };
        figures = { power: 0, weight: 0, sections: 0 };
        roomFigures = {};
    }

    function note(at, removed, added) {
        if (restoring || !keepsHistory)
            return;
        History.record(history, at, removed, added);
        stepPending();
    }

    function stepPending() {
        if (!pending) {
            pending = true;
            Qt.callLater(closeStep);
        }
        atSaved = false;
    }

    // The rooms or the terms changed: part of the step of the user's action, with its rows.
    function noteSetting(kind, before, after) {
        if (restoring || !keepsHistory)
            return;
        History.recordSetting(history, kind, before, after);
        stepPending();
    }

    // The project's details changed: a step of their own, which leaves the rows alone.
    function recordDetails(before, after) {
        if (!keepsHistory)
            return;
        // a user action of its own: what came before it is a step already
        closeStep();
        History.recordDetails(history, before, after);
        closeStep();
    }

    // everything one user action changed is one step, however many changes it made
    function closeStep() {
        History.close(history);
        pending = false;
        atSaved = History.atSaved(history);
    }

    function inserted(first, last) {
        if (loading)
            return;
        var rows = incoming;
        incoming = null;
        if (!rows || rows.length !== last - first + 1) {
            rows = [];
            for (var i = first; i <= last; ++i)
                rows.push(copyRow(get(i)));
        }
        var added = [];
        for (var k = 0; k < rows.length; ++k)
            added.push(entry(rows[k], null));
        if (first === entries.length)
            Array.prototype.push.apply(entries, added);
        else
            entries = entries.slice(0, first).concat(added, entries.slice(first));
        tally([], added);
        note(first, [], rows);
        summChanged();
    }

    function removed(first, last) {
        var gone = entries.splice(first, last - first + 1);
        tally(gone, []);
        note(first, rowsOf(gone), []);
    }

    function edited(first, last) {
        var differs = false;
        for (var i = first; i <= last && i < entries.length; ++i) {
            var before = entries[i];
            var row = copyRow(get(i));
            if (sameRow(before.row, row))
                continue;
            var after = entry(row, null);
            entries[i] = after;
            tally([before], [after]);
            note(i, [before.row], [row]);
            differs = differs || after.sum !== before.sum;
        }
        if (differs)
            summChanged();
    }

    // Every row counted afresh. True when a shown sum changed.
    function recount() {
        var differs = false;
        clearFigures();
        var es = entries;
        for (var i = 0; i < es.length; ++i) {
            var e = entry(es[i].row, null);
            differs = differs || e.sum !== es[i].sum;
            es[i] = e;
        }
        tally([], es);
        return differs;
    }

    // Every sum afresh, for other rates or other terms; true when one changed. The heat output
    // and the weights stay.
    function resum() {
        var differs = false;
        sum = { value: 0, error: 0 };
        var rf = hasRooms || Object.keys(roomFigures).length > 0 ? {} : null;
        for (var i = 0; i < entries.length; ++i) {
            var e = entries[i];
            var rowSum = Terms.rowSum(e.row, terms, currency, eur, usd);
            differs = differs || rowSum !== e.sum;
            e.sum = rowSum;
            addToTotal(rowSum);
            if (rf && e.room) {
                var f = rf[e.room] || { count: 0, power: 0, sum: 0 };
                rf[e.room] = { count: f.count + 1, power: f.power + e.power, sum: f.sum + rowSum };
            }
        }
        if (rf)
            roomFigures = rf;
        total = sum.value + sum.error;
        return differs;
    }

    // The sums follow the currency and the rates; the project's totals do not.
    function ratesChanged() {
        if (!resum())
            return;
        // the shown prices are no longer those of the file
        History.forgetSaved(history);
        atSaved = false;
        summChanged();
    }

    function reread() {
        var es = [];
        for (var i = 0; i < count; ++i)
            es.push({ row: copyRow(get(i)) });
        entries = es;
        recount();
    }

    // A new row in a room (0: none), with no discount of its own: every row of the list has
    // the same roles, whichever way it came in.
    function placed(row, room) {
        row.room = room || 0;
        row.hasDiscount = false;
        row.discount = 0;
        return row;
    }

    // Rows at the end of the rows without a room, as plain records that become the list's own.
    function appendRows(rows) {
        if (rows.length === 0)
            return;
        for (var i = 0; i < rows.length; ++i)
            placed(rows[i], 0);
        incoming = rows;
        insert(groupEnd(0), rows);
    }

    // A row at the end of its room's group (0: the rows without a room); its index.
    function addRow(row, room) {
        placed(row, room);
        var at = groupEnd(row.room);
        incoming = [row];
        insert(at, row);
        return at;
    }

    // The rows of a room (0: those without one) in the list.
    function countIn(room) {
        if (room) {
            var f = roomFigures[room];
            return f ? f.count : 0;
        }
        var inRooms = 0;
        for (var id in roomFigures)
            inRooms += roomFigures[id].count;
        return count - inRooms;
    }

    // The index after the last row of a room's group: the rows without a room come first, then
    // the rooms in their order.
    function groupEnd(room) {
        var end = countIn(0);
        if (!room)
            return end;
        for (var i = 0; i < rooms.length; ++i) {
            end += countIn(rooms[i].id);
            if (rooms[i].id === room)
                return end;
        }
        return count;
    }

    function groupStart(room) {
        return groupEnd(room) - countIn(room);
    }

    // Row `from` into a room (0: none), before the row now at `before` when that lies in the
    // room's group, else at the group's end. Its new index, or -1.
    function moveRow(from, room, before) {
        if (from < 0 || from >= count)
            return -1;
        room = room || 0;
        var row = {};
        var old = entries[from].row;
        for (var key in old)
            row[key] = old[key];
        var target = before !== undefined && before >= 0 ? before : -1;
        if (row.room === room && (target === from || target === from + 1
                                  || (target < 0 && from === groupEnd(room) - 1)))
            return from;
        row.room = room;
        remove(from);
        var end = groupEnd(room), start = end - countIn(room);
        if (target > from)
            --target;
        var at = target >= start && target <= end ? target : end;
        incoming = [row];
        insert(at, row);
        return at;
    }

    // A row's own discount in per cent, or null for the project's.
    function setRowDiscount(index, discount) {
        if (index < 0 || index >= count)
            return;
        set(index, { hasDiscount: discount !== null, discount: discount === null ? 0 : discount });
    }

    // The rooms as given; the rows of a room that is no longer there go to the rows without a
    // room, in their order.
    function setRooms(list) {
        // a room renamed to its own name is no change, and no undo step
        if (Rooms.sameRooms(rooms, list))
            return;
        var kept = {};
        for (var i = 0; i < list.length; ++i)
            kept[list[i].id] = true;
        for (var k = 0; k < rooms.length; ++k) {
            var id = rooms[k].id;
            if (kept[id])
                continue;
            for (var n = countIn(id); n > 0; --n)
                moveRow(groupStart(id), 0);
        }
        var before = rooms;
        rooms = list;
        noteSetting("rooms", before, list);
    }

    // A room at the end of the rooms; its id.
    function addRoom(name, load) {
        var id = Rooms.newRoomId(rooms);
        setRooms(rooms.concat([{ id: id, name: name, load: load }]));
        return id;
    }

    // The terms as given (null: none); every sum follows them.
    function setTerms(value) {
        if (Terms.sameTerms(terms, value))
            return;
        var before = terms;
        terms = value;
        noteSetting("terms", before, value);
        if (resum())
            summChanged();
    }

    // The rows of an opened (or a new) project, with its rooms and terms, which starts a
    // history of its own; the rows are not read back, and their figures are computed once per
    // parameter set.
    function load(rows, setup) {
        restoring = true;
        clear();
        history = History.create();
        rooms = setup && setup.rooms ? setup.rooms : [];
        terms = setup && setup.terms ? setup.terms : null;
        rows = Rooms.grouped(rows, rooms);
        clearFigures();
        var shares = {};
        var es = [];
        for (var i = 0; i < rows.length; ++i)
            es.push(entry(rows[i], shares));
        entries = es;
        tally([], es);
        if (rows.length > 0) {
            // the entries are made: the insertion has nothing to read
            loading = true;
            append(rows);
            loading = false;
        }
        restoring = false;
        pending = false;
        atSaved = true;
        if (rows.length > 0)
            summChanged();
    }

    function markSaved() {
        History.markSaved(history);
        pending = false;
        atSaved = true;
    }

    function forgetSaved() {
        History.forgetSaved(history);
        atSaved = false;
    }

    function putBack(changes, back) {
        if (!changes)
            return;
        restoring = true;
        for (var i = 0; i < changes.length; ++i) {
            var c = changes[i];
            if (c.details) {
                detailsShown(History.given(c, back));
                continue;
            }
            if (c.kind === "rooms") {
                rooms = History.given(c, back);
                continue;
            }
            if (c.kind === "terms") {
                terms = History.given(c, back);
                resum();
                continue;
            }
            var out = History.taken(c, back), into = History.given(c, back);
            if (out.length === into.length) {
                for (var k = 0; k < into.length; ++k)
                    set(c.at + k, into[k]);
            } else {
                if (out.length > 0)
                    remove(c.at, out.length);
                if (into.length > 0) {
                    incoming = into;
                    insert(c.at, into);
                }
            }
        }
        restoring = false;
        pending = false;
        atSaved = History.atSaved(history);
        restored();
    }

    function undo() {
        if (keepsHistory)
            putBack(History.undo(history), true);
    }

    function redo() {
        if (keepsHistory)
            putBack(History.redo(history), false);
    }

    onRowsInserted: inserted(first, last)
    onRowsRemoved: removed(first, last)
    onDataChanged: edited(topLeft.row, bottomRight.row)
    // the program neither resets nor moves rows: counted afresh, not an undo step
    onModelReset: reread()
    onRowsMoved: reread()
    onCurrencyChanged: ratesChanged()
    onEurChanged: ratesChanged()
    onUsdChanged: ratesChanged()
}
