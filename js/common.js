.pragma library
.import "ral.js" as Ral
.import "utils.js" as Utils
.import "currency.js" as Currency
.import "addons.js" as AddonsCatalogue
.import "terms.js" as Terms

// The radiator catalogue and its calculation, and the rows of the project list as a project
// file and the project data record hold them. Pure functions of the catalogues and their
// arguments, except calculateResult and the list readers, which read or write the list given.

// In the order of the model menu; rows refer to a model by `id` and to a type by
// its index, so neither list may be reordered.
var MODELS = [
    { id: 0, text: "Orlanda", types: [
        { caption: "650/500", h: 645, d: 60, w: 176, s: 500, m0: 8.3, m1: 9.3, n: 1.252, qn: 95, price: 71.87, sample: "orlanda" }
    ] },
    { id: 9, text: "Tessora", types: [
        { caption: "760/600", h: 760, d: 70, w: 176, s: 600, m0: 9.3, m1: 10.2, n: 1.252, qn: 95, price: 75.10, sample: "tessora" }
    ] },
    { id: 1, text: "Belvina", types: [
        { caption: "600/400", h: 600, d: 60, w: 175, s: 400, m0: 8, m1: 9.2, n: 1.28, qn: 97, price: 58.98, sample: "belvina 600-400" },
        { caption: "790/600", h: 790, d: 60, w: 170, s: 600, m0: 12, m1: 13.2, n: 1.26, qn: 112, price: 79.56, sample: "belvina 790-600" }
    ] },
    { id: 2, text: "Dorata", types: [
        { caption: "750/600", h: 680, d: 70, w: 136, s: 600, m0: 6.6, m1: 8, n: 1.252, qn: 99, price: 50.86, sample: "dorata" }
    ] },
    { id: 3, text: "Lunessa", types: [
        { caption: "470/300", h: 468, d: 78, w: 235, s: 300, m0: 9, m1: 9.3, n: 1.271, qn: 91, price: 66.61, sample: "lunessa 470-300" },
        { caption: "770/600", h: 780, d: 78, w: 225, s: 500, m0: 15.3, m1: 17.5, n: 1.29, qn: 144, price: 90.96, sample: "lunessa 770-600" }
    ] },
    { id: 4, text: "Sorvella", types: [
        { caption: "500/300", h: 509, d: 78, w: 182, s: 300, m0: 7.4, m1: 8.4, n: 1.25, qn: 90, price: 63.38, sample: "sorvella 500-350" },
        { caption: "760/600", h: 760, d: 78, w: 185, s: 600, m0: 9.6, m1: 11, n: 1.27, qn: 110, price: 66.61, sample: "sorvella 760-600" }
    ] },
    { id: 10, text: "Quenta", types: [
        { caption: "565/400", h: 565, d: 70, w: 110, s: 400, m0: 7, m1: 8, n: 1.25, qn: 65, price: 52.86, sample: "quenta 565" },
        { caption: "660/500", h: 660, d: 70, w: 110, s: 500, m0: 7.5, m1: 8.5, n: 1.25, qn: 72, price: 61.67, sample: "quenta 660" },
        { caption: "950/790", h: 950, d: 70, w: 110, s: 790, m0: 11.5, m1: 12, n: 1.27, qn: 94, price: 99.05, sample: "quenta 950" }
    ] },
    { id: 5, text: "Arvida", types: [
        { caption: "800/600", h: 813, d: 60, w: 200, s: 600, m0: 12, m1: 13.2, n: 1.23, qn: 103, price: 98.25, sample: "arvida" }
    ] },
    { id: 6, text: "Nerissa", types: [
        { caption: "560/400", h: 560, d: 78, w: 190, s: 400, m0: 6.9, m1: 8.3, n: 1.25, qn: 85, price: 58.02, sample: "nerissa 550-400" },
        { caption: "760/600", h: 760, d: 78, w: 190, s: 600, m0: 10.5, m1: 11.8, n: 1.25, qn: 85, price: 77.91, sample: "nerissa 760-600" }
    ] },
    { id: 11, text: "Kastor", types: [
        { caption: "460/300", h: 460, d: 76, w: 125, s: 600, m0: 5.1, m1: 5.3, n: 1.25, qn: 85, price: 45.36, sample: "kastor 460" },
        { caption: "795/600", h: 795, d: 76, w: 125, s: 600, m0: 9.4, m1: 9.8, n: 1.25, qn: 85, price: 70.28, sample: "kastor 795" }
    ] },
    { id: 7, text: "Ferno", types: [
        { caption: "4 - 760/600", h: 760, d: 60, w: 143, s: 600, m0: 5.2, m1: 5.5, n: 1.28, qn: 97, price: 32.44, sample: "ferno 4 760-600" },
        { caption: "4 - 660/500", h: 660, d: 60, w: 143, s: 500, m0: 4.3, m1: 4.7, n: 1.204, qn: 86, price: 29.00, sample: "ferno 4 660-500" },
        { caption: "3 - 450/300", h: 460, d: 60, w: 143, s: 300, m0: 3.1, m1: 3.6, n: 1.275, qn: 58, price: 24.4, sample: "ferno 3 450-300" }
    ] },
    { id: 8, text: "Ombria", types: [
        { caption: "3 - 745/600", h: 745, d: 45, w: 100, s: 600, m0: 3.9, m1: 4.3, n: 1.285, qn: 66, price: 29.83, sample: "ombria 3 745-600" },
        { caption: "3 - 645/500", h: 645, d: 45, w: 100, s: 500, m0: 3.3, m1: 3.7, n: 1.253, qn: 61, price: 26.93, sample: "ombria 3 645-500" },
        { caption: "3 - 445/300", h: 445, d: 45, w: 100, s: 300, m0: 2.2, m1: 2.5, n: 1.281, qn: 40, price: 22.19, sample: "ombria 3 445-300" },
        { caption: "5 - 300", h: 302, d: 45, w: 175, s: 230, m0: 3.3, m1: 3.3, n: 1.23, qn: 50, price: 24.78, sample: "ombria 5 300" }
    ] }
];

