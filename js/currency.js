.pragma library
.import "utils.js" as Utils

// Conversion from the euro prices into the display currency. `currency`, `eur` and `usd` are
// the main window's; a binding that shows an amount passes them, so it follows their changes.

// Roubles and dollars in whole units; euro as they are.
function fromEuro(e, currency, eur, usd) {
    switch (currency) {
    case 0:
        return Utils.roundHalfUp(e * eur, 0);
    case 2:
        return Utils.roundHalfUp(e * eur / usd, 0);
    default:
        return e;
    }
}

function fromRur(e, currency, eur, usd) {
    switch (currency) {
    case 1:
        return e / eur;
    case 2:
        return e / usd;
    default:
        return e;
    }
}

// The sum of a project list row: its price, converted (so rounded in roubles and dollars),
// times its amount; the total of a list is the sum of these.
function rowSum(price, amount, currency, eur, usd) {
    return fromEuro(Number(price), currency, eur, usd) * Number(amount);
}
