.import "utils.js" as Utils

// Not a library on purpose: it runs in the importing component's context and
// reads `currency`, `eur` and `usd` of `mainWindow` (the root of main.qml) at
// the moment of each call, so every shown amount follows a change of currency
// or rate. A test declares its own object with the id `mainWindow`.

// Roubles and dollars in whole units; euro as they are.
function fromEuro(e) {
    return fromEuroAt(e, mainWindow.currency, mainWindow.eur, mainWindow.usd);
}

// fromEuro with the currency and rates given, for a caller that converts many amounts at once.
function fromEuroAt(e, currency, eur, usd) {
    switch (currency) {
    case 0:
        return Utils.roundHalfUp(e * eur, 0);
    case 2:
        return Utils.roundHalfUp(e * eur / usd, 0);
    default:
        return e;
    }
}

function fromRur(e) {
    switch (mainWindow.currency) {
    case 1:
        return e / mainWindow.eur;
    case 2:
        return e / mainWindow.usd;
    default:
        return e;
    }
}
