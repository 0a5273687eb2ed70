import QtQuick 2.0
import QtTest 1.0
import "../../js/currency.js" as Currency
import "../../js/utils.js" as Utils

// The conversion takes the display currency and the rates as the main window holds them.
TestCase {
    name: "Currency"

    function test_fromEuro_data() {
        return [
            { tag: "roubles", currency: 0, eur: 80.5, usd: 1, euro: 718.7, expected: 57855, shown: "57 855" },
            { tag: "euro", currency: 1, eur: 80.5, usd: 1, euro: 718.7, expected: 718.7, shown: "718.7", digits: 1 },
            { tag: "dollars", currency: 2, eur: 80, usd: 60, euro: 45, expected: 60, shown: "60" },
            { tag: "dollars rounded", currency: 2, eur: 91.79, usd: 83.41, euro: 123.4, expected: 136, shown: "136" },
            { tag: "half rouble seen, below in binary", currency: 0, eur: 59.16, usd: 1, euro: 137.5, expected: 8135, shown: "8 135" },
            { tag: "accessory price", currency: 0, eur: 59.16, usd: 1, euro: 95, expected: 5620, shown: "5 620" },
            { tag: "print example", currency: 0, eur: 91.79, usd: 1, euro: 123.4, expected: 11327, shown: "11 327" },
            { tag: "unknown code as euro", currency: 5, eur: 80, usd: 60, euro: 12.34, expected: 12.34, shown: "12.3", digits: 1 }
        ];
    }

    function test_fromEuro(data) {
        var converted = Currency.fromEuro(data.euro, data.currency, data.eur, data.usd);
        compare(converted, data.expected);
        compare(Utils.splitDigits(converted, data.digits), data.shown);
    }

    // the price is rounded before it is multiplied, so a total is the sum of its row sums
    function test_rowSum_data() {
        return [
            { tag: "roubles", currency: 0, eur: 80.5, usd: 60, price: 718.7, amount: 2, expected: 115710 },
            { tag: "rouble price rounded first", currency: 0, eur: 59.16, usd: 1, price: 137.5, amount: 3, expected: 24405 },
            { tag: "euro", currency: 1, eur: 80.5, usd: 60, price: 718.7, amount: 2, expected: 1437.4 },
            { tag: "dollars", currency: 2, eur: 80, usd: 60, price: 45, amount: 7, expected: 420 },
            { tag: "texts as a list gives them", currency: 0, eur: 80.5, usd: 60, price: "718.7", amount: "2", expected: 115710 }
        ];
    }

    function test_rowSum(data) {
        compare(Currency.rowSum(data.price, data.amount, data.currency, data.eur, data.usd),
                data.expected);
    }

    function test_fromRur_data() {
        return [
            { tag: "roubles", currency: 0, roubles: 8050, expected: 8050 },
            { tag: "euro", currency: 1, roubles: 8050, expected: 100 },
            { tag: "dollars", currency: 2, roubles: 6000, expected: 100 },
            { tag: "not rounded", currency: 1, roubles: 100, expected: 100 / 80.5 }
        ];
    }

    function test_fromRur(data) {
        compare(Currency.fromRur(data.roubles, data.currency, 80.5, 60), data.expected);
    }
}