// Index = `colorType`. Treatments 0 and 1 take their article part from the chosen colour.
var COLORTYPES = [
    { text: "стандартные цвета", price: 0 },
    { text: "цвета по палитре RAL", price: 0 },
    { text: "легкая полировка с лаковым покрытием", price: 25, articul: "EP" },
    { text: "глубокая полировка с лаковым покрытием", price: 42, articul: "DP" },
    { text: "пескоструйная обработка с лаковым покрытием", price: 17, articul: "SB" }
];

var PATINA_PRICE = 15.8;

// Index = `stdColor`; the swatch is "/img/colors/<index>.png".
var STDCOLORS = [
    { text: "белый матовый" },
    { text: "белый глянцевый" },
    { text: "бежевый" },
    { text: "черный матовый" },
    { text: "черный глянцевый" },
    { text: "античная бронза" },
    { text: "античное серебро" },
    { text: "античное белое серебро" },
    { text: "античное золото" },
    { text: "античная медь" },
    { text: "коричневый шоколадный" },
    { text: "металлизированный серый" }
];

var MIN_SECTIONS = 3;
var MAX_SECTIONS = 26;

function sectionsModel() {
    var entries = [];
    for (var n = MIN_SECTIONS; n <= MAX_SECTIONS; ++n)
        entries.push({ text: n });
    return entries;
}

function getElementById(id) {
    for (var i = 0; i < MODELS.length; ++i) {
        if (MODELS[i].id === id)
            return MODELS[i];
    }
    return undefined;
}

function footsCount(sections) {
    if (sections <= 10)
        return 2;
    if (sections <= 19)
        return 3;
    return 4;
}

function chosenType(model, values) {
    return model.types[values.modelType];
}

function feet(values) {
    return values.foots !== undefined ? Number(values.foots) : footsCount(Number(values.sectionCount));
}

