import QtQuick 2.0
import QtTest 1.0
import "../../js/totals.js" as Totals

// The project's totals against the catalogue's worked examples: Orlanda 650/500 with 10
// sections at 90/70/20 gives 1194 W and weighs 85.0 kg, Belvina 790/600 with 15 at 75/65/20
// 1680 W and 183.6 kg, Ombria 3 - 445/300 with 22 at 55/45/20 452 W and 49.6 kg.
TestCase {
    name: "Totals"

    function radiator(id, type, sections, t, amount) {
        return { id: id, isAddons: false, modelType: type, sectionCount: String(sections),
                 colorType: 0, stdColor: 0, ralColor: 0, patina: false, connectionType: 0,
                 tempIn: t[0], tempOut: t[1], tempAir: t[2], amount: amount };
    }

    function mixedProject() {
        return [radiator(0, 0, 10, [90, 70, 20], 2),
                { id: 1, isAddons: true, articul: "VA-12", amount: 5 },
                radiator(1, 1, 15, [75, 65, 20], 1),
                radiator(8, 2, 22, [55, 45, 20], 1)];
    }

    function test_mixed_project() {
        var t = Totals.projectTotals(mixedProject());
        compare(t.power, 2 * 1194 + 1680 + 452);
        fuzzyCompare(t.weight, 2 * 85.0 + 183.6 + 49.6, 1e-9);
        compare(t.sections, 2 * 10 + 15 + 22);
    }

    function test_record_keys() {
        var record = Totals.withTotals({ title: "Дом", spec: mixedProject() });
        compare(record.title, "Дом");
        compare(record.totalPower, "4 520");
        compare(record.totalWeight, "403.2");
        compare(record.totalSections, "57");
        compare(record.totals, "Тепловая мощность радиаторов: 4 520 Вт\n"
                               + "Вес нетто радиаторов: 403.2 кг\nКоличество секций: 57");
    }

    function test_nothing_to_total_data() {
        return [
            { tag: "empty", spec: [] },
            { tag: "accessories only", spec: [{ id: 0, isAddons: true, articul: "VA-12", amount: 2 }] },
            { tag: "no spec at all", spec: undefined },
            { tag: "a model the catalogue lacks",
              spec: [radiator(42, 0, 10, [90, 70, 20], 1)] }
        ];
    }

    function test_nothing_to_total(data) {
        var record = Totals.withTotals(data.spec === undefined ? {} : { spec: data.spec });
        compare(record.totals, "");
        compare(record.totalPower, "0");
        compare(record.totalSections, "0");
    }
}
