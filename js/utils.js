.pragma library

// Texts of amounts and dates, and the one rounding rule of the program.

// Halves go upwards on the decimal value that the user sees: 137.5 * 59.16 is
// 8134.4999... in binary but stands for 8134.5, so it becomes 8135. The value is
// read back to 15 significant digits first (what a double holds reliably), and
// the rounding is done on those decimal digits, never on the binary value.
function roundedDigits(value, digits) {
    var d = digits > 0 ? Math.floor(digits) : 0;
    var x = Number(value);
    if (!isFinite(x))
        return null;
    return nearestDigits(x, d) || decimalDigits(x, d);
}

var POWERS = [1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8];

// The common case, without any text work: a scaled value below 1e8 is within 6e-7 of its
// 15-digit decimal, so when it lies further than 1e-6 from a half both round alike.
// The magnitude rounded and scaled by 10^d as a whole number, or -1 when the value is near
// a half or too large: the decimal rule decides then.
function nearestScaled(x, d) {
    if (d > 8)
        return -1;
    var scaled = Math.abs(x) * POWERS[d];
    if (!(scaled < 1e8))
        return -1;
    var whole = Math.floor(scaled);
    var rest = scaled - whole;
    if (Math.abs(rest - 0.5) <= 1e-6)
        return -1;
    return rest > 0.5 ? whole + 1 : whole;
}

// The quick path as the decimal rule gives its result, or null.
function nearestDigits(x, d) {
    var n = nearestScaled(x, d);
    if (n < 0)
        return null;
    var text = String(n);
    while (text.length < d + 1)
        text = "0" + text;
    return {
        negative: x < 0 && n !== 0,
        whole: text.slice(0, text.length - d),
        fraction: text.slice(text.length - d)
    };
}

// The rule itself, on the 15 significant decimal digits of the value.
function decimalDigits(x, d) {
    var negative = x < 0;
    var parts = /^(\d)\.(\d+)e([+-]\d+)$/.exec(Math.abs(x).toExponential(14));
    var mantissa = parts[1] + parts[2];
    // the value is mantissa * 10^(exponent - 14); scaled by 10^d it is mantissa * 10^shift
    var shift = parseInt(parts[3], 10) - 14 + d;
    var scaled;
    if (shift >= 0) {
        scaled = mantissa + zeros(shift);
    } else {
        var keep = mantissa.length + shift;
        if (keep < 0) {
            scaled = "0";
        } else {
            var head = keep > 0 ? mantissa.slice(0, keep) : "0";
            var dropped = mantissa.slice(keep);
            var up = negative
                    ? dropped.charAt(0) > "5" || (dropped.charAt(0) === "5" && /[1-9]/.test(dropped.slice(1)))
                    : dropped.charAt(0) >= "5";
            scaled = up ? increment(head) : head;
        }
    }

    scaled = scaled.replace(/^0+(?=\d)/, "");
    while (scaled.length < d + 1)
        scaled = "0" + scaled;
    if (/^0+$/.test(scaled))
        negative = false;
    return {
        negative: negative,
        whole: scaled.slice(0, scaled.length - d),
        fraction: scaled.slice(scaled.length - d)
    };
}

function zeros(count) {
    var s = "";
    for (var i = 0; i < count; ++i)
        s += "0";
    return s;
}

function increment(digitText) {
    var chars = digitText.split("");
    for (var i = chars.length - 1; i >= 0; --i) {
        if (chars[i] !== "9") {
            chars[i] = String.fromCharCode(chars[i].charCodeAt(0) + 1);
            return chars.join("");
        }
        chars[i] = "0";
    }
    return "1" + chars.join("");
}

// Plain decimal text with exactly digits decimals, halves upwards; "" for no number.
function fixedText(value, digits) {
    var r = roundedDigits(value, digits);
    return r === null ? "" : plainText(r);
}

// The text of a rounding result, without grouping.
function plainText(r) {
    return (r.negative ? "-" : "") + r.whole + (r.fraction.length ? "." + r.fraction : "");
}

// The value rounded to digits decimals, halves upwards.
function roundHalfUp(value, digits) {
    var d = digits > 0 ? Math.floor(digits) : 0;
    var x = Number(value);
    if (!isFinite(x))
        return x;
    var n = nearestScaled(x, d);
    // n / 10^d is the double nearest to that decimal, as reading its text back would give
    if (n >= 0)
        return n === 0 ? 0 : (x < 0 ? -n : n) / POWERS[d];
    return Number(plainText(decimalDigits(x, d)));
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
    var d = digits > 0 ? Math.floor(digits) : 0;
    var x = Number(value);
    if (!isFinite(x))
        return "";
    var n = nearestScaled(x, d);
    if (n >= 0)
        return groupedScaled(x < 0 && n !== 0, n, d);
    return groupedDigits(decimalDigits(x, d));
}

// The text of a rounding result, thousands apart.
function groupedDigits(r) {
    // grouped by hand: this engine's replace() inserts twice at a zero-width match
    var grouped = r.whole.slice(0, (r.whole.length - 1) % 3 + 1);
    for (var i = grouped.length; i < r.whole.length; i += 3)
        grouped += " " + r.whole.slice(i, i + 3);
    return (r.negative ? "-" : "") + grouped + (r.fraction.length ? "." + r.fraction : "");
}

// The same text from the quick path's whole number n = magnitude * 10^d, by arithmetic.
function groupedScaled(negative, n, d) {
    var fraction = n % POWERS[d];
    var whole = (n - fraction) / POWERS[d];
    var text = "";
    while (whole >= 1000) {
        var group = whole % 1000;
        text = " " + (group < 10 ? "00" : group < 100 ? "0" : "") + group + text;
        whole = (whole - group) / 1000;
    }
    text = whole + text;
    if (d > 0) {
        var digitsText = String(fraction);
        while (digitsText.length < d)
            digitsText = "0" + digitsText;
        text += "." + digitsText;
    }
    return negative ? "-" + text : text;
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
