.pragma library
.import "common.js" as Common
.import "utils.js" as Utils

// The project's totals over its radiator rows, by the catalogue's own calculation: heat output
// at each row's temperatures, net weight and sections, each times the row's amount. Accessory
// rows and rows the catalogue cannot compute add nothing.

// The figures of one piece of a row, or null for a row that adds nothing.
function pieceTotals(row) {
    if (!row || row.isAddons)
        return null;
    var model = Common.getElementById(Number(row.id));
    if (!model || !model.types[row.modelType])
        return null;
    var v = {
        modelType: row.modelType,
        sectionCount: String(row.sectionCount),
        tempIn: row.tempIn,
        tempOut: row.tempOut,
        tempAir: row.tempAir
    };
    var sections = Number(v.sectionCount);
    if (!(sections >= Common.MIN_SECTIONS && sections <= Common.MAX_SECTIONS))
        return null;
    v.foots = Common.footsCount(sections);
    return {
        power: Common.calcPower(model, v),
        weight: Number(Common.netWeight(model, v)),
        sections: sections
    };
}

// What a piece's figures depend on: rows with the same key have the same pieceTotals.
function pieceKey(row) {
    return row.isAddons ? "" : [row.id, row.modelType, row.sectionCount, row.tempIn, row.tempOut,
                                row.tempAir].join(" ");
}

function rowTotals(row) {
    var piece = pieceTotals(row);
    if (!piece)
        return null;
    var amount = Number(row.amount);
    return { power: amount * piece.power, weight: amount * piece.weight,
             sections: amount * piece.sections };
}

// rows: the project list's rows, in any form that has their fields (list elements, records)
function projectTotals(rows) {
    var t = { power: 0, weight: 0, sections: 0 };
    for (var i = 0; i < rows.length; ++i) {
        var r = rowTotals(rows[i]);
        if (r) {
            t.power += r.power;
            t.weight += r.weight;
            t.sections += r.sections;
        }
    }
    return t;
}

function powerText(t) { return Utils.splitDigits(t.power, 0); }
function weightText(t) { return Utils.splitDigits(t.weight, 1); }
function sectionsText(t) { return Utils.splitDigits(t.sections, 0); }

function lines(t) {
    return ["Тепловая мощность радиаторов: " + powerText(t) + " Вт",
            "Вес нетто радиаторов: " + weightText(t) + " кг",
            "Количество секций: " + sectionsText(t)];
}

// The print and export record with the totals as extra keys; a project without radiators
// shows none.
function withTotals(record) {
    var t = projectTotals(record.spec || []);
    record.totalPower = powerText(t);
    record.totalWeight = weightText(t);
    record.totalSections = sectionsText(t);
    record.totals = t.sections > 0 ? lines(t).join("\n") : "";
    return record;
}
