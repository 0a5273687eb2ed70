.pragma library
.import "rooms.js" as Rooms
.import "terms.js" as Terms
.import "utils.js" as Utils

// The printed and exported quote beyond its rows: a group line before each room's rows with
// the room's figures, each row's price after its discount, and under the total the sums with
// and without VAT and the date the offer holds until: keys of the record that the print
// template and the office fillers read, money as texts with one decimal like its prices.

// `list`: the project list as it stands: rows (its records, in its order), rooms, roomFigures,
// terms, discountShown, total, currency, eur, usd, and the currency's name.
function withTerms(record, list) {
    var rows = list.rows;
    var spec = record.spec;
    if (list.discountShown) {
        for (var i = 0; i < rows.length && i < spec.length; ++i) {
            var p = Terms.rowPrices(rows[i], list.terms, list.currency, list.eur, list.usd);
            spec[i].discountText = p.discount > 0 || rows[i].hasDiscount
                    ? Terms.percentText(p.discount) : "";
            spec[i].discountPrice = Utils.splitDigits(p.after, 1);
        }
    }
    if (list.rooms.length > 0)
        record.spec = withGroupLines(spec, rows, list);
    record.discounted = list.discountShown ? "1" : "";
    var terms = list.terms;
    record.termsShown = terms ? "1" : "";
    record.discountLine = terms && terms.discount > 0
            ? "Скидка на проект: " + Terms.percentText(terms.discount) + " %" : "";
    record.validityLine = terms && terms.validUntil !== ""
            ? "Предложение действительно до " + terms.validUntil : "";
    if (terms) {
        var sums = Terms.vatSums(list.total, terms, list.currency);
        record.netTotal = Utils.splitDigits(sums.net, 1);
        record.vatTotal = Utils.splitDigits(sums.vat, 1);
        record.grossTotal = Utils.splitDigits(sums.gross, 1);
        record.vatLabel = Terms.vatLabel(terms) + (terms.vatIncluded ? " (в том числе)" : "");
        record.termsLines = Terms.termsLines(terms, sums, list.currencyName, 1).join("\n");
    } else {
        record.termsLines = "";
    }
    return record;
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
    var b = Rooms.balance(room.load, figures.power);
    return {
        groupLine: true,
        idstr: "",
        articul: "",
        caption: Rooms.groupText(room, figures.power, sum),
        amount: "",
        price: "",
        summ: "",
        discountText: "",
        discountPrice: "",
        roomName: room.name,
        roomLoad: room.load,
        roomPower: figures.power,
        roomDifference: b ? b.difference : 0,
        roomSum: Utils.splitDigits(figures.sum, 1)
    };
}
