.pragma library
.import "common.js" as Common
.import "currency.js" as Currency

// Radiators sized for a required heat output, by the catalogue's own calculation: for every
// model and type, the fewest sections whose output reaches the requirement, or the fewest
// sections of a pair of equal radiators where one radiator of the largest size falls short.

// The required output in watts from the text typed, or null: a whole or decimal number above 0.
function requiredWatts(text) {
    var t = String(text).trim().replace(",", ".");
    if (!/^\d+(\.\d+)?$/.test(t))
        return null;
    var watts = Number(t);
    return isFinite(watts) && watts > 0 ? watts : null;
}

// The parameter record of one radiator of that type and size, the panel's other choices kept.
function choice(values, typeIndex, sections) {
    var v = {};
    for (var key in values)
        v[key] = values[key];
    v.modelType = typeIndex;
    v.sectionCount = String(sections);
    v.foots = Common.footsCount(sections);
    return v;
}

function outputOf(model, values, typeIndex, sections) {
    return Common.calcPower(model, choice(values, typeIndex, sections));
}

// The fewest sections from 3 to 26 for which `count` radiators reach `watts`; 0 for none.
function fewestSections(model, values, typeIndex, watts, count) {
    for (var n = Common.MIN_SECTIONS; n <= Common.MAX_SECTIONS; ++n) {
        if (count * outputOf(model, values, typeIndex, n) >= watts)
            return n;
    }
    return 0;
}

// One line of the result: `count` radiators of `sections` each; prices in the display currency
// given by `currency`, `eur` and `usd` as the main window holds them.
function line(model, values, typeIndex, sections, count, watts, currency, eur, usd) {
    var v = choice(values, typeIndex, sections);
    var type = model.types[typeIndex];
    var output = count * Common.calcPower(model, v);
    var price = count * Currency.fromEuro(Common.calcPrice(model, v), currency, eur, usd);
    return {
        modelId: model.id,
        model: model.text,
        typeIndex: typeIndex,
        type: type.caption,
        sections: sections,
        count: count,
        totalSections: count * sections,
        output: output,
        surplus: (output - watts) / watts * 100,
        length: type.d * sections,
        weight: count * Number(Common.netWeight(model, v)),
        price: price,
        pricePerKw: price / (output / 1000)
    };
}

// Every model and type that reaches `watts` with one radiator, or else with a pair, in the
// catalogue's order; a type that not even a pair of the largest size reaches is left out.
function search(watts, values, currency, eur, usd) {
    var lines = [];
    for (var m = 0; m < Common.MODELS.length; ++m) {
        var model = Common.MODELS[m];
        for (var t = 0; t < model.types.length; ++t) {
            var count = 1;
            var n = fewestSections(model, values, t, watts, 1);
            if (n === 0) {
                count = 2;
                n = fewestSections(model, values, t, watts, 2);
            }
            if (n !== 0)
                lines.push(line(model, values, t, n, count, watts, currency, eur, usd));
        }
    }
    return lines;
}

// The key a column sorts by; texts compare as texts, everything else as numbers.
var SORT_KEYS = ["model", "type", "totalSections", "output", "surplus", "length", "weight",
                 "price", "pricePerKw"];

// A sorted copy; equal keys keep the catalogue's order.
function sorted(lines, column, descending) {
    var key = SORT_KEYS[column] || SORT_KEYS[0];
    var indexed = lines.map(function (l, i) { return { l: l, i: i }; });
    indexed.sort(function (a, b) {
        var x = a.l[key], y = b.l[key];
        var c = typeof x === "string" ? x.localeCompare(y) : x - y;
        if (c === 0)
            return a.i - b.i;
        return descending ? -c : c;
    });
    return indexed.map(function (e) { return e.l; });
}