function ralName(values) {
    return Ral.RAL[values.ralColor].caption;
}

// Loose comparison: a section count may come as "12" from the panel and as 12 from elsewhere.
function valuesIsEqual(a, b) {
    if (a.id != b.id || a.modelType != b.modelType || a.sectionCount != b.sectionCount
            || a.colorType != b.colorType || a.connectionType != b.connectionType)
        return false;
    if (a.colorType == 0)
        return a.stdColor == b.stdColor;
    if (a.colorType == 1)
        return a.ralColor == b.ralColor && Boolean(a.patina) === Boolean(b.patina);
    return true;
}

function articul(model, values) {
    var code = model.text + " " + chosenType(model, values).caption + "-" + values.sectionCount + " ";
    code += values.connectionType == 0 ? "1/2 " : "3/4 ";
    if (values.colorType == 0)
        code += "C" + (Number(values.stdColor) + 1);
    else if (values.colorType == 1)
        code += ralName(values) + (values.patina ? "/P" : "");
    else
        code += COLORTYPES[values.colorType].articul;
    return code;
}

function calcPower(model, values) {
    var type = chosenType(model, values);
    var t1 = Number(values.tempIn), t2 = Number(values.tempOut), t3 = Number(values.tempAir);
    var meanDifference = (t1 + t2) / 2 - t3;
    var tt;
    if (meanDifference > 20 && t1 > 60)
        tt = meanDifference / 50;
    else
        tt = ((t1 - t2) / Math.log((t1 - t3) / (t2 - t3))) / 50;
    return Utils.roundHalfUp(Math.pow(tt, type.n) * type.qn * Number(values.sectionCount), 0);
}

// Litres per hour, from the already rounded heat output.
function waterFlow(power, values) {
    return Utils.roundHalfUp(power / (Number(values.tempIn) - Number(values.tempOut)) * 0.86, 0);
}

// Kilograms as text with one decimal.
function netWeight(model, values) {
    var type = chosenType(model, values);
    var sections = Number(values.sectionCount);
    var onFeet = feet(values);
    return Utils.fixedText(type.m0 * (sections - onFeet) + type.m1 * onFeet, 1);
}

function colourText(values) {
    if (values.colorType != 0 && values.colorType != 1)
        return COLORTYPES[values.colorType].text;
    if (values.colorType == 0)
        return "окрашенный в стандартный цвет - " + STDCOLORS[values.stdColor].text;
    return "окрашенный в цвет по " + ralName(values) + (values.patina ? " с патинированием" : "");
}

function caption(model, values) {
    return captionWith(model, values, articul(model, values));
}

// The caption around an article code already made: the calculation makes it once for both.
// One join instead of a chain of additions, each of which would make a new text.
function captionWith(model, values, code) {
    var type = chosenType(model, values);
    var sections = Number(values.sectionCount);
    var power = calcPower(model, values);
    return ["Чугунный радиатор KALVOR ", code, ", ",
            sections, " секций (", feet(values), " секции с ножками), ",
            "высотой ", type.h, " мм, ",
            "шириной ", type.w, " мм, ",
            "длиной ", type.d * sections, " мм, ",
            colourText(values),
            ", ",
            "подключение ", (values.connectionType == 0 ? "1/2\u2033" : "3/4\u2033"), ", ",
            "тепловая мощность при температуре теплоносителя ", values.tempIn, "/", values.tempOut, " \u00b0\u0421, ",
            "температуре в помещении ", values.tempAir, " \u00b0\u0421 - ", power, " Вт, ",
            "расход воды - ", waterFlow(power, values), " л/час. ",
            "Вес нетто ", netWeight(model, values), " кг."].join("");
}

// Euro for the whole radiator, not rounded.
function calcPrice(model, values) {
    var sections = Number(values.sectionCount);
    var price = sections * (chosenType(model, values).price + COLORTYPES[values.colorType].price);
    if (values.colorType == 1 && values.patina)
        price += PATINA_PRICE * sections;
    return price;
}

