import QtQuick 2.0
import QtTest 1.0
import "../../js/common.js" as Common
import "../support"

// calculateResult writes the calculation list of the result panel it is given.
Item {
    id: root

    StandIns.ResultPanel {
        id: resultPanel

        currentTab: 1
    }

    TestCase {
        name: "Calculation"

        readonly property string inch: "\u2033"
        readonly property string degrees: " \u00b0\u0421"

        function params(overrides) {
            var v = { modelType: 0, sectionCount: "10", colorType: 0, stdColor: 0, ralColor: 0,
                      patina: false, connectionType: 0, tempIn: 90, tempOut: 70, tempAir: 20 };
            for (var key in overrides)
                v[key] = overrides[key];
            return v;
        }

        function init() {
            resultPanel.model.clear();
            resultPanel.currentTab = 1;
        }

        function test_examples_data() {
            return [
                {
                    tag: "A", id: 0,
                    values: params({}),
                    foots: 2, articul: "Orlanda 650/500-10 1/2 C1", power: 1194, price: 718.7,
                    caption: "Чугунный радиатор KALVOR Orlanda 650/500-10 1/2 C1, 10 секций (2 секции с ножками), "
                             + "высотой 645 мм, шириной 176 мм, длиной 600 мм, окрашенный в стандартный цвет - белый матовый, "
                             + "подключение 1/2\u2033, тепловая мощность при температуре теплоносителя 90/70 \u00b0\u0421, "
                             + "температуре в помещении 20 \u00b0\u0421 - 1194 Вт, расход воды - 51 л/час. Вес нетто 85.0 кг."
                },
                {
                    tag: "B", id: 1,
                    values: params({ modelType: 1, sectionCount: "15", connectionType: 1, colorType: 1, ralColor: 203,
                                     patina: true, tempIn: 75, tempOut: 65 }),
                    foots: 3, articul: "Belvina 790/600-15 3/4 RAL 9010/P", power: 1680, price: 1430.4,
                    caption: "Чугунный радиатор KALVOR Belvina 790/600-15 3/4 RAL 9010/P, 15 секций (3 секции с ножками), "
                             + "высотой 790 мм, шириной 170 мм, длиной 900 мм, окрашенный в цвет по RAL 9010 с патинированием, "
                             + "подключение 3/4\u2033, тепловая мощность при температуре теплоносителя 75/65 \u00b0\u0421, "
                             + "температуре в помещении 20 \u00b0\u0421 - 1680 Вт, расход воды - 144 л/час. Вес нетто 183.6 кг."
                },
                {
                    tag: "C", id: 8,
                    values: params({ modelType: 2, sectionCount: "22", colorType: 3, tempIn: 55, tempOut: 45 }),
                    foots: 4, articul: "Ombria 3 - 445/300-22 1/2 DP", power: 452, price: 1412.18,
                    caption: "Чугунный радиатор KALVOR Ombria 3 - 445/300-22 1/2 DP, 22 секций (4 секции с ножками), "
                             + "высотой 445 мм, шириной 100 мм, длиной 990 мм, глубокая полировка с лаковым покрытием, "
                             + "подключение 1/2\u2033, тепловая мощность при температуре теплоносителя 55/45 \u00b0\u0421, "
                             + "температуре в помещении 20 \u00b0\u0421 - 452 Вт, расход воды - 39 л/час. Вес нетто 49.6 кг."
                }
            ];
        }

        function test_examples(data) {
            var values = data.values;
            var result = Common.calculate(data.id, values);
            // the parameter record itself gains id and foots
            compare(values.id, data.id);
            compare(values.foots, data.foots);

            compare(result.articul, data.articul);
            compare(result.caption, data.caption);
            fuzzyCompare(result.price, data.price, 1e-9);
            compare(result.amount, 1);
            compare(result.id, data.id);
            compare(result.foots, data.foots);
            compare(result.sectionCount, values.sectionCount);
            compare(result.tempAir, values.tempAir);

            var model = Common.getElementById(data.id);
            compare(Common.articul(model, values), data.articul);
            compare(Common.calcPower(model, values), data.power);
            compare(Common.caption(model, values), data.caption);
        }

        function test_latin_article_codes() {
            for (var m = 0; m < Common.MODELS.length; ++m) {
                var model = Common.MODELS[m];
                for (var t = 0; t < model.types.length; ++t) {
                    for (var ct = 0; ct < Common.COLORTYPES.length; ++ct) {
                        var code = Common.calculate(model.id, params({ modelType: t, colorType: ct, stdColor: 11,
                                                                       ralColor: 209, patina: true })).articul;
                        verify(/^[ -~]+$/.test(code), "non-ASCII in " + code);
                    }
                }
            }
        }

        function test_power_branches_data() {
            // Orlanda 650/500, 10 sections; the other branch would give the number in the tag
            return [
                { tag: "90/70/20 arithmetic (log 1180)", temps: [90, 70, 20], power: 1194 },
                { tag: "80/60/50 mean 20 is logarithmic (arithmetic 302)", temps: [80, 60, 50], power: 268 },
                { tag: "81/60/50 mean 20.5 is arithmetic (log 275)", temps: [81, 60, 50], power: 311 },
                { tag: "60/50/20 flow 60 is logarithmic (arithmetic 608)", temps: [60, 50, 20], power: 603 },
                { tag: "61/50/20 flow 61 is arithmetic (log 612)", temps: [61, 50, 20], power: 619 },
                { tag: "75/65/20 mean 50 gives qn", temps: [75, 65, 20], power: 950 }
            ];
        }

        function test_power_branches(data) {
            var values = params({ tempIn: data.temps[0], tempOut: data.temps[1], tempAir: data.temps[2] });
            compare(Common.calcPower(Common.getElementById(0), values), data.power);
        }

        function test_feet_data() {
            return [
                { tag: "3", sections: "3", foots: 2, weight: "26.9" },
                { tag: "10", sections: "10", foots: 2, weight: "85.0" },
                { tag: "11", sections: "11", foots: 3, weight: "94.3" },
                { tag: "19", sections: "19", foots: 3, weight: "160.7" },
                { tag: "20", sections: "20", foots: 4, weight: "170.0" },
                { tag: "26", sections: "26", foots: 4, weight: "219.8" }
            ];
        }

        function test_feet(data) {
            var result = Common.calculate(0, params({ sectionCount: data.sections }));
            compare(result.foots, data.foots);
            verify(result.caption.indexOf(", " + data.sections + " секций (" + data.foots + " секции с ножками), ") > 0,
                   result.caption);
            verify(result.caption.indexOf("Вес нетто " + data.weight + " кг.") > 0, result.caption);
            verify(result.caption.indexOf("длиной " + 60 * Number(data.sections) + " мм") > 0, result.caption);
        }

        function test_weight_without_feet_difference() {
            // Ombria 5 - 300 weighs 3.3 kg per section with and without feet
            var result = Common.calculate(8, params({ modelType: 3, sectionCount: "7" }));
            verify(result.caption.indexOf("Вес нетто 23.1 кг.") > 0, result.caption);
        }

        // 625 W over 43 K is 12.5 l/h exactly, 12.4999... in binary
        function test_water_flow_half() {
            compare(Common.waterFlow(625, { tempIn: 63, tempOut: 20 }), 13);
            compare(Common.waterFlow(1194, { tempIn: 90, tempOut: 70 }), 51);
        }

        function test_colour_choices_data() {
            return [
                { tag: "RAL without patina", values: { colorType: 1, ralColor: 203, patina: false },
                  articul: "Orlanda 650/500-10 1/2 RAL 9010", colour: "окрашенный в цвет по RAL 9010,", price: 718.7 },
                { tag: "RAL with patina", values: { colorType: 1, ralColor: 203, patina: true },
                  articul: "Orlanda 650/500-10 1/2 RAL 9010/P", colour: "окрашенный в цвет по RAL 9010 с патинированием,",
                  price: 718.7 + 158 },
                { tag: "standard colour with a stale patina flag", values: { colorType: 0, stdColor: 11, patina: true },
                  articul: "Orlanda 650/500-10 1/2 C12", colour: "окрашенный в стандартный цвет - металлизированный серый,",
                  price: 718.7 },
                { tag: "light polish", values: { colorType: 2, patina: true, ralColor: 5 },
                  articul: "Orlanda 650/500-10 1/2 EP", colour: "мм, легкая полировка с лаковым покрытием,", price: 968.7 },
                { tag: "sandblast", values: { colorType: 4, stdColor: 3 },
                  articul: "Orlanda 650/500-10 1/2 SB", colour: "мм, пескоструйная обработка с лаковым покрытием,", price: 888.7 },
                { tag: "3/4 connection", values: { connectionType: 1 },
                  articul: "Orlanda 650/500-10 3/4 C1", colour: "подключение 3/4\u2033,", price: 718.7 }
            ];
        }

        function test_colour_choices(data) {
            var result = Common.calculate(0, params(data.values));
            compare(result.articul, data.articul);
            verify(result.caption.indexOf(data.colour) > 0, result.caption);
            fuzzyCompare(result.price, data.price, 1e-9);
            compare(result.caption.indexOf("патинированием") > 0, data.articul.indexOf("/P") > 0);
        }

        function test_valuesIsEqual_data() {
            var base = params({ id: 0 });
            function row(overrides) {
                var r = {};
                for (var key in base)
                    r[key] = base[key];
                for (key in overrides)
                    r[key] = overrides[key];
                return r;
            }
            return [
                { tag: "identical", a: row({}), b: row({}), equal: true },
                { tag: "temperatures only", a: row({}), b: row({ tempIn: 80, tempOut: 60, tempAir: 18 }), equal: true },
                { tag: "amount, price, caption, article", a: row({ amount: 3, price: 1, caption: "x", articul: "y" }),
                  b: row({ amount: 1, price: 2, caption: "z", articul: "w" }), equal: true },
                { tag: "id", a: row({}), b: row({ id: 9 }), equal: false },
                { tag: "modelType", a: row({}), b: row({ modelType: 1 }), equal: false },
                { tag: "sectionCount", a: row({}), b: row({ sectionCount: "11" }), equal: false },
                { tag: "sectionCount as number", a: row({ sectionCount: 10 }), b: row({}), equal: true },
                { tag: "colorType", a: row({}), b: row({ colorType: 1 }), equal: false },
                { tag: "connectionType", a: row({}), b: row({ connectionType: 1 }), equal: false },
                { tag: "standard colour differs", a: row({}), b: row({ stdColor: 1 }), equal: false },
                { tag: "standard colour, RAL and patina differ", a: row({}), b: row({ ralColor: 7, patina: true }), equal: true },
                { tag: "RAL differs", a: row({ colorType: 1 }), b: row({ colorType: 1, ralColor: 1 }), equal: false },
                { tag: "RAL patina differs", a: row({ colorType: 1, patina: true }), b: row({ colorType: 1 }), equal: false },
                { tag: "RAL, standard colour differs", a: row({ colorType: 1 }), b: row({ colorType: 1, stdColor: 4 }), equal: true },
                { tag: "polish, RAL rows differ", a: row({ colorType: 2, ralColor: 3 }), b: row({ colorType: 2, ralColor: 150 }), equal: true },
                { tag: "polish, all colours differ", a: row({ colorType: 3 }), b: row({ colorType: 3, stdColor: 2, ralColor: 9, patina: true }), equal: true },
                { tag: "accessory row", a: { id: 0, isAddons: true, articul: "V1", amount: 1 }, b: row({}), equal: false }
            ];
        }

        function test_valuesIsEqual(data) {
            compare(Common.valuesIsEqual(data.a, data.b), data.equal);
        }

        function test_calculate_keeps_carried_amount() {
            var values = params({ amount: 7 });
            compare(Common.calculate(0, values).amount, 7);
        }

        // Opening makes its rows in the records it hands over: the same rows as calculate.
        function test_calculatedRow_matches_calculate() {
            for (var m = 0; m < Common.MODELS.length; ++m) {
                var model = Common.MODELS[m];
                for (var t = 0; t < model.types.length; ++t) {
                    for (var c = 0; c < Common.COLORTYPES.length; ++c) {
                        var overrides = { modelType: t, colorType: c, sectionCount: String(3 + (m * 7 + c) % 24),
                                          stdColor: (m + t) % 12, ralColor: (m * 31 + c) % 210,
                                          patina: (t + c) % 2 === 0, connectionType: c % 2 };
                        if (c === 2)
                            overrides.amount = 9;
                        var expected = Common.calculate(model.id, params(overrides));
                        var made = Common.calculatedRow(model.id, params(overrides));
                        compare(JSON.stringify(sorted(made)), JSON.stringify(sorted(expected)));
                    }
                }
            }
            compare(Common.calculatedRow(12, params({})), null);
        }

        function sorted(object) {
            var copy = {};
            Object.keys(object).sort().forEach(function(key) { copy[key] = object[key]; });
            return copy;
        }

        function test_calculate_outside_catalogue() {
            compare(Common.calculate(12, params({})), null);
            compare(Common.calculate(0, params({ modelType: 1 })), null);
            compare(Common.calculate(0, params({ colorType: 5 })), null);
            compare(Common.calculate(0, params({ colorType: 1, ralColor: 210 })), null);
            compare(Common.calculate(0, params({ stdColor: 12 })), null);
        }

        function test_calculateResult_keeps_amount() {
            var list = resultPanel.model;
            Common.calculateResult(resultPanel, 0, params({}));
            compare(list.count, 1);
            compare(list.get(0).amount, 1);
            compare(list.get(0).articul, "Orlanda 650/500-10 1/2 C1");
            compare(resultPanel.currentTab, 0);

            list.setProperty(0, "amount", 5);
            resultPanel.currentTab = 1;
            Common.calculateResult(resultPanel, 1, params({ modelType: 1, sectionCount: "15" }));
            compare(list.count, 1);
            compare(list.get(0).amount, 5);
            compare(list.get(0).id, 1);
            compare(list.get(0).articul, "Belvina 790/600-15 1/2 C1");
            fuzzyCompare(list.get(0).price, 15 * 79.56, 1e-9);
            compare(resultPanel.currentTab, 0);

            // an amount carried in the record does not beat the one typed into the table
            Common.calculateResult(resultPanel, 0, params({ amount: 9 }));
            compare(list.count, 1);
            compare(list.get(0).amount, 5);
        }

        function test_calculateResult_ignores_no_model() {
            Common.calculateResult(resultPanel, -1, params({}));
            Common.calculateResult(resultPanel, 42, params({}));
            Common.calculateResult(resultPanel, 0, params({ modelType: 3 }));
            compare(resultPanel.model.count, 0);
            compare(resultPanel.currentTab, 1);
        }
    }
}
