import QtQuick 2.0
import QtTest 1.0
import "../../js/common.js" as Common

TestCase {
    name: "Catalogue"

    function test_menu_order() {
        var ids = [], names = [];
        for (var i = 0; i < Common.MODELS.length; ++i) {
            ids.push(Common.MODELS[i].id);
            names.push(Common.MODELS[i].text);
        }
        compare(ids, [0, 9, 1, 2, 3, 4, 10, 5, 6, 11, 7, 8]);
        compare(names, ["Orlanda", "Tessora", "Belvina", "Dorata", "Lunessa", "Sorvella", "Quenta",
                        "Arvida", "Nerissa", "Kastor", "Ferno", "Ombria"]);
    }

    function test_getElementById_data() {
        return [
            { tag: "0", id: 0, position: 0 },
            { tag: "9 is the second entry", id: 9, position: 1 },
            { tag: "1", id: 1, position: 2 },
            { tag: "8 is the last entry", id: 8, position: 11 },
            { tag: "11", id: 11, position: 9 }
        ];
    }

    function test_getElementById(data) {
        verify(Common.getElementById(data.id) === Common.MODELS[data.position]);
    }

    function test_getElementById_unknown() {
        compare(Common.getElementById(12), undefined);
        compare(Common.getElementById(-1), undefined);
        compare(Common.getElementById(undefined), undefined);
    }

    function test_types_complete() {
        var count = 0;
        var numeric = ["h", "d", "w", "s", "m0", "m1", "n", "qn", "price"];
        for (var i = 0; i < Common.MODELS.length; ++i) {
            var types = Common.MODELS[i].types;
            verify(types.length >= 1);
            for (var t = 0; t < types.length; ++t, ++count) {
                verify(typeof types[t].caption === "string" && types[t].caption.length > 0);
                verify(typeof types[t].sample === "string" && types[t].sample.length > 0);
                for (var f = 0; f < numeric.length; ++f)
                    verify(typeof types[t][numeric[f]] === "number" && types[t][numeric[f]] > 0,
                           Common.MODELS[i].text + " " + types[t].caption + " " + numeric[f]);
            }
        }
        compare(count, 24);
    }

    // Data that differ from the captions belong to the catalogue.
    function test_data_beside_captions_data() {
        return [
            { tag: "Dorata height", id: 2, type: 0, caption: "750/600", field: "h", value: 680 },
            { tag: "Lunessa 770/600 height", id: 3, type: 1, caption: "770/600", field: "h", value: 780 },
            { tag: "Lunessa 770/600 spacing", id: 3, type: 1, caption: "770/600", field: "s", value: 500 },
            { tag: "Kastor 460/300 spacing", id: 11, type: 0, caption: "460/300", field: "s", value: 600 },
            { tag: "Ferno 3 - 450/300 height", id: 7, type: 2, caption: "3 - 450/300", field: "h", value: 460 },
            { tag: "Sorvella picture", id: 4, type: 0, caption: "500/300", field: "sample", value: "sorvella 500-350" },
            { tag: "Nerissa picture", id: 6, type: 0, caption: "560/400", field: "sample", value: "nerissa 550-400" },
            { tag: "Ombria 5 - 300 without feet", id: 8, type: 3, caption: "5 - 300", field: "m0", value: 3.3 },
            { tag: "Ombria 5 - 300 with feet", id: 8, type: 3, caption: "5 - 300", field: "m1", value: 3.3 },
            { tag: "Tessora price", id: 9, type: 0, caption: "760/600", field: "price", value: 75.1 },
            { tag: "Ferno 4 - 660/500 exponent", id: 7, type: 1, caption: "4 - 660/500", field: "n", value: 1.204 }
        ];
    }

    function test_data_beside_captions(data) {
        var type = Common.getElementById(data.id).types[data.type];
        compare(type.caption, data.caption);
        compare(type[data.field], data.value);
    }

    function test_colour_treatments_data() {
        return [
            { tag: "0", index: 0, text: "стандартные цвета", price: 0, articul: undefined },
            { tag: "1", index: 1, text: "цвета по палитре RAL", price: 0, articul: undefined },
            { tag: "2", index: 2, text: "легкая полировка с лаковым покрытием", price: 25, articul: "EP" },
            { tag: "3", index: 3, text: "глубокая полировка с лаковым покрытием", price: 42, articul: "DP" },
            { tag: "4", index: 4, text: "пескоструйная обработка с лаковым покрытием", price: 17, articul: "SB" }
        ];
    }

    function test_colour_treatments(data) {
        compare(Common.COLORTYPES.length, 5);
        var entry = Common.COLORTYPES[data.index];
        compare(entry.text, data.text);
        compare(entry.price, data.price);
        compare(entry.articul, data.articul);
    }

    function test_standard_colours() {
        compare(Common.STDCOLORS.length, 12);
        compare(Common.STDCOLORS[0].text, "белый матовый");
        compare(Common.STDCOLORS[7].text, "античное белое серебро");
        compare(Common.STDCOLORS[11].text, "металлизированный серый");
    }

    function test_sections() {
        var sections = Common.sectionsModel();
        compare(sections.length, 24);
        for (var i = 0; i < sections.length; ++i)
            compare(sections[i].text, i + 3);
        // a fresh list each time, so a view cannot change another's entries
        verify(Common.sectionsModel() !== sections);
    }
}
