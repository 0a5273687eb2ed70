.pragma library
.import "currency.js" as Currency
.import "rooms.js" as Rooms
.import "terms.js" as Terms
.import "utils.js" as Utils

// A table's rows for a paste into a spreadsheet, as tab-separated text and as an HTML table of
// the same cells: a header line, one line per row, the total, then the project's totals.
// Amounts, prices and sums are plain numbers (no group blanks, the given decimal point), so
// that they paste as numbers.

function plainNumber(value, decimals, decimalPoint) {
    return String(Utils.roundHalfUp(value, decimals)).replace(".", decimalPoint);
}

// a cell's text on one line: tabs and line breaks would split the cell
function cellText(value) {
    return value === undefined || value === null ? "" : String(value).replace(/[\t\r\n]+/g, " ");
}

function text(value) {
    return { text: cellText(value), number: false };
}

function number(value, decimals, decimalPoint) {
    return { text: plainNumber(value, decimals, decimalPoint), number: true };
}

// The cells line by line, for a table of the shown figures: rows (records with articul,
// caption, price in euro and amount), currency, eur, usd, currencyName, decimals and figures
// (the project's totals { power, weight, sections }, or null for a table without them); where
// the list has them, rooms with roomFigures (a group line before each room's rows) and terms
// with the list's total (a row's price after its discount, the price before it in its
// caption as in the printed quote, and the VAT sums under the total). The total is that of
// the sums as written, so that a spreadsheet's SUM of them gives it.
function tableCells(table, decimalPoint) {
    var header = ["№", "Артикул", "Наименование", "Кол-во", "Цена, " + table.currencyName,
                  "Сумма, " + table.currencyName].map(text);
    var lines = [header];
    var rows = table.rows;
    var rooms = table.rooms || [];
    var terms = table.terms || null;
    var unit = Math.pow(10, table.decimals);
    var blank = text("");
    // in whole units of the last decimal: exact
    var units = 0;
    var n = 0;
    function rowLine(row) {
        var p = Terms.rowPrices(row, terms, table.currency, table.eur, table.usd);
        var sum = Utils.roundHalfUp(p.sum, table.decimals);
        units += Math.round(sum * unit);
        var caption = p.discount > 0
                ? row.caption + " (цена без скидки " + plainNumber(p.price, table.decimals, decimalPoint)
                  + ", скидка " + Terms.percentText(p.discount) + " %)"
                : row.caption;
        lines.push([number(++n, 0, decimalPoint), text(row.articul), text(caption),
                    number(Number(row.amount), 0, decimalPoint),
                    number(p.after, table.decimals, decimalPoint),
                    number(sum, table.decimals, decimalPoint)]);
    }
    // the rows without a room, then each room's line and rows, as the list holds them
    rows.filter(function (r) { return rooms.length === 0 || !r.room; }).forEach(rowLine);
    rooms.forEach(function (r) {
        var f = (table.roomFigures || {})[r.id];
        // the room's sum in its text: a SUM over the sums column counts every row once
        var sumText = plainNumber(f ? f.sum : 0, table.decimals, decimalPoint) + " "
                + table.currencyName;
        lines.push([blank, blank, text(Rooms.groupText(r, f ? f.power : 0, sumText)), blank,
                    blank, blank]);
        rows.filter(function (row) { return row.room === r.id; }).forEach(rowLine);
    });
    lines.push([blank, blank, blank, blank, text("Итого:"),
                number(units / unit, table.decimals, decimalPoint)]);
    if (terms) {
        var v = Terms.vatSums(table.total, terms, table.currency);
        var sums = [["Сумма без НДС:", v.net], [Terms.vatCaption(terms), v.vat],
                    ["Сумма с НДС:", v.gross]];
        sums.forEach(function (l) {
            lines.push([blank, blank, blank, blank, text(l[0]),
                        number(l[1], table.decimals, decimalPoint)]);
        });
        [Terms.discountLine(terms), Terms.validityLine(terms)].forEach(function (line) {
            if (line !== "")
                lines.push([blank, blank, text(line), blank, blank, blank]);
        });
    }
    var f = table.figures;
    if (f && f.sections > 0) {
        lines.push([blank, blank, text("Тепловая мощность радиаторов, Вт"),
                    number(f.power, 0, decimalPoint), blank, blank]);
        lines.push([blank, blank, text("Вес нетто радиаторов, кг"),
                    number(f.weight, 1, decimalPoint), blank, blank]);
        lines.push([blank, blank, text("Количество секций"),
                    number(f.sections, 0, decimalPoint), blank, blank]);
    }
    return lines;
}

function plainText(lines) {
    return lines.map(function (cells) {
        return cells.map(function (c) { return c.text; }).join("\t");
    }).join("\n") + "\n";
}

function escaped(s) {
    return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
            .replace(/"/g, "&quot;");
}

// the header row as heads, numbers right-aligned
function html(lines) {
    var out = ["<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"];
    for (var i = 0; i < lines.length; ++i) {
        var tag = i === 0 ? "th" : "td";
        var cells = lines[i].map(function (c) {
            return "<" + tag + (c.number ? " align=\"right\"" : "") + ">" + escaped(c.text)
                    + "</" + tag + ">";
        });
        out.push("<tr>" + cells.join("") + "</tr>");
    }
    out.push("</table>");
    return out.join("\n");
}