function inCatalogue(model, values) {
    if (!model || !chosenType(model, values) || !COLORTYPES[values.colorType])
        return false;
    if (values.colorType == 0)
        return STDCOLORS[values.stdColor] !== undefined;
    if (values.colorType == 1)
        return Ral.RAL[values.ralColor] !== undefined;
    return true;
}

// Adds `id` and `foots` to values, then returns the result row with every field
// of values copied over it, so an `amount` that values carries is kept. Returns
// null, instead of failing halfway, for a choice that the catalogue does not have.
function calculate(id, values) {
    var model = preparedModel(id, values);
    if (!model)
        return null;
    var code = articul(model, values);
    var result = {
        articul: code,
        caption: captionWith(model, values, code),
        price: calcPrice(model, values),
        amount: 1
    };
    // by a key list: this engine walks an object several times slower with for-in
    var keys = Object.keys(values);
    for (var i = 0; i < keys.length; ++i)
        result[keys[i]] = values[keys[i]];
    return result;
}

// The same row as calculate gives, made in values itself, for a caller that hands over a
// record of its own: opening a project makes thousands of rows, and each copy counts. `made`,
// when given, keeps what was made for each parameter set: a project's rows repeat a few sets,
// and the caption is the costly part of a row.
function calculatedRow(id, values, made) {
    var model = preparedModel(id, values);
    if (!model)
        return null;
    var key = made ? parameterKey(id, values) : "";
    var texts = made && made.hasOwnProperty(key) ? made[key] : null;
    if (!texts) {
        var code = values.articul !== undefined ? values.articul : articul(model, values);
        texts = {
            articul: code,
            caption: values.caption !== undefined ? values.caption : captionWith(model, values, code),
            price: values.price !== undefined ? values.price : calcPrice(model, values)
        };
        if (made)
            made[key] = texts;
    }
    values.articul = texts.articul;
    values.caption = texts.caption;
    values.price = texts.price;
    if (values.amount === undefined)
        values.amount = 1;
    return values;
}

// Everything a row's article code, caption and price follow from.
function parameterKey(id, values) {
    var key = String(id);
    for (var i = 0; i < RADIATOR_KEYS.length; ++i)
        key += " " + values[RADIATOR_KEYS[i]];
    return key;
}

// The catalogue model of a choice, after adding `id` and `foots` to values; null for a
// choice that the catalogue does not have.
function preparedModel(id, values) {
    var model = getElementById(id);
    if (!inCatalogue(model, values))
        return null;
    values.id = id;
    values.foots = footsCount(Number(values.sectionCount));
    return model;
}

// Replaces the one row of the calculation list of `panel` (the result panel), keeping the
// amount typed into it, and brings the calculation tab to the front.
function calculateResult(panel, id, values) {
    if (id < 0)
        return;
    var record = calculate(id, values);
    if (!record)
        return;
    var list = panel.model;
    if (list.count === 0) {
        list.append(record);
    } else {
        record.amount = list.get(0).amount;
        list.set(0, record);
    }
    panel.currentTab = 0;
}

// The parameter record's keys, as a radiator row of a project file holds them.
var RADIATOR_KEYS = ["modelType", "sectionCount", "colorType", "connectionType", "stdColor",
                     "ralColor", "patina", "tempIn", "tempOut", "tempAir"];

function isWholeNumber(v, min, max) {
    return typeof v === "number" && Math.floor(v) === v && v >= min && v <= max;
}

// The section count as the sections list shows it, or null. Older files may hold a number.
function sectionText(v) {
    if (isWholeNumber(v, MIN_SECTIONS, MAX_SECTIONS))
        return String(v);
    if (typeof v === "string" && /^\d+$/.test(v) && String(parseInt(v, 10)) === v
            && isWholeNumber(parseInt(v, 10), MIN_SECTIONS, MAX_SECTIONS))
        return v;
    return null;
}

