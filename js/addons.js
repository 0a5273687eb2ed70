.pragma library
.import "utils.js" as Utils
.import "currency.js" as Currency

// The accessories catalogue, and adding an accessory to a project list.

// Rows and project files refer to an entry by its article only; the order is the panel's.
// Inch signs: straight quotes in captions, U+201D in sizes.
var ADDONS = [
    { art: "0320-1057S000", caption: "Комплект 3/4\" прямой", color: "темная бронза", size: "1/2\u201d", price: 95 },
    { art: "0320-1057Z000", caption: "Комплект 3/4\" угловой", color: "темная бронза", size: "1/2\u201d", price: 95 },
    { art: "0320-1056S000", caption: "Комплект 3/4\" прямой", color: "темная бронза", size: "1/2\u201d", price: 90 },
    { art: "0320-1056Z000", caption: "Комплект 3/4\" угловой", color: "темная бронза", size: "1/2\u201d", price: 90 },
    { art: "0320-2000V00A", caption: "Комплект 3/4\" угловой", color: "белый RAL9010", size: "1/2\u201d x 3/4\u201d", price: 240 },
    { art: "0320-2000V00P", caption: "Комплект 3/4\" угловой", color: "антрацит", size: "1/2\u201d x 3/4\u201d", price: 240 },
    { art: "0320-2000Z000", caption: "Комплект 3/4\" угловой", color: "бронза", size: "1/2\u201d x 3/4\u201d", price: 235 },
    { art: "0323-2000V00A", caption: "Угловой запорный клапан для радиатора", color: "белый RAL9010", size: "1/2\u201d x 3/4\u201d", price: 90 },
    { art: "0323-2000V00P", caption: "Угловой запорный клапан для радиатора", color: "антрацит", size: "1/2\u201d x 3/4\u201d", price: 90 },
    { art: "0323-2000V00R", caption: "Угловой запорный клапан для радиатора", color: "RAL 1036", size: "1/2\u201d x 3/4\u201d", price: 90 },
    { art: "0323-2000Z000", caption: "Угловой запорный клапан для радиатора", color: "бронза", size: "1/2\u201d x 3/4\u201d", price: 90 },
    { art: "0325-2000V00A", caption: "Угловой клапан для радиатора", color: "белый RAL9010", size: "1/2\u201d x 3/4\u201d", price: 120 },
    { art: "0325-2000V00P", caption: "Угловой клапан для радиатора", color: "чугун", size: "1/2\u201d x 3/4\u201d", price: 120 },
    { art: "0325-2000V00R", caption: "Угловой клапан для радиатора", color: "золотой RAL1036", size: "1/2\u201d x 3/4\u201d", price: 120 },
    { art: "0325-2000Z000", caption: "Угловой клапан для радиатора", color: "бронза", size: "1/2\u201d x 3/4\u201d", price: 115 },
    { art: "0337-1500VC0A", caption: "Угловой клапан для радиатора \u00abретро\u00bb", color: "белый", size: "1/2\u201d", price: 45 },
    { art: "0337-1500Z000", caption: "Угловой клапан для радиатора \u00abретро\u00bb", color: "бронза", size: "1/2\u201d", price: 52 },
    { art: "0338-1500VC0A", caption: "Прямой клапан для радиатора \u00abретро\u00bb", color: "белый", size: "1/2\u201d", price: 45 },
    { art: "0338-1500Z000", caption: "Прямой клапан для радиатора \u00abретро\u00bb", color: "бронза", size: "1/2\u201d", price: 45 },
    { art: "0341-1500VC0A", caption: "Угловой клапан для радиатора \u00abретро\u00bb", color: "белый", size: "1/2\u201d", price: 40 },
    { art: "0341-1500Z000", caption: "Угловой клапан для радиатора \u00abретро\u00bb", color: "бронза", size: "1/2\u201d", price: 42 },
    { art: "0342-1500VC0A", caption: "Прямой клапан для радиатора \u00abретро\u00bb", color: "белый", size: "1/2\u201d", price: 40 },
    { art: "0342-1500Z000", caption: "Прямой клапан для радиатора \u00abретро\u00bb", color: "бронза", size: "1/2\u201d", price: 40 },
    { art: "0491-1500V16A", caption: "Комплект декоративных трубок", color: "белый", size: "L.160 x \u00d8 18-20-1/2\u201d", price: 30 },
    { art: "0491-1500Z160", caption: "Комплект декоративных трубок", color: "бронза", size: "L.160 x \u00d8 18-20-1/2\u201d", price: 50 },
    { art: "0497-1500V16A", caption: "Комплект декоративных трубок", color: "белый", size: "L.160 x \u00d8 18-20-1/2\u201d", price: 40 },
    { art: "0497-1500Z160", caption: "Комплект декоративных трубок", color: "бронза", size: "L.160 x \u00d8 18-20-1/2\u201d", price: 58 }
];

// The name the rest of the scene knows the catalogue by.
var Addons = ADDONS;

var MAX_AMOUNT = 1000000;

function specCaption(entry) {
    return entry.caption + "\nЦвет: " + entry.color + ", размер: " + entry.size;
}

// A fresh record each call, so the catalogue entry itself is never changed; {} for a
// code the catalogue does not have.
function getAddonByArt(art) {
    for (var i = 0; i < ADDONS.length; ++i) {
        var entry = ADDONS[i];
        if (entry.art === art)
            return { art: entry.art, caption: specCaption(entry), color: entry.color,
                     size: entry.size, price: entry.price };
    }
    return {};
}

// The project list row of an accessory, as the panel appends it and as opening a
// project rebuilds it; null for a code the catalogue does not have.
function specRow(art, id, amount) {
    var addon = getAddonByArt(art);
    if (addon.art === undefined)
        return null;
    return { id: id, isAddons: true, articul: addon.art, caption: addon.caption,
             price: addon.price, amount: amount };
}

// Adds amount to row i of list, held at the amount boxes' limit as they hold it. Returns the
// status line's note when the sum was cut, else "".
function mergeAmount(list, i, amount) {
    var sum = Number(list.get(i).amount) + Number(amount);
    var held = Math.min(MAX_AMOUNT, sum);
    list.setProperty(i, "amount", held);
    if (held < sum)
        return "Количество в позиции " + (i + 1) + " ограничено "
                + Utils.splitDigits(MAX_AMOUNT, 0) + " шт.";
    return "";
}

// Entry `index` into the project list of `panel` (the result panel): the same article adds up
// in its row among the rows without a room; otherwise a new row at their end, marked and
// shown on the project list tab. Returns mergeAmount's note.
function addToSpec(panel, index, amount) {
    var entry = ADDONS[index];
    if (entry === undefined)
        return "";
    var list = panel.specModel;
    for (var i = 0; i < list.count; ++i) {
        var row = list.get(i);
        if (row.articul === entry.art && !row.room)
            return mergeAmount(list, i, amount);
    }
    var at = list.addRow(specRow(entry.art, list.count, Number(amount)), 0);
    panel.currentTab = 1;
    panel.showRow(at);
    return "";
}

// The shown price of an entry: whole roubles or dollars, euro as they are, no decimals.
function priceText(entry, currency, eur, usd) {
    return Utils.splitDigits(Currency.fromEuro(entry.price, currency, eur, usd), 0);
}
