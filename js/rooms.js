.pragma library
.import "utils.js" as Utils

// The rooms a project's rows may be grouped by: a name and the heat output the room needs, in
// watts (0: not given), against the output of the radiators put into it. A row names its room
// by the room's id (0: none); the list holds the rows without a room first, then each room's
// rows in the order of the rooms.

var MAX_NAME_LENGTH = 100;
var MAX_LOAD = 10000000;

// A room's name as typed: one line, without blanks at its ends, bounded.
function roomName(text) {
    var t = String(text === undefined || text === null ? "" : text).replace(/[\r\n\t]+/g, " ").trim();
    return t.length > MAX_NAME_LENGTH ? t.substring(0, MAX_NAME_LENGTH) : t;
}

// A heat load typed in watts: empty for none (0), else a whole or decimal number from 0, or null.
function loadFromText(text) {
    var t = String(text === undefined || text === null ? "" : text).trim().replace(",", ".")
            .replace(/\s+/g, "");
    if (t === "")
        return 0;
    if (!/^\d+(\.\d+)?$/.test(t))
        return null;
    var watts = Utils.roundHalfUp(Number(t), 0);
    return isFinite(watts) && watts <= MAX_LOAD ? watts : null;
}

// The rooms of a project file: entries with a whole id above 0 met once and a name; a load
// that cannot be read counts as none.
function readRooms(stored) {
    var rooms = [];
    if (!Array.isArray(stored))
        return rooms;
    var seen = {};
    for (var i = 0; i < stored.length; ++i) {
        var r = stored[i];
        if (r === null || typeof r !== "object" || typeof r.id !== "number"
                || Math.floor(r.id) !== r.id || r.id < 1 || r.id > 1000000000
                || seen.hasOwnProperty(r.id) || typeof r.name !== "string")
            continue;
        seen[r.id] = true;
        var load = typeof r.load === "number" && isFinite(r.load) && r.load > 0
                ? Utils.roundHalfUp(r.load, 0) : 0;
        rooms.push({ id: r.id, name: roomName(r.name), load: Math.min(load, MAX_LOAD) });
    }
    return rooms;
}

function storedRooms(rooms) {
    return rooms.map(function (r) { return { id: r.id, name: r.name, load: r.load }; });
}

// The same rooms in the same order, under the same names and loads.
function sameRooms(a, b) {
    if (a.length !== b.length)
        return false;
    for (var i = 0; i < a.length; ++i) {
        if (a[i].id !== b[i].id || a[i].name !== b[i].name || a[i].load !== b[i].load)
            return false;
    }
    return true;
}

function roomById(rooms, id) {
    for (var i = 0; i < rooms.length; ++i) {
        if (rooms[i].id === id)
            return rooms[i];
    }
    return null;
}

// An id no room of the list has.
function newRoomId(rooms) {
    var id = 0;
    for (var i = 0; i < rooms.length; ++i)
        id = Math.max(id, rooms[i].id);
    return id + 1;
}

// A room's output against its load: the difference in watts (below 0: short) and in per cent
// of the load; null without a load.
function balance(load, output) {
    if (!(load > 0))
        return null;
    var difference = output - load;
    return { difference: difference, percent: difference / load * 100, short: difference < 0 };
}

// "запас 150 Вт (8.3 %)", "не хватает 150 Вт (8.3 %)"; "" without a load.
function balanceText(load, output) {
    var b = balance(load, output);
    if (!b)
        return "";
    return (b.short ? "не хватает " : "запас ") + Utils.splitDigits(Math.abs(b.difference), 0)
            + " Вт (" + Utils.splitDigits(Math.abs(b.percent), 1) + " %)";
}

// The figures of a room as one line: its load, the output of its radiators and the balance.
function figuresText(room, output) {
    var parts = [];
    if (room.load > 0)
        parts.push("нагрузка " + Utils.splitDigits(room.load, 0) + " Вт");
    parts.push("радиаторы " + Utils.splitDigits(output, 0) + " Вт");
    var text = parts.join(", ");
    var b = balanceText(room.load, output);
    return b === "" ? text : text + ": " + b;
}

// A room's group line in a printed or exported quote.
function groupText(room, output, sumText) {
    return "Помещение «" + room.name + "»: " + figuresText(room, output)
            + (sumText !== undefined ? "; сумма " + sumText : "");
}

// The place of a room's group in the list: 0 for the rows without a room, then 1, 2, ... in
// the order of the rooms; -1 for a room the list does not have.
function groupIndex(rooms, id) {
    if (!id)
        return 0;
    for (var i = 0; i < rooms.length; ++i) {
        if (rooms[i].id === id)
            return i + 1;
    }
    return -1;
}

// Rows (records with `room`) in the list's order of groups, each group in the rows' own order;
// a row naming a room that is not there has none.
function grouped(rows, rooms) {
    if (rooms.length === 0) {
        for (var k = 0; k < rows.length; ++k)
            rows[k].room = 0;
        return rows;
    }
    var groups = [];
    for (var g = 0; g <= rooms.length; ++g)
        groups.push([]);
    for (var i = 0; i < rows.length; ++i) {
        var at = groupIndex(rooms, rows[i].room);
        if (at < 0) {
            rows[i].room = 0;
            at = 0;
        }
        groups[at].push(rows[i]);
    }
    return [].concat.apply([], groups);
}
