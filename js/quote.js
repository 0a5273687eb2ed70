.pragma library
.import "rooms.js" as Rooms
.import "terms.js" as Terms
.import "utils.js" as Utils

// The printed and exported quote beyond its rows: a group line before each room's rows with
// the room's figures; a discounted row's price after its discount, with the price before it
// and the discount in its caption, so that price times amount stays its sum in every
// document; and under the total the sums without and with VAT, the VAT and the date the offer
// holds until, as lines before the project's totals. Money as texts with one decimal like the
// prices.

// `list`: the project list as it stands: rows (its records, in its order), rooms, roomFigures,
// terms, total, currency, eur, usd, and the currency's name.
function withTerms(record, list) {
    var rows = list.rows;
    var spec = record.spec;
    for (var i = 0; i < rows.length && i < spec.length; ++i) {
        var p = Terms.rowPrices(rows[i], list.terms, list.currency, list.eur, list.usd);
        if (!(p.discount > 0))
            continue;
        spec[i].caption = String(spec[i].caption) + "\n" + discountNote(p, list.currencyName);
        spec[i].price = Utils.splitDigits(p.after, 1);
    }
    if (list.rooms.length > 0)
        record.spec = withGroupLines(spec, rows, list);
    var lines = list.terms ? termsLines(list) : [];
    if (record.totals)
        lines.push(record.totals);
    record.totals = lines.join("\n");
    return record;
}

// "Цена без скидки: 1 000.0 руб., скидка 10 %"
function discountNote(prices, currencyName) {
    return "Цена без скидки: " + Utils.splitDigits(prices.price, 1) + " " + currencyName
            + ", скидка " + Terms.percentText(prices.discount) + "\u00a0%";
}

function termsLines(list) {
    return Terms.termsLines(list.terms, Terms.vatSums(list.total, list.terms, list.currency),
                            list.currencyName, 1);
}

// The rows with a group line before each room's rows, a room without rows in its place too.
function withGroupLines(spec, rows, list) {
    var out = [];
    var at = 0;
    while (at < rows.length && !rows[at].room)
        out.push(spec[at++]);
    for (var k = 0; k < list.rooms.length; ++k) {
        var room = list.rooms[k];
        var f = list.roomFigures[room.id] || { count: 0, power: 0, sum: 0 };
        out.push(groupLine(room, f, list.currencyName));
        while (at < rows.length && rows[at].room === room.id)
            out.push(spec[at++]);
    }
    while (at < rows.length)
        out.push(spec[at++]);
    return out;
}

function groupLine(room, figures, currencyName) {
    var sum = Utils.splitDigits(figures.sum, 1) + " " + currencyName;
    return {
        groupLine: true,
        idstr: "",
        articul: "",
        caption: Rooms.groupText(room, figures.power, sum),
        amount: "",
        price: "",
        summ: ""
    };
}
