.pragma library

// Texts of amounts and dates, and the one rounding rule of the program.

// Halves go upwards on the decimal value that the user sees: 137.5 * 59.16 is
// 8134.4999... in binary but stands for 8134.5, so it becomes 8135. The value is
// read back to 15 significant digits first (what a double holds reliably), and
// the rounding is done on those decimal digits, never on the binary value.
// The result is n * 10^trailingZeros / 10^digits, n a whole number that a double holds
// exactly; null for no number.
function roundedDigits(value, digits) {
    var d = digits > 0 ? Math.floor(digits) : 0;
    var x = Number(value);
    if (!isFinite(x))
        return null;
    var a = x < 0 ? -x : x;
    var powers = POWERS;
    // the 15 significant digits as a whole number m, with a close to m / 10^q
    var m = 0, q = 0;
    if (a >= 1e-7 && a < 1e36) {
        // by exact arithmetic, since every 10^q needed here is a double
        q = 14 - Math.floor(Math.log(a) * Math.LOG10E);
        m = Math.floor(q >= 0 ? a * powers[q] : a / powers[-q]);
        // the logarithm may miss by one next to a power of ten; a product that misses the
        // range by its last bit gives the same value either way
        if (m < 1e14 || m >= 1e15) {
            q += m < 1e14 ? 1 : -1;
            m = Math.floor(q >= 0 ? a * powers[q] : a / powers[-q]);
        }
        // a tie goes to the larger digits, as in the engine's conversion
        if (reaches(a, q, m + 0.5))
            ++m;
    } else if (a !== 0) {
        var text = a.toExponential(14);
        m = Number(text.charAt(0) + text.substring(2, 16));
        q = 14 - Number(text.substring(17));
    }
    // the magnitude scaled by 10^d is m * 10^shift
    var shift = d - q;
    var n = m, trailingZeros = 0;
    if (shift >= 0) {
        trailingZeros = shift;
    } else if (shift < -15) {
        n = 0;
    } else {
        var unit = powers[-shift];
        var dropped = m % unit;
        n = (m - dropped) / unit;
        // a negative half goes up too, towards zero
        if (x < 0 ? dropped > unit / 2 : dropped >= unit / 2)
            ++n;
    }
    return { negative: x < 0 && n !== 0, n: n, trailingZeros: trailingZeros, digits: d };
}

// Every power of ten that a double holds exactly.
var POWERS = (function() {
    var powers = [1];
    while (powers.length <= 22)
        powers.push(powers[powers.length - 1] * 10);
    return powers;
})();

// Whether a * 10^q, taken exactly, is at least t, a double close to that product: the
// product's rounding error is found exactly by Dekker's split of both factors into halves.
function reaches(a, q, t) {
    var u = q >= 0 ? a : t;
    var v = POWERS[q >= 0 ? q : -q];
    var product = u * v;
    var c = 134217729 * u;
    var uh = c - (c - u), ul = u - uh;
    c = 134217729 * v;
    var vh = c - (c - v), vl = v - vh;
    var error = ((uh * vh - product) + uh * vl + ul * vh) + ul * vl;
    return q >= 0 ? product - t >= -error : a - product >= error;
}

// The whole and fraction digits of a rounding result.
function digitTexts(r) {
    var text = pad(r.trailingZeros ? String(r.n) + pad("", r.trailingZeros) : r.n, r.digits + 1);
    return [text.slice(0, text.length - r.digits), text.slice(text.length - r.digits)];
}

// Plain decimal text with exactly digits decimals, halves upwards; "" for no number.
function fixedText(value, digits) {
    var r = roundedDigits(value, digits);
    if (r === null)
        return "";
    var t = digitTexts(r);
    return (r.negative ? "-" : "") + t[0] + (t[1].length ? "." + t[1] : "");
}

