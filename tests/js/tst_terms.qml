import QtQuick 2.0
import QtTest 1.0
import "../../js/terms.js" as Terms
import "../../js/rooms.js" as Rooms

// The dealer's terms: a discount comes off the unit price, rounded to the shown unit; VAT is
// taken once, on the sum of the row sums.
TestCase {
    name: "Terms"

    // At a rate of 1 a euro price in whole units is its rouble price.
    function row(price, amount, own) {
        return { price: price, amount: amount, hasDiscount: own !== undefined,
                 discount: own !== undefined ? own : 0 };
    }

    function test_rowPrices_data() {
        return [
            { tag: "no discount", row: row(1000, 3), project: 0, currency: 0,
              after: 1000, sum: 3000 },
            { tag: "half a rouble rounds up", row: row(101, 2), project: 50, currency: 0,
              after: 51, sum: 102 },
            { tag: "below the half rounds down", row: row(1009, 1), project: 0.05, currency: 0,
              after: 1008, sum: 1008 },
            { tag: "half a tenth of a euro rounds up", row: row(0.9, 3), project: 50, currency: 1,
              after: 0.5, sum: 1.5 },
            { tag: "hundred per cent", row: row(5620, 4), project: 100, currency: 0,
              after: 0, sum: 0 },
            { tag: "row of one", row: row(999, 1, 10), project: 0, currency: 0,
              after: 899, sum: 899 },
            { tag: "own discount over the project's", row: row(1000, 2, 10), project: 25,
              currency: 0, after: 900, sum: 1800 },
            { tag: "own zero over the project's", row: row(1000, 2, 0), project: 25,
              currency: 0, after: 1000, sum: 2000 },
            { tag: "fractional per cent", row: row(1999, 3), project: 12.5, currency: 0,
              after: 1749, sum: 5247 }
        ];
    }

    function test_rowPrices(data) {
        var terms = { discount: data.project, vatRate: 20, vatIncluded: true, validUntil: "" };
        var p = Terms.rowPrices(data.row, terms, data.currency, 1, 1);
        compare(p.after, data.after);
        compare(p.sum, data.sum);
        compare(Terms.rowSum(data.row, terms, data.currency, 1, 1), data.sum);
    }

    // VAT on the sum of the sums: three rows of 7 roubles with 20 % inside hold 1.17 each,
    // rounded 1 each (3 in all), while the 21 they add up to hold 3.5, rounded 4; the quote
    // states 4, so that net + VAT is the sum and the VAT is the rate of it.
    function test_vatSums_data() {
        return [
            { tag: "included, on the sum", total: 21, rate: 20, included: true, currency: 0,
              net: 17, vat: 4, gross: 21 },
            { tag: "added, on the sum", total: 21, rate: 20, included: false, currency: 0,
              net: 21, vat: 4, gross: 25 },
            { tag: "included, half up", total: 15, rate: 20, included: true, currency: 0,
              net: 12, vat: 3, gross: 15 },
            { tag: "euro tenths", total: 10.3, rate: 20, included: true, currency: 1,
              net: 8.6, vat: 1.7, gross: 10.3 },
            { tag: "no VAT", total: 1234, rate: 0, included: false, currency: 0,
              net: 1234, vat: 0, gross: 1234 },
            { tag: "nothing to pay", total: 0, rate: 20, included: true, currency: 0,
              net: 0, vat: 0, gross: 0 }
        ];
    }

    function test_vatSums(data) {
        var s = Terms.vatSums(data.total, { discount: 0, vatRate: data.rate,
                                            vatIncluded: data.included }, data.currency);
        compare(s.net, data.net);
        compare(s.vat, data.vat);
        compare(s.gross, data.gross);
        var rowVats = 0;
        if (data.tag === "included, on the sum") {
            for (var i = 0; i < 3; ++i)
                rowVats += Terms.vatSums(7, { vatRate: 20, vatIncluded: true }, 0).vat;
            compare(rowVats, 3);
        }
    }

    function test_percent_texts_data() {
        return [
            { tag: "comma", text: "12,5", value: 12.5 },
            { tag: "whole", text: " 10 ", value: 10 },
            { tag: "hundred", text: "100", value: 100 },
            { tag: "above", text: "100.01", value: null },
            { tag: "negative", text: "-5", value: null },
            { tag: "word", text: "пять", value: null },
            { tag: "empty", text: "", value: null }
        ];
    }

    function test_percent_texts(data) {
        compare(Terms.percentFromText(data.text), data.value);
    }

    // what a file holds comes back; what it cannot hold takes the defaults
    function test_stored_terms() {
        var t = { discount: 7.5, vatRate: 10, vatIncluded: false, validUntil: "18.01.2027" };
        var stored = Terms.storedTerms(t);
        compare(stored.validUntil, "2027-01-18");
        compare(Terms.readTerms(JSON.parse(JSON.stringify(stored)), 20, true), t);
        compare(Terms.readTerms(undefined, 20, true), null);
        compare(Terms.readTerms({ discount: 300, vatRate: "x", vatIncluded: 1, validUntil: 5 },
                                18, true),
                { discount: 0, vatRate: 18, vatIncluded: true, validUntil: "" });
        var fresh = Terms.defaultTerms(null, true, new Date(2027, 0, 25));
        compare(fresh.vatRate, 20);
        compare(fresh.validUntil, "08.02.2027");
    }

    function test_rooms_of_a_file() {
        var rooms = Rooms.readRooms([{ id: 2, name: " Кухня\n", load: 1200.4 },
                                     { id: 2, name: "twice" }, { id: 0, name: "zero" },
                                     { id: 3, name: 5 }, null, { id: 4, name: "Холл", load: -1 }]);
        compare(rooms, [{ id: 2, name: "Кухня", load: 1200 }, { id: 4, name: "Холл", load: 0 }]);
        compare(Rooms.readRooms("rooms"), []);
        compare(Rooms.newRoomId(rooms), 5);
    }

    function test_balance_data() {
        return [
            { tag: "surplus", load: 2000, output: 2150, text: "запас 150 Вт (7.5 %)" },
            { tag: "shortfall", load: 1200, output: 1050, text: "не хватает 150 Вт (12.5 %)" },
            { tag: "exact", load: 900, output: 900, text: "запас 0 Вт (0.0 %)" },
            { tag: "no load", load: 0, output: 900, text: "" }
        ];
    }

    function test_balance(data) {
        compare(Rooms.balanceText(data.load, data.output), data.text);
        var b = Rooms.balance(data.load, data.output);
        compare(b !== null && b.short, data.tag === "shortfall");
    }
}
