import QtQuick 2.0
import QtTest 1.0
import "../../js/tabletext.js" as TableText

// The copied table's cells: a total that its sums add up to, the project's totals under it,
// and an HTML table of the same cells whose texts stay texts.
TestCase {
    name: "TableText"

    function table(rows, figures) {
        return { rows: rows, currency: 1, eur: 90, usd: 80, currencyName: "евро", decimals: 2,
                 figures: figures };
    }

    function texts(line) {
        return line.map(function (c) { return c.text; });
    }

    function test_total_and_project_totals() {
        // sums of a third of a cent each: the total is that of the sums as written
        var rows = [{ articul: "A", caption: "a", price: 0.3333, amount: 1 },
                    { articul: "B", caption: "b", price: 0.3333, amount: 1 },
                    { articul: "C", caption: "c", price: 0.3333, amount: 1 }];
        var lines = TableText.tableCells(table(rows, { power: 1447, weight: 103.3, sections: 12 }), ",");
        compare(texts(lines[1]), ["1", "A", "a", "1", "0,33", "0,33"]);
        compare(texts(lines[4]), ["", "", "", "", "Итого:", "0,99"]);
        compare(texts(lines[5]), ["", "", "Тепловая мощность радиаторов, Вт", "1447", "", ""]);
        compare(texts(lines[6]), ["", "", "Вес нетто радиаторов, кг", "103,3", "", ""]);
        compare(texts(lines[7]), ["", "", "Количество секций", "12", "", ""]);
        compare(lines.length, 8);
        // no radiators, no project totals
        compare(TableText.tableCells(table(rows, { power: 0, weight: 0, sections: 0 }), ".").length, 5);
        compare(TableText.tableCells(table([], null), ".").length, 2);
    }

    function test_plain_text_and_html() {
        var rows = [{ articul: "<b>", caption: "Кронштейн \"ретро\"\nи & ещё", price: 10, amount: 3 }];
        var lines = TableText.tableCells(table(rows, null), ".");
        compare(TableText.plainText(lines).split("\n")[1],
                "1\t<b>\tКронштейн \"ретро\" и & ещё\t3\t10\t30");
        var html = TableText.html(lines);
        verify(html.indexOf("<tr><th>№</th><th>Артикул</th>") > 0, html);
        verify(html.indexOf("<td>&lt;b&gt;</td><td>Кронштейн &quot;ретро&quot; и &amp; ещё</td>"
                            + "<td align=\"right\">3</td>") > 0, html);
        verify(html.indexOf("<td>Итого:</td><td align=\"right\">30</td>") > 0, html);
    }
}
