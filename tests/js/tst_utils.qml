import QtQuick 2.0
import QtTest 1.0
import "../../js/utils.js" as Utils

TestCase {
    name: "Utils"

    function test_roundHalfUp_data() {
        return [
            // binary products just below the half that they stand for
            { tag: "137.5 * 59.16", value: 137.5 * 59.16, digits: 0, expected: 8135 },
            { tag: "1.15 * 3", value: 1.15 * 3, digits: 1, expected: 3.5 },
            { tag: "0.15 * 3", value: 0.15 * 3, digits: 1, expected: 0.5 },
            { tag: "1.005", value: 1.005, digits: 2, expected: 1.01 },
            { tag: "2.675", value: 2.675, digits: 2, expected: 2.68 },
            { tag: "4.35 * 100", value: 4.35 * 100, digits: 0, expected: 435 },
            // plain halves and non-halves
            { tag: "0.5", value: 0.5, digits: 0, expected: 1 },
            { tag: "2.5", value: 2.5, digits: 0, expected: 3 },
            { tag: "2.4999", value: 2.4999, digits: 0, expected: 2 },
            { tag: "57855.35", value: 718.7 * 80.5, digits: 0, expected: 57855 },
            { tag: "999.96 to one decimal", value: 999.96, digits: 1, expected: 1000 },
            { tag: "9.95 to one decimal", value: 9.95, digits: 1, expected: 10 },
            { tag: "tiny", value: 1e-20, digits: 1, expected: 0 },
            { tag: "large", value: 123456789012345, digits: 0, expected: 123456789012345 },
            { tag: "-2.5 goes up", value: -2.5, digits: 0, expected: -2 },
            { tag: "-2.6", value: -2.6, digits: 0, expected: -3 },
            { tag: "absent digits", value: 12.5, digits: undefined, expected: 13 },
            { tag: "negative digits", value: 12.5, digits: -1, expected: 13 }
        ];
    }

    function test_roundHalfUp(data) {
        compare(Utils.roundHalfUp(data.value, data.digits), data.expected);
    }

    // The quick path must give exactly what the decimal rule gives wherever it answers:
    // prices times rates and amounts, near-halves, grouping boundaries, negatives.
    function test_quickRoundingAgreesWithTheDecimalRule() {
        var seed = 12345;
        function next() {
            seed = (seed * 1103515245 + 12345) % 2147483648;
            return seed / 2147483648;
        }
        var answered = 0;
        for (var i = 0; i < 20000; ++i) {
            var price = Math.round(next() * 1000000) / 100;
            var factor = [1, 59.16, 48.96, 89.9871 * 1.02, 1 / 59.16][i % 5];
            var value = price * factor * (1 + (i % 7)) * (i % 11 === 0 ? -1 : 1);
            if (i % 13 === 0)
                value = Math.floor(value) + 0.5;
            for (var d = 0; d <= 2; ++d) {
                var quick = Utils.nearestDigits(value, d);
                if (!quick)
                    continue;
                ++answered;
                var exact = Utils.decimalDigits(value, d);
                if (quick.negative !== exact.negative || quick.whole !== exact.whole
                        || quick.fraction !== exact.fraction)
                    fail(value + " to " + d + " decimals: " + JSON.stringify(quick) + " against "
                         + JSON.stringify(exact));
                // the texts and numbers made by arithmetic from the quick path, too
                var text = (exact.negative ? "-" : "") + exact.whole
                        + (exact.fraction.length ? "." + exact.fraction : "");
                if (Utils.splitDigits(value, d) !== Utils.groupedDigits(exact)
                        || Utils.roundHalfUp(value, d) !== Number(text))
                    fail(value + " to " + d + " decimals: " + Utils.splitDigits(value, d) + ", "
                         + Utils.roundHalfUp(value, d) + " against " + text);
            }
        }
        verify(answered > 50000);
    }

    function test_splitDigits_data() {
        return [
            { tag: "57855", value: 57855, digits: 0, expected: "57 855" },
            { tag: "718.7", value: 718.7, digits: 1, expected: "718.7" },
            { tag: "1412.18", value: 1412.18, digits: 1, expected: "1 412.2" },
            { tag: "178.98", value: 178.98, digits: 1, expected: "179.0" },
            { tag: "12", value: 12, digits: 1, expected: "12.0" },
            { tag: "1234567", value: 1234567, digits: 0, expected: "1 234 567" },
            { tag: "999", value: 999, digits: undefined, expected: "999" },
            { tag: "999.96", value: 999.96, digits: 1, expected: "1 000.0" },
            { tag: "8134.5 seen", value: 137.5 * 59.16, digits: 0, expected: "8 135" },
            { tag: "0", value: 0, digits: 1, expected: "0.0" },
            { tag: "0.04", value: 0.04, digits: 1, expected: "0.0" },
            { tag: "1000", value: 1000, digits: 0, expected: "1 000" },
            { tag: "100000", value: 100000, digits: 0, expected: "100 000" },
            { tag: "12345.0", value: 12345, digits: 1, expected: "12 345.0" },
            { tag: "11327", value: 11327, digits: 1, expected: "11 327.0" },
            { tag: "negative", value: -1234.56, digits: 1, expected: "-1 234.6" },
            { tag: "-0.01 is no negative zero", value: -0.01, digits: 1, expected: "0.0" },
            { tag: "text of a number", value: "1412.18", digits: 1, expected: "1 412.2" },
            { tag: "no number", value: undefined, digits: 1, expected: "" }
        ];
    }

    function test_splitDigits(data) {
        compare(Utils.splitDigits(data.value, data.digits), data.expected);
    }

    function test_fixedText() {
        compare(Utils.fixedText(8.3 * 8 + 9.3 * 2, 1), "85.0");
        compare(Utils.fixedText(2.2 * 18 + 2.5 * 4, 1), "49.6");
        compare(Utils.fixedText(1234.56, 1), "1234.6");
    }

    function test_currencyToStr_data() {
        return [
            { tag: "rouble", code: 0, expected: "руб." },
            { tag: "euro", code: 1, expected: "евро" },
            { tag: "dollar", code: 2, expected: "USD" },
            { tag: "3", code: 3, expected: "" },
            { tag: "-1", code: -1, expected: "" },
            { tag: "absent", code: undefined, expected: "" }
        ];
    }

    function test_currencyToStr(data) {
        compare(Utils.currencyToStr(data.code), data.expected);
    }

    function test_dateToStr_data() {
        return [
            { tag: "date", date: new Date(2015, 2, 5), expected: "05.03.2015" },
            { tag: "date late in the day", date: new Date(2015, 11, 31, 23, 59, 59), expected: "31.12.2015" },
            { tag: "year below 1000", date: (function() { var d = new Date(2000, 0, 1); d.setFullYear(987, 6, 9); return d; })(), expected: "09.07.0987" },
            { tag: "ISO date-time text", date: "2014-07-15T00:00:00", expected: "15.07.2014" },
            { tag: "ISO text late in the day", date: "2014-07-15T23:59:59", expected: "15.07.2014" },
            { tag: "ISO date text", date: "2015-03-05", expected: "05.03.2015" },
            { tag: "ISO text with milliseconds", date: "2015-03-05T10:20:30.456", expected: "05.03.2015" },
            { tag: "ISO text in UTC", date: new Date(2015, 2, 5, 0, 30).toISOString(), expected: "05.03.2015" },
            { tag: "ISO text with an offset", date: "2015-03-05T12:00:00+00:00", expected: "05.03.2015" },
            { tag: "ISO text followed by other text", date: "2015-03-05 and more", expected: "" },
            { tag: "impossible ISO text", date: "2015-02-30T00:00:00", expected: "" },
            { tag: "invalid date", date: new Date(NaN), expected: "" },
            { tag: "empty text", date: "", expected: "" },
            { tag: "absent", date: undefined, expected: "" }
        ];
    }

    function test_dateToStr(data) {
        compare(Utils.dateToStr(data.date), data.expected);
    }

    function test_parceDate_valid_data() {
        return [
            { tag: "05.03.2015", text: "05.03.2015", year: 2015, month: 2, day: 5 },
            { tag: "leap day", text: "29.02.2016", year: 2016, month: 1, day: 29 },
            { tag: "31.12.1999", text: "31.12.1999", year: 1999, month: 11, day: 31 },
            { tag: "two-digit year stays", text: "01.01.0099", year: 99, month: 0, day: 1 }
        ];
    }

    function test_parceDate_valid(data) {
        var date = Utils.parceDate(data.text);
        compare(date.getFullYear(), data.year);
        compare(date.getMonth(), data.month);
        compare(date.getDate(), data.day);
        compare(date.getHours(), 0);
        compare(date.getMinutes(), 0);
        compare(Utils.dateToStr(date), data.text);
    }

    function test_parceDate_fallback_data() {
        return [
            { tag: "empty", text: "" },
            { tag: "absent", text: undefined },
            { tag: "30 February", text: "30.02.2015" },
            { tag: "29 February of a common year", text: "29.02.2015" },
            { tag: "month 13", text: "01.13.2015" },
            { tag: "day 0", text: "00.05.2015" },
            { tag: "year 0", text: "01.01.0000" },
            { tag: "no year", text: "01.01." },
            { tag: "unfilled mask", text: "  .  .    " },
            { tag: "single-digit day", text: "5.03.2015" },
            { tag: "letters", text: "ab.cd.efgh" }
        ];
    }

    // A text that is no date gives the current date and time.
    function test_parceDate_fallback(data) {
        var before = Date.now();
        var date = Utils.parceDate(data.text);
        var after = Date.now();
        verify(date.getTime() >= before && date.getTime() <= after,
               "expected now, got " + date);
    }
}
