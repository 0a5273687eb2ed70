import QtQuick 2.0
import QtTest 1.0
import "../../js/common.js" as Common
import "../../js/descripts.js" as Descripts

TestCase {
    name: "Descripts"

    function test_one_record_per_model_in_id_order() {
        var ids = [];
        for (var i = 0; i < Descripts.DESCRIPTS.length; ++i)
            ids.push(Descripts.DESCRIPTS[i].id);
        compare(ids, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
    }

    // length about the given one, exactly the given line feeds, the model named, plain text
    function test_text_of_model_data() {
        return [
            { tag: "Orlanda", id: 0, length: 320, feeds: 2 },
            { tag: "Belvina", id: 1, length: 410, feeds: 0 },
            { tag: "Dorata", id: 2, length: 450, feeds: 0 },
            { tag: "Lunessa", id: 3, length: 490, feeds: 0 },
            { tag: "Sorvella", id: 4, length: 290, feeds: 0 },
            { tag: "Arvida", id: 5, length: 490, feeds: 2 },
            { tag: "Nerissa", id: 6, length: 290, feeds: 0 },
            { tag: "Ferno", id: 7, length: 350, feeds: 1 },
            { tag: "Ombria", id: 8, length: 270, feeds: 0 },
            { tag: "Tessora", id: 9, length: 170, feeds: 2 },
            { tag: "Quenta", id: 10, length: 350, feeds: 0 },
            { tag: "Kastor", id: 11, length: 290, feeds: 0 }
        ];
    }

    function test_text_of_model(data) {
        compare(Common.getElementById(data.id).text, data.tag);
        var text = Descripts.textById(data.id);
        verify(Math.abs(text.length - data.length) <= data.length * 0.1,
               data.tag + " has " + text.length + " characters");
        compare(text.split("\n").length - 1, data.feeds);
        verify(text.indexOf(data.tag) >= 0);
        verify(!/[<>&]/.test(text), "no markup");
        verify(/[а-я]/.test(text), "Russian");
    }

    function test_id_without_record_data() {
        return [
            { tag: "past the last id", id: 12 },
            { tag: "negative", id: -1 },
            { tag: "none", id: undefined }
        ];
    }

    function test_id_without_record(data) {
        compare(Descripts.textById(data.id), "");
    }
}
