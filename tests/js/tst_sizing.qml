import QtQuick 2.0
import QtTest 1.0
import "../../js/sizing.js" as Sizing
import "../../js/common.js" as Common

// The sizing search against a computation of its own: the heat output formula written out
// here from the catalogue's figures, the fewest sections found by counting up.
TestCase {
    name: "Sizing"

    function panel(overrides) {
        var v = { modelType: 0, sectionCount: "3", colorType: 0, stdColor: 0, ralColor: 0,
                  patina: false, connectionType: 0, tempIn: 90, tempOut: 70, tempAir: 20 };
        for (var key in overrides)
            v[key] = overrides[key];
        return v;
    }

    function expectedOutput(type, n, t1, t2, t3) {
        var mean = (t1 + t2) / 2 - t3;
        var tt = mean > 20 && t1 > 60 ? mean / 50
                                      : (t1 - t2) / Math.log((t1 - t3) / (t2 - t3)) / 50;
        return Math.floor(Math.pow(tt, type.n) * type.qn * n + 0.5);
    }

    // { sections, count } of the fewest sections, or null when not even a pair reaches it
    function expectedSize(type, watts, t1, t2, t3) {
        for (var count = 1; count <= 2; ++count) {
            for (var n = 3; n <= 26; ++n) {
                if (count * expectedOutput(type, n, t1, t2, t3) >= watts)
                    return { sections: n, count: count };
            }
        }
        return null;
    }

    function lineFor(lines, modelId, typeIndex) {
        for (var i = 0; i < lines.length; ++i) {
            if (lines[i].modelId === modelId && lines[i].typeIndex === typeIndex)
                return lines[i];
        }
        return null;
    }

    function test_orlanda_boundaries_data() {
        // Orlanda 650/500 at 90/70/20 gives 1194 W with 10 sections and 3103 W with 26
        return [
            { tag: "exactly met", watts: 1194, sections: 10, count: 1, output: 1194 },
            { tag: "one watt more", watts: 1195, sections: 11, count: 1, output: 1313 },
            { tag: "largest single", watts: 3103, sections: 26, count: 1, output: 3103 },
            { tag: "beyond 26", watts: 3104, sections: 13, count: 2, output: 3104 }
        ];
    }

    function test_orlanda_boundaries(data) {
        var line = lineFor(Sizing.search(data.watts, panel({}), 1, 1, 1), 0, 0);
        verify(line !== null);
        compare(line.sections, data.sections);
        compare(line.count, data.count);
        compare(line.output, data.output);
        fuzzyCompare(line.surplus, (data.output - data.watts) / data.watts * 100, 1e-9);
    }

    function test_every_type_data() {
        return [
            { tag: "90/70/20, 500 W", watts: 500, t: [90, 70, 20] },
            { tag: "90/70/20, 2400 W", watts: 2400, t: [90, 70, 20] },
            { tag: "90/70/20, 4000 W", watts: 4000, t: [90, 70, 20] },
            { tag: "75/65/20, 1680 W", watts: 1680, t: [75, 65, 20] },
            { tag: "55/45/20, 900 W", watts: 900, t: [55, 45, 20] },
            { tag: "80/60/50, 700 W", watts: 700, t: [80, 60, 50] },
            { tag: "90/70/20, 30000 W", watts: 30000, t: [90, 70, 20] }
        ];
    }

    function test_every_type(data) {
        var lines = Sizing.search(data.watts, panel({ tempIn: data.t[0], tempOut: data.t[1],
                                                      tempAir: data.t[2] }), 1, 1, 1);
        var expectedCount = 0;
        for (var m = 0; m < Common.MODELS.length; ++m) {
            var model = Common.MODELS[m];
            for (var t = 0; t < model.types.length; ++t) {
                var type = model.types[t];
                var size = expectedSize(type, data.watts, data.t[0], data.t[1], data.t[2]);
                var line = lineFor(lines, model.id, t);
                if (size === null) {
                    compare(line, null, model.text + " " + type.caption);
                    continue;
                }
                ++expectedCount;
                verify(line !== null, model.text + " " + type.caption);
                compare(line.sections, size.sections, model.text + " " + type.caption);
                compare(line.count, size.count, model.text + " " + type.caption);
                compare(line.output, size.count * expectedOutput(type, size.sections, data.t[0],
                                                                 data.t[1], data.t[2]));
                compare(line.length, type.d * size.sections);
                verify(line.output >= data.watts);
            }
        }
        compare(lines.length, expectedCount);
    }

    function test_price_weight_and_currency() {
        // Belvina 790/600 with RAL and patina, 15 sections: 1430.4 EUR, 183.6 kg (catalogue figures)
        var values = panel({ colorType: 1, ralColor: 203, patina: true, tempIn: 75, tempOut: 65 });
        var euro = lineFor(Sizing.search(1680, values, 1, 80.5, 70), 1, 1);
        compare(euro.sections, 15);
        fuzzyCompare(euro.price, 15 * (79.56 + 15.8), 1e-9);
        fuzzyCompare(euro.weight, 183.6, 1e-9);
        fuzzyCompare(euro.pricePerKw, euro.price / 1.68, 1e-9);
        // roubles: whole roubles of the radiator's price
        var roubles = lineFor(Sizing.search(1680, values, 0, 80.5, 70), 1, 1);
        compare(roubles.price, Math.floor(1430.4 * 80.5 + 0.5));
        // a pair weighs and costs twice one radiator
        var pair = lineFor(Sizing.search(3104, panel({}), 1, 1, 1), 0, 0);
        fuzzyCompare(pair.price, 2 * 13 * 71.87, 1e-9);
        fuzzyCompare(pair.weight, 2 * (8.3 * 10 + 9.3 * 3), 1e-9);
    }

    function test_sorting() {
        var lines = Sizing.search(2000, panel({}), 1, 1, 1);
        verify(lines.length > 5);
        for (var column = 0; column < Sizing.SORT_KEYS.length; ++column) {
            var key = Sizing.SORT_KEYS[column];
            var up = Sizing.sorted(lines, column, false);
            var down = Sizing.sorted(lines, column, true);
            compare(up.length, lines.length);
            for (var i = 1; i < up.length; ++i) {
                if (typeof up[i][key] === "string") {
                    verify(up[i - 1][key].localeCompare(up[i][key]) <= 0, key);
                    verify(down[i - 1][key].localeCompare(down[i][key]) >= 0, key);
                } else {
                    verify(up[i - 1][key] <= up[i][key], key);
                    verify(down[i - 1][key] >= down[i][key], key);
                }
            }
        }
        // the search itself leaves the lines in the catalogue's order
        compare(lines[0].model, "Orlanda");
    }

    function test_required_watts_data() {
        return [
            { tag: "whole", text: "1500", watts: 1500 },
            { tag: "blanks and comma", text: " 1500,5 ", watts: 1500.5 },
            { tag: "zero", text: "0", watts: null },
            { tag: "negative", text: "-5", watts: null },
            { tag: "letters", text: "12a", watts: null },
            { tag: "empty", text: "", watts: null }
        ];
    }

    function test_required_watts(data) {
        compare(Sizing.requiredWatts(data.text), data.watts);
    }
}
