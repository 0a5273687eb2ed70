import QtQuick 2.0
import QtTest 1.0
import "../../js/ral.js" as Ral

TestCase {
    name: "Ral"

    function test_positions_data() {
        return [
            { tag: "first", position: 0, name: "RAL 1000", rgb: "#bebd7f" },
            { tag: "1036", position: 28, name: "RAL 1036", rgb: "#705335" },
            { tag: "last yellow", position: 29, name: "RAL 1037" },
            { tag: "first orange", position: 30, name: "RAL 2000" },
            { tag: "last orange", position: 42, name: "RAL 2013" },
            { tag: "first red", position: 43, name: "RAL 3000" },
            { tag: "last red", position: 66, name: "RAL 3033" },
            { tag: "first violet", position: 67, name: "RAL 4001" },
            { tag: "last violet", position: 78, name: "RAL 4012" },
            { tag: "first blue", position: 79, name: "RAL 5000" },
            { tag: "last blue", position: 103, name: "RAL 5026" },
            { tag: "first green", position: 104, name: "RAL 6000" },
            { tag: "last green", position: 137, name: "RAL 6036" },
            { tag: "first grey", position: 138, name: "RAL 7000" },
            { tag: "last grey", position: 175, name: "RAL 7048" },
            { tag: "first brown", position: 176, name: "RAL 8000" },
            { tag: "last brown", position: 195, name: "RAL 8029" },
            { tag: "first white and black", position: 196, name: "RAL 9001" },
            { tag: "9005", position: 200, name: "RAL 9005", rgb: "#0a0a0a" },
            { tag: "9010", position: 203, name: "RAL 9010", rgb: "#ffffff" },
            { tag: "9011, the panel's first row", position: 204, name: "RAL 9011", rgb: "#1c1c1c" },
            { tag: "9016", position: 205, name: "RAL 9016", rgb: "#f6f6f6" },
            { tag: "last", position: 209, name: "RAL 9023", rgb: "#828282" }
        ];
    }

    function test_positions(data) {
        var row = Ral.RAL[data.position], row1 = Ral.RAL1[data.position];
        compare(row.caption, data.name);
        compare(row1.text, data.name);
        compare(row.id, data.position + 1);
        compare(row1.id, data.position + 1);
        if (data.rgb !== undefined) {
            compare(row.rgbColor, data.rgb);
            compare(row1.rgbColor, data.rgb);
        }
    }

    function test_tables_alike() {
        compare(Ral.RAL.length, 210);
        compare(Ral.RAL1.length, 210);
        var previous = 0;
        for (var i = 0; i < Ral.RAL.length; ++i) {
            var row = Ral.RAL[i], row1 = Ral.RAL1[i];
            compare(row1.text, row.caption);
            compare(row1.rgbColor, row.rgbColor);
            compare(row1.id, row.id);
            verify(/^RAL \d{4}$/.test(row.caption), row.caption);
            verify(/^#[0-9a-f]{6}$/.test(row.rgbColor), row.caption + " " + row.rgbColor);
            // the calculation reads only caption, the list only text
            compare(row.text, undefined);
            compare(row1.caption, undefined);
            var code = Number(row.caption.slice(4));
            verify(code > previous, row.caption + " out of order");
            previous = code;
        }
    }

    function test_colour_modifications() {
        compare(Ral.COLORMOD.length, 4);
        var texts = [], prices = [];
        for (var i = 0; i < Ral.COLORMOD.length; ++i) {
            texts.push(Ral.COLORMOD[i].text);
            prices.push(Ral.COLORMOD[i].price);
        }
        compare(texts, ["без дополнительной обработки", "патинирование",
                        "легкая полировка с лаковым покрытием", "глубокая полировка с лаковым покрытием"]);
        compare(prices, [0, 15.8, 25, 42]);
    }
}