// The value rounded to digits decimals, halves upwards.
function roundHalfUp(value, digits) {
    var r = roundedDigits(value, digits);
    if (r === null)
        return Number(value);
    var magnitude;
    // n / 10^d is the double nearest to the rounded decimal, as reading its text would give
    if (r.trailingZeros === 0 && r.digits <= 22) {
        magnitude = r.n / POWERS[r.digits];
    } else {
        var t = digitTexts(r);
        magnitude = Number(t[0] + "." + t[1]);
    }
    return r.negative ? -magnitude : magnitude;
}

function currencyToStr(c) {
    switch (c) {
    case 0:
        return "руб.";
    case 1:
        return "евро";
    case 2:
        return "USD";
    default:
        return "";
    }
}

// 1412.18 with 1 decimal gives "1 412.2".
function splitDigits(value, digits) {
    var r = roundedDigits(value, digits);
    if (r === null)
        return "";
    var t = digitTexts(r);
    var whole = t[0];
    // grouped by hand: this engine's replace() inserts twice at a zero-width match
    var grouped = whole.slice(0, (whole.length - 1) % 3 + 1);
    for (var i = grouped.length; i < whole.length; i += 3)
        grouped += " " + whole.slice(i, i + 3);
    return (r.negative ? "-" : "") + grouped + (t[1].length ? "." + t[1] : "");
}

function pad(number, width) {
    var s = String(number);
    while (s.length < width)
        s = "0" + s;
    return s;
}

// A local date at midnight, or null when the three numbers are no calendar date.
function calendarDate(year, month, day) {
    if (!(year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= 31))
        return null;
    var date = new Date(2000, 0, 1);
    date.setFullYear(year, month - 1, day); // Date(y, m, d) would move years below 100 to 19xx
    date.setHours(0, 0, 0, 0);
    if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day)
        return null;
    return date;
}

function formatDate(year, month, day) {
    return pad(day, 2) + "." + pad(month, 2) + "." + pad(year, 4);
}

// "dd.MM.yyyy" of a date, or of the ISO date-time text that a project file holds
// ("2014-07-15T00:00:00", local time). Without a zone the date part is taken as
// written, since parsing it as a Date could move it across midnight; a text with a
// zone names an instant and gives that instant's local date.
function dateToStr(date) {
    if (date === undefined || date === null)
        return "";
    if (typeof date === "string") {
        var iso = /^\s*(\d{4,})-(\d{2})-(\d{2})(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(Z|[+-]\d{2}:\d{2})?)?\s*$/.exec(date);
        if (iso) {
            var y = parseInt(iso[1], 10), m = parseInt(iso[2], 10), d = parseInt(iso[3], 10);
            if (!calendarDate(y, m, d))
                return "";
            var instant = iso[4] ? new Date(date.trim()) : null;
            if (instant && !isNaN(instant.getTime()))
                return dateToStr(instant);
            return formatDate(y, m, d);
        }
        var text = /^\s*(\d{2})\.(\d{2})\.(\d+)\s*$/.exec(date);
        if (text && calendarDate(parseInt(text[3], 10), parseInt(text[2], 10), parseInt(text[1], 10)))
            return formatDate(parseInt(text[3], 10), parseInt(text[2], 10), parseInt(text[1], 10));
        return "";
    }
    var value = typeof date.getTime === "function" ? date : new Date(date);
    if (isNaN(value.getTime()))
        return "";
    return formatDate(value.getFullYear(), value.getMonth() + 1, value.getDate());
}

// "05.03.2015" is 5 March 2015; a text that is no calendar date gives the current date and time.
function parceDate(str) {
    var s = (str === undefined || str === null) ? "" : String(str);
    var day = s.substr(0, 2), month = s.substr(3, 2), year = s.substr(6);
    if (/^\d{2}$/.test(day) && /^\d{2}$/.test(month) && /^\d+$/.test(year)) {
        var date = calendarDate(parseInt(year, 10), parseInt(month, 10), parseInt(day, 10));
        if (date)
            return date;
    }
    return new Date();
}
