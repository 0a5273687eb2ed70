.pragma library
.import "currency.js" as Currency
.import "utils.js" as Utils

// The dealer's terms of a quote: a discount in per cent for the whole project, which a row's
// own discount overrides; VAT at a rate, the prices taken with it or without it; the date the
// offer holds until.
//
// Money is rounded by the program's one rule (Utils.roundHalfUp, halves upwards) to the unit
// the program shows it in: whole roubles and dollars, as fromEuro gives them, and tenths of a
// euro, so that the figures on the screen and on paper add up as they are written.
// A discount is taken off the unit price, which is then rounded: the quote's unit price after
// the discount times the amount is its row sum, to the unit. VAT is taken once, on the sum of
// the row sums, not row by row: the sum without VAT, the VAT and the sum with VAT then add up
// exactly and the VAT is the rate of the sum the quote states; a sum of rounded VATs per row
// would drift from it by up to half a unit per row.

var DEFAULT_VAT_RATE = 20;
var VALIDITY_DAYS = 14;

// The decimals of money in the display currency: whole roubles and dollars (as fromEuro
// gives them), tenths of a euro (as a euro amount is shown).
function moneyDigits(currency) {
    return currency === 1 ? 1 : 0;
}

// A percentage typed by the user ("12,5" or "12.5"), 0 to 100, or null.
function percentFromText(text) {
    var t = String(text === undefined || text === null ? "" : text).trim().replace(",", ".");
    if (!/^\d+(\.\d+)?$/.test(t))
        return null;
    var value = Utils.roundHalfUp(Number(t), 2);
    return value >= 0 && value <= 100 ? value : null;
}

// A percentage as the program writes it: "12.5", "10".
function percentText(value) {
    var v = Utils.roundHalfUp(Number(value), 2);
    return Utils.fixedText(v, v === Math.floor(v) ? 0 : (v * 10 === Math.floor(v * 10) ? 1 : 2));
}

// A percentage from a file: a number from 0 to 100, else null.
function storedPercent(value) {
    return typeof value === "number" && isFinite(value) && value >= 0 && value <= 100
            ? Utils.roundHalfUp(value, 2) : null;
}

// The discount in effect on a row (its own, else the project's), in per cent.
function rowDiscount(row, terms) {
    if (row.hasDiscount)
        return Number(row.discount);
    return terms ? terms.discount : 0;
}

// A unit price in the display currency after a discount in per cent: unchanged without one.
function discounted(price, discount, currency) {
    if (!(discount > 0))
        return price;
    return Utils.roundHalfUp(price * (100 - discount) / 100, moneyDigits(currency));
}

// A row's unit price in the display currency before and after its discount, and its sum.
function rowPrices(row, terms, currency, eur, usd) {
    var price = Currency.fromEuro(Number(row.price), currency, eur, usd);
    var discount = rowDiscount(row, terms);
    var after = discounted(price, discount, currency);
    return { price: price, discount: discount, after: after, sum: after * Number(row.amount) };
}

// The sum of a row after its discount, in the display currency.
function rowSum(row, terms, currency, eur, usd) {
    if (!row.hasDiscount && !(terms && terms.discount > 0))
        return Currency.rowSum(row.price, row.amount, currency, eur, usd);
    return rowPrices(row, terms, currency, eur, usd).sum;
}

// Sum without VAT, VAT and sum with VAT of a total of row sums, as money: prices with VAT
// hold it (total × rate / (100 + rate)), prices without it have it added (total × rate / 100).
function vatSums(total, terms, currency) {
    var digits = moneyDigits(currency);
    var sum = Utils.roundHalfUp(total, digits);
    var rate = terms.vatRate;
    if (terms.vatIncluded) {
        var held = Utils.roundHalfUp(sum * rate / (100 + rate), digits);
        return { net: Utils.roundHalfUp(sum - held, digits), vat: held, gross: sum };
    }
    var added = Utils.roundHalfUp(sum * rate / 100, digits);
    return { net: sum, vat: added, gross: Utils.roundHalfUp(sum + added, digits) };
}

function vatLabel(terms) {
    return "НДС " + percentText(terms.vatRate) + " %";
}

// The VAT's caption beside its sum: "НДС 20 % (в том числе):" where the prices hold it.
function vatCaption(terms) {
    return vatLabel(terms) + (terms.vatIncluded ? " (в том числе):" : ":");
}

// "Скидка на проект: 5 %", or empty without a project discount.
function discountLine(terms) {
    return terms.discount > 0 ? "Скидка на проект: " + percentText(terms.discount) + " %" : "";
}

// "Предложение действительно до 18.01.2027", or empty without a date.
function validityLine(terms) {
    return terms.validUntil !== "" ? "Предложение действительно до " + terms.validUntil : "";
}

// The terms of a new quote: the dealer's VAT from the settings, valid for two weeks from today.
function defaultTerms(vatRate, vatIncluded, today) {
    var until = new Date(today.getFullYear(), today.getMonth(), today.getDate() + VALIDITY_DAYS);
    return { discount: 0, vatRate: vatRate === null ? DEFAULT_VAT_RATE : vatRate,
             vatIncluded: vatIncluded, validUntil: Utils.dateToStr(until) };
}

// "yyyy-MM-dd" of a "dd.MM.yyyy" text, as a file keeps the date; "" for none.
function fileDateText(text) {
    var s = Utils.dateToStr(text);
    return s === "" ? "" : s.substr(6) + "-" + s.substr(3, 2) + "-" + s.substr(0, 2);
}

// The terms as a project file keeps them.
function storedTerms(terms) {
    return { discount: terms.discount, vatRate: terms.vatRate, vatIncluded: terms.vatIncluded,
             validUntil: fileDateText(terms.validUntil) };
}

// The terms of a project file, or null when it has none; what cannot be read takes its default.
function readTerms(stored, vatRate, vatIncluded) {
    if (stored === null || typeof stored !== "object" || Array.isArray(stored))
        return null;
    var discount = storedPercent(stored.discount);
    var rate = storedPercent(stored.vatRate);
    return {
        discount: discount === null ? 0 : discount,
        vatRate: rate === null ? (vatRate === null ? DEFAULT_VAT_RATE : vatRate) : rate,
        vatIncluded: typeof stored.vatIncluded === "boolean" ? stored.vatIncluded : vatIncluded,
        validUntil: typeof stored.validUntil === "string" ? Utils.dateToStr(stored.validUntil) : ""
    };
}

function sameTerms(a, b) {
    if (!a || !b)
        return !a && !b;
    return a.discount === b.discount && a.vatRate === b.vatRate
            && a.vatIncluded === b.vatIncluded && a.validUntil === b.validUntil;
}

// What the terms add under the total of a printed or exported quote, line by line.
function termsLines(terms, sums, currencyName, decimals) {
    var lines = [discountLine(terms)];
    lines.push("Сумма без НДС: " + Utils.splitDigits(sums.net, decimals) + " " + currencyName);
    lines.push(vatCaption(terms) + " " + Utils.splitDigits(sums.vat, decimals) + " "
               + currencyName);
    lines.push("Сумма с НДС: " + Utils.splitDigits(sums.gross, decimals) + " " + currencyName);
    lines.push(validityLine(terms));
    return lines.filter(function (line) { return line !== ""; });
}