// The parameter record of a stored radiator row, or null when the parameter panel could
// never have produced it: such a row is not computed at all.
function storedRadiatorValues(stored) {
    var model = getElementById(stored.id);
    if (!model || !isWholeNumber(stored.modelType, 0, model.types.length - 1))
        return null;
    var sections = sectionText(stored.sectionCount);
    if (sections === null)
        return null;
    if (!isWholeNumber(stored.colorType, 0, COLORTYPES.length - 1)
            || !isWholeNumber(stored.stdColor, 0, STDCOLORS.length - 1)
            || !isWholeNumber(stored.ralColor, 0, Ral.RAL.length - 1)
            || typeof stored.patina !== "boolean"
            || !isWholeNumber(stored.connectionType, 0, 1))
        return null;
    // the temperature boxes' limits, and flow > return > room as the panel keeps them
    if (!isWholeNumber(stored.tempIn, 41, 110) || !isWholeNumber(stored.tempOut, 40, 109)
            || !isWholeNumber(stored.tempAir, 10, 50)
            || !(stored.tempIn > stored.tempOut && stored.tempOut > stored.tempAir))
        return null;
    var values = {};
    for (var k = 0; k < RADIATOR_KEYS.length; ++k)
        values[RADIATOR_KEYS[k]] = stored[RADIATOR_KEYS[k]];
    values.sectionCount = sections;
    return values;
}

// The project list row rebuilt from the current catalogues for a row of a project file
// (`position`: the rows before it in the list), or null for a row left out. `made` is
// calculatedRow's, for the rows of one file.
function loadedRow(stored, position, made) {
    if (stored === null || typeof stored !== "object" || Array.isArray(stored))
        return null;
    if (typeof stored.isAddons !== "boolean"
            || !isWholeNumber(stored.amount, 1, AddonsCatalogue.MAX_AMOUNT))
        return null;
    var row = null;
    if (stored.isAddons) {
        row = typeof stored.articul === "string"
                ? AddonsCatalogue.specRow(stored.articul, position, stored.amount) : null;
    } else {
        var values = storedRadiatorValues(stored);
        row = values ? calculatedRow(stored.id, values, made) : null;
        if (row) {
            row.isAddons = false;
            row.amount = stored.amount;
        }
    }
    return row ? withPlace(row, stored) : null;
}

// The room a stored row names (its id; whether the project has it is the list's to say) and
// its own discount; a value that cannot be either is none.
function withPlace(row, stored) {
    row.room = isWholeNumber(stored.room, 1, 1000000000) ? stored.room : 0;
    var discount = Terms.storedPercent(stored.discount);
    row.hasDiscount = discount !== null;
    row.discount = discount === null ? 0 : discount;
    return row;
}

// The project list's rows (plain records) as the project data record holds them, with prices
// and sums as texts with one decimal in the currency given (1 keeps euro), and their total;
// the sums after the discounts of `terms` (null: none) and the rows' own. A row keeps its
// room and its own discount where it has them.
function recordSpec(rows, currency, eur, usd, terms) {
    var spec = [];
    var total = 0;
    for (var i = 0; i < rows.length; ++i) {
        var row = rows[i];
        var isAddons = !!row.isAddons;
        var r = {
            id: isAddons ? i : row.id,
            idstr: i + 1,
            articul: row.articul,
            amount: row.amount,
            caption: row.caption,
            isAddons: isAddons
        };
        if (!isAddons) {
            for (var k = 0; k < RADIATOR_KEYS.length; ++k)
                r[RADIATOR_KEYS[k]] = row[RADIATOR_KEYS[k]];
        }
        if (row.room)
            r.room = row.room;
        if (row.hasDiscount)
            r.discount = row.discount;
        var summ = Terms.rowSum(row, terms || null, currency, eur, usd);
        total += summ;
        r.price = Utils.splitDigits(Currency.fromEuro(Number(row.price), currency, eur, usd), 1);
        r.summ = Utils.splitDigits(summ, 1);
        spec.push(r);
    }
    return { spec: spec, total: Utils.splitDigits(total, 1) };
}
