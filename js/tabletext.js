.pragma library
.import "currency.js" as Currency
.import "utils.js" as Utils

// A table's rows as tab-separated text with a header line, for a paste into a spreadsheet:
// amounts, prices and sums as plain numbers (no group blanks, the given decimal point).

function plainNumber(value, decimals, decimalPoint) {
    return String(Utils.roundHalfUp(value, decimals)).replace(".", decimalPoint);
}

// a cell's text on one line: tabs and line breaks would split the cell
function cellText(value) {
    return value === undefined || value === null ? "" : String(value).replace(/[\t\r\n]+/g, " ");
}

// rows: list elements or records with articul, caption, price (euro), amount
function tableText(rows, currency, eur, usd, currencyName, decimals, decimalPoint) {
    var lines = [["№", "Артикул", "Наименование", "Кол-во", "Цена, " + currencyName,
                  "Сумма, " + currencyName].join("\t")];
    for (var i = 0; i < rows.length; ++i) {
        var row = rows[i];
        var price = Currency.fromEuro(Number(row.price), currency, eur, usd);
        lines.push([i + 1, cellText(row.articul), cellText(row.caption), Number(row.amount),
                    plainNumber(price, decimals, decimalPoint),
                    plainNumber(Currency.rowSum(row.price, row.amount, currency, eur, usd),
                                decimals, decimalPoint)].join("\t"));
    }
    return lines.join("\n") + "\n";
}
