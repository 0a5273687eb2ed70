import QtQuick 2.5
import QtTest 1.1
import "../../qml/elements"
import "../../js/common.js" as Common
import "../../js/currency.js" as Currency
import "../../js/terms.js" as Terms
import "../../js/totals.js" as Totals

// The project list as its own owner: whoever changes its rows, the total, the project's
// totals and the undo steps follow, and an undo gives back exactly the rows that were.
TestCase {
    id: testCase

    name: "ProjectList"

    ProjectList {
        id: list

        currency: 1
        eur: 91.79
        usd: 80.5
    }

    SignalSpy {
        id: summSpy

        target: list
        signalName: "summChanged"
    }

    function radiator(id, type, sections, t, amount) {
        var row = Common.calculate(id, { modelType: type, sectionCount: String(sections),
                                         colorType: 0, stdColor: 0, ralColor: 0, patina: false,
                                         connectionType: 0, tempIn: t[0], tempOut: t[1],
                                         tempAir: t[2] });
        row.isAddons = false;
        row.amount = amount;
        return row;
    }

    function accessory(art, price, amount) {
        return { id: list.count, isAddons: true, articul: art, caption: "Кронштейн " + art,
                 price: price, amount: amount };
    }

    function rows() {
        var all = [];
        for (var i = 0; i < list.count; ++i)
            all.push(list.copyRow(list.get(i)));
        return all;
    }

    // the figures from scratch, as printing computes them, against the list's own
    function compareWithScratch() {
        var all = rows();
        var sum = 0;
        for (var i = 0; i < all.length; ++i)
            sum += Currency.rowSum(all[i].price, all[i].amount, list.currency, list.eur, list.usd);
        fuzzyCompare(list.total, sum, 1e-6 * Math.max(1, sum));
        var t = Totals.projectTotals(all);
        compare(list.figures.power, t.power);
        compare(Totals.weightText(list.figures), Totals.weightText(t));
        compare(list.figures.sections, t.sections);
    }

    function settle() {
        // the step of this turn is complete on the next
        tryCompare(list, "pending", false);
    }

    function init() {
        list.currency = 1;
        list.load([radiator(0, 0, 10, [90, 70, 20], 2), accessory("A-1", 12.5, 4),
                   radiator(1, 1, 15, [75, 65, 20], 1)]);
        summSpy.clear();
    }

    function test_loaded_rows_are_counted() {
        compare(list.count, 3);
        compare(list.figures.power, 2 * 1194 + 1680);
        compare(list.figures.sections, 35);
        compare(list.atSaved, true);
        compareWithScratch();
    }

    // every kind of change, as the panels and the scripts make them, moves the figures by
    // that row's difference
    function test_changes_follow() {
        list.setProperty(0, "amount", 5);
        compareWithScratch();
        compare(summSpy.count, 1);
        list.append(radiator(8, 2, 22, [55, 45, 20], 3));
        compareWithScratch();
        list.insert(1, accessory("A-2", 0.35, 7));
        compareWithScratch();
        list.set(2, { amount: 9 });
        compareWithScratch();
        list.remove(0);
        compareWithScratch();
        list.currency = 0;
        compareWithScratch();
        list.eur = 100;
        compareWithScratch();
        list.clear();
        compare(list.total, 0);
        compare(list.figures.sections, 0);
        compareWithScratch();
    }

    // A long run of amount edits: the total stays the exact sum of what the rows show.
    function test_long_run_stays_exact() {
        list.load([]);
        for (var i = 0; i < 40; ++i)
            list.append(accessory("B-" + i, 0.1 + i * 0.37, 1 + i % 3));
        for (i = 0; i < 2000; ++i)
            list.setProperty(i % 40, "amount", 1 + (i * 7919) % 1000);
        compareWithScratch();
        // prices in whole cents: the exact total is a whole number of cents
        var cents = 0;
        for (i = 0; i < 40; ++i)
            cents += Math.round((0.1 + i * 0.37) * 100) * list.get(i).amount;
        compare(Math.round(list.total * 100), cents);
        verify(Math.abs(list.total - cents / 100) < 1e-10, list.total + " for " + cents + " cents");
    }

    function test_undo_gives_back_each_step() {
        var states = [rows()];
        list.setProperty(0, "amount", 3);
        settle();
        states.push(rows());
        list.append(accessory("A-2", 7, 1));
        settle();
        states.push(rows());
        list.remove(1);
        settle();
        states.push(rows());
        list.clear();
        settle();
        states.push(rows());
        for (var i = states.length - 2; i >= 0; --i) {
            list.undo();
            compare(rows(), states[i], "undo to state " + i);
            compareWithScratch();
        }
        compare(list.atSaved, true);
        for (i = 1; i < states.length; ++i) {
            list.redo();
            compare(rows(), states[i], "redo to state " + i);
        }
        compare(list.atSaved, false);
        compareWithScratch();
    }

    // a step keeps the rows it changed, not the list: a history of the list's length is
    // bounded by its edits
    function test_steps_keep_the_changed_rows() {
        for (var i = 0; i < 150; ++i) {
            list.setProperty(i % 3, "amount", 1 + i);
            settle();
        }
        var steps = list.history.steps;
        compare(steps.length, 100);
        for (i = 0; i < steps.length; ++i) {
            compare(steps[i].length, 1);
            compare(steps[i][0].removed.length, 1);
            compare(steps[i][0].added.length, 1);
        }
        // the oldest fifty went: the first undoable state is after edit 50
        for (i = 0; i < 100; ++i)
            list.undo();
        compare(list.get(50 % 3).amount, 1 + 50 - 3);
        list.undo();
        compare(list.get(50 % 3).amount, 1 + 50 - 3);
        // the state of the opened file is beyond the history now
        compare(list.atSaved, false);
    }

    // the changes of one turn of the event loop are one step
    function test_one_action_is_one_step() {
        list.setProperty(0, "amount", 7);
        list.append(accessory("A-3", 1, 1));
        verify(list.pending);
        list.undo();
        compare(list.count, 3);
        compare(list.get(0).amount, 2);
        compare(list.atSaved, true);
    }

    function test_saved_state() {
        list.setProperty(0, "amount", 3);
        settle();
        compare(list.atSaved, false);
        list.markSaved();
        compare(list.atSaved, true);
        list.undo();
        compare(list.atSaved, false);
        list.redo();
        compare(list.atSaved, true);
        // an edit after an undo leaves the saved state behind for good
        list.undo();
        list.setProperty(0, "amount", 4);
        settle();
        list.undo();
        list.redo();
        compare(list.atSaved, false);
        // so does a change of rate, which the file does not follow
        list.currency = 0;
        list.markSaved();
        list.eur = 95;
        compare(list.atSaved, false);
        list.undo();
        list.redo();
        compare(list.atSaved, false);
    }

    // the rows of each room as the list holds them: room ids in the list's order
    function roomsOfRows() {
        var ids = [];
        for (var i = 0; i < list.count; ++i)
            ids.push(list.get(i).room);
        return ids;
    }

    // each room's figures from scratch against the list's own
    function compareRooms() {
        var all = rows();
        var expected = {};
        for (var i = 0; i < all.length; ++i) {
            var r = all[i].room;
            if (!r)
                continue;
            var f = expected[r] || { count: 0, power: 0, sum: 0 };
            var t = Totals.rowTotals(all[i]);
            expected[r] = { count: f.count + 1, power: f.power + (t ? t.power : 0),
                            sum: f.sum + Terms.rowSum(all[i], list.terms, list.currency,
                                                      list.eur, list.usd) };
        }
        for (var id in expected) {
            compare(list.roomFigures[id].count, expected[id].count, "room " + id);
            compare(list.roomFigures[id].power, expected[id].power, "room " + id);
            fuzzyCompare(list.roomFigures[id].sum, expected[id].sum, 1e-6);
        }
        for (id in list.roomFigures)
            compare(list.roomFigures[id].count, expected[id] ? expected[id].count : 0, "room " + id);
    }

    // Rooms, moves and terms: each action one step, the figures following, an undo giving
    // back the list as it was.
    function test_rooms_and_terms() {
        var start = rows();
        var living = list.addRoom("Гостиная", 2000);
        settle();
        var kitchen = list.addRoom("Кухня", 1000);
        settle();
        compare(list.moveRow(2, living), 2);
        settle();
        compare(list.moveRow(0, kitchen), 2);
        settle();
        // an accessory comes in among the rows without a room, before the rooms' groups
        list.addRow(accessory("A-9", 3, 1), 0);
        settle();
        compare(roomsOfRows(), [0, 0, living, kitchen]);
        compareRooms();
        compare(list.roomFigures[living].power, 1680);
        compare(list.roomFigures[kitchen].power, 2 * 1194);
        // dragged before the row of the living room: into it, at that place
        compare(list.moveRow(3, living, 2), 2);
        settle();
        compare(roomsOfRows(), [0, 0, living, living]);
        compareRooms();
        list.setTerms({ discount: 10, vatRate: 20, vatIncluded: true, validUntil: "" });
        settle();
        list.setRowDiscount(3, 50);
        settle();
        compareRooms();
        var sum = 0;
        var all = rows();
        for (var i = 0; i < all.length; ++i)
            sum += Terms.rowSum(all[i], list.terms, list.currency, list.eur, list.usd);
        fuzzyCompare(list.total, sum, 1e-9);
        var withTerms = rows();
        // the rooms given again as they are make no step
        list.setRooms(list.rooms.map(function (r) { return { id: r.id, name: r.name, load: r.load }; }));
        settle();
        // the room goes, its rows stay without one, at the end of those
        list.setRooms([{ id: kitchen, name: "Кухня", load: 1000 }]);
        settle();
        compare(roomsOfRows(), [0, 0, 0, 0]);
        compare(list.rooms.length, 1);
        compareRooms();
        list.undo();
        compare(rows(), withTerms);
        compare(list.rooms.length, 2);
        compareRooms();
        // back through every step to the start
        for (i = 0; i < 8; ++i)
            list.undo();
        compare(rows(), start.map(function (r) { return list.copyRow(r); }));
        compare(list.rooms, []);
        compare(list.terms, null);
        compareWithScratch();
        for (i = 0; i < 9; ++i)
            list.redo();
        compare(roomsOfRows(), [0, 0, 0, 0]);
        compare(list.rooms.length, 1);
        compare(list.terms.discount, 10);
        compareRooms();
    }

    // A file's rows come in grouped by their rooms; a row naming a room the file lacks has none.
    function test_loaded_rooms() {
        var a = radiator(0, 0, 10, [90, 70, 20], 1);
        a.room = 5;
        var b = accessory("A-1", 12.5, 4);
        b.room = 9;
        var c = radiator(1, 1, 15, [75, 65, 20], 1);
        c.room = 0;
        list.load([a, b, c], { rooms: [{ id: 5, name: "Холл", load: 0 }], terms: null });
        compare(roomsOfRows(), [0, 0, 5]);
        compare(list.get(2).id, 0);
        compareRooms();
        compare(list.atSaved, true);
    }
}
