import QtQuick 2.0
import QtTest 1.0
import "../../js/utils.js" as Utils

TestCase {
    name: "Utils"

    // One table for both results of the rule: the grouped text and the rounded number.
    function test_rounding_data() {
        return [
            // binary products just below the half that they stand for
            { tag: "137.5 * 59.16", value: 137.5 * 59.16, digits: 0, text: "8 135", number: 8135 },
            { tag: "1.15 * 3", value: 1.15 * 3, digits: 1, text: "3.5", number: 3.5 },
            { tag: "0.15 * 3", value: 0.15 * 3, digits: 1, text: "0.5", number: 0.5 },
            { tag: "1.005", value: 1.005, digits: 2, text: "1.01", number: 1.01 },
            { tag: "2.675", value: 2.675, digits: 2, text: "2.68", number: 2.68 },
            { tag: "4.35 * 100", value: 4.35 * 100, digits: 0, text: "435", number: 435 },
            { tag: "57855.35", value: 718.7 * 80.5, digits: 0, text: "57 855", number: 57855 },
            // halves at every digit count, exact in binary and not
            { tag: "0.5", value: 0.5, digits: 0, text: "1", number: 1 },
            { tag: "2.5", value: 2.5, digits: 0, text: "3", number: 3 },
            { tag: "0.25", value: 0.25, digits: 1, text: "0.3", number: 0.3 },
            { tag: "0.05", value: 0.05, digits: 1, text: "0.1", number: 0.1 },
            { tag: "0.125", value: 0.125, digits: 2, text: "0.13", number: 0.13 },
            { tag: "0.005", value: 0.005, digits: 2, text: "0.01", number: 0.01 },
            { tag: "0.0625", value: 0.0625, digits: 3, text: "0.063", number: 0.063 },
            { tag: "1.0005", value: 1.0005, digits: 3, text: "1.001", number: 1.001 },
            { tag: "0.00005", value: 0.00005, digits: 4, text: "0.0001", number: 0.0001 },
            { tag: "1.5e-7", value: 1.5e-7, digits: 7, text: "0.0000002", number: 2e-7 },
            { tag: "5e-8", value: 5e-8, digits: 7, text: "0.0000001", number: 1e-7 },
            { tag: "1.5e-8", value: 1.5e-8, digits: 9, text: "0.000000015", number: 1.5e-8 },
            // not halves
            { tag: "2.4999", value: 2.4999, digits: 0, text: "2", number: 2 },
            { tag: "0.9999999999999999", value: 0.9999999999999999, digits: 0, text: "1", number: 1 },
            { tag: "999.96 to one decimal", value: 999.96, digits: 1, text: "1 000.0", number: 1000 },
            { tag: "9.95 to one decimal", value: 9.95, digits: 1, text: "10.0", number: 10 },
            { tag: "tiny", value: 1e-20, digits: 1, text: "0.0", number: 0 },
            { tag: "smallest double", value: 5e-324, digits: 0, text: "0", number: 0 },
            // negative halves go up, towards zero
            { tag: "-2.5", value: -2.5, digits: 0, text: "-2", number: -2 },
            { tag: "-2.6", value: -2.6, digits: 0, text: "-3", number: -3 },
            { tag: "-0.5", value: -0.5, digits: 0, text: "0", number: 0 },
            { tag: "-0.05", value: -0.05, digits: 1, text: "0.0", number: 0 },
            { tag: "-0.125", value: -0.125, digits: 2, text: "-0.12", number: -0.12 },
            { tag: "-1.005", value: -1.005, digits: 2, text: "-1.00", number: -1 },
            { tag: "-2.675", value: -2.675, digits: 2, text: "-2.67", number: -2.67 },
            { tag: "-1234.56", value: -1234.56, digits: 1, text: "-1 234.6", number: -1234.6 },
            { tag: "-0.01 is no negative zero", value: -0.01, digits: 1, text: "0.0", number: 0 },
            { tag: "-0", value: -0, digits: 1, text: "0.0", number: 0 },
            // beyond 15 digits: the 15 significant digits, then zeros
            { tag: "large", value: 123456789012345, digits: 0, text: "123 456 789 012 345", number: 123456789012345 },
            { tag: "999999999999999.5", value: 999999999999999.5, digits: 0, text: "1 000 000 000 000 000", number: 1e15 },
            { tag: "99999999999999.95", value: 99999999999999.95, digits: 1, text: "100 000 000 000 000.0", number: 1e14 },
            { tag: "18 digits", value: 123456789012345678, digits: 0, text: "123 456 789 012 346 000", number: 123456789012346000 },
            { tag: "1e21", value: 1e21, digits: 0, text: "1 000 000 000 000 000 000 000", number: 1e21 },
            { tag: "1e21 to one decimal", value: 1e21, digits: 1, text: "1 000 000 000 000 000 000 000.0", number: 1e21 },
            { tag: "9.99999999999999e35", value: 9.99999999999999e35, digits: 0,
              text: "999 999 999 999 999 000 000 000 000 000 000 000", number: 9.99999999999999e35 },
            { tag: "2.5e36", value: 2.5e36, digits: 0,
              text: "2 500 000 000 000 000 000 000 000 000 000 000 000", number: 2.5e36 },
            { tag: "1e40", value: 1e40, digits: 0,
              text: "10 000 000 000 000 000 000 000 000 000 000 000 000 000", number: 1e40 },
            // digits as the callers give them
            { tag: "absent digits", value: 12.5, digits: undefined, text: "13", number: 13 },
            { tag: "negative digits", value: 12.5, digits: -1, text: "13", number: 13 },
            { tag: "text of a number", value: "1412.18", digits: 1, text: "1 412.2", number: 1412.2 }
        ];
    }

    function test_rounding(data) {
        compare(Utils.splitDigits(data.value, data.digits), data.text);
        var number = Utils.roundHalfUp(data.value, data.digits);
        compare(number, data.number);
        verify(number !== 0 || 1 / number > 0, "no negative zero");
    }

    function test_noNumber_data() {
        return [
            { tag: "NaN", value: NaN, number: NaN },
            { tag: "Infinity", value: Infinity, number: Infinity },
            { tag: "-Infinity", value: -Infinity, number: -Infinity },
            { tag: "undefined", value: undefined, number: NaN },
            { tag: "text", value: "abc", number: NaN }
        ];
    }

    // No text for what is no number, and the value itself back from roundHalfUp.
    function test_noNumber(data) {
        compare(Utils.splitDigits(data.value, 1), "");
        compare(Utils.fixedText(data.value, 1), "");
        var number = Utils.roundHalfUp(data.value, 1);
        if (isNaN(data.number))
            verify(isNaN(number));
        else
            compare(number, data.number);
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
            { tag: "0", value: 0, digits: 1, expected: "0.0" },
            { tag: "0.04", value: 0.04, digits: 1, expected: "0.0" },
            { tag: "1000", value: 1000, digits: 0, expected: "1 000" },
            { tag: "100000", value: 100000, digits: 0, expected: "100 000" },
            { tag: "12345.0", value: 12345, digits: 1, expected: "12 345.0" },
            { tag: "11327", value: 11327, digits: 1, expected: "11 327.0" }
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
