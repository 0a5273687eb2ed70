// Writes the benchmark projects: every radiator row is computed by the program's own catalogue
// scripts and every accessory row taken from its accessory catalogue, and the record is the one
// saving builds, written by the program's own project writer. Three in four rows are radiators
// cycling through every model, type, treatment, colour and connection; the fourth is an accessory.
//
// usage: bench_generate <folder> <rows>...   writes <folder>/project-<rows>.epr
#include "projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cstdio>

namespace {

// Resolved against the program's resources, so the scripts are the ones compiled into it.
const char *const generatorScene = R"(
import QtQml 2.2
import "../js/common.js" as Common
import "../js/addons.js" as AddonsCatalogue
import "../js/utils.js" as Utils

QtObject {
    function radiatorValues(k) {
        var pairs = [];
        for (var m = 0; m < Common.MODELS.length; ++m)
            for (var t = 0; t < Common.MODELS[m].types.length; ++t)
                pairs.push({ id: Common.MODELS[m].id, type: t });
        var pair = pairs[k % pairs.length];
        var colorType = Math.floor(k / pairs.length) % Common.COLORTYPES.length;
        return { id: pair.id, values: {
            modelType: pair.type,
            sectionCount: String(Common.MIN_SECTIONS + (k * 7) % (Common.MAX_SECTIONS - Common.MIN_SECTIONS + 1)),
            colorType: colorType,
            stdColor: k % Common.STDCOLORS.length,
            ralColor: (k * 13) % 210,
            patina: colorType === 1 && k % 2 === 1,
            connectionType: Math.floor(k / 3) % 2,
            tempIn: 90 - k % 20,
            tempOut: 70 - k % 15,
            tempAir: 20 + k % 5
        } };
    }

    // The record that saving builds: options, signature, prices in euro as grouped texts.
    function record(count) {
        var keys = ["modelType", "sectionCount", "colorType", "connectionType", "stdColor",
                    "ralColor", "patina", "tempIn", "tempOut", "tempAir"];
        var spec = [];
        var total = 0;
        var radiators = 0, accessories = 0;
        for (var i = 0; i < count; ++i) {
            var amount = 1 + i % 4;
            var row, r;
            if (i % 4 === 3) {
                var entry = AddonsCatalogue.ADDONS[accessories++ % AddonsCatalogue.ADDONS.length];
                row = AddonsCatalogue.specRow(entry.art, i, amount);
                r = { id: i, idstr: i + 1, articul: row.articul, amount: amount,
                      caption: row.caption, isAddons: true };
            } else {
                var choice = radiatorValues(radiators++);
                row = Common.calculate(choice.id, choice.values);
                if (!row)
                    return "no catalogue row for radiator " + radiators;
                r = { id: row.id, idstr: i + 1, articul: row.articul, amount: amount,
                      caption: row.caption, isAddons: false };
                for (var k = 0; k < keys.length; ++k)
                    r[keys[k]] = row[keys[k]];
            }
            var summ = row.price * amount;
            total += summ;
            r.price = Utils.splitDigits(row.price, 1);
            r.summ = Utils.splitDigits(summ, 1);
            spec.push(r);
        }
        return {
            title: "Винтажные радиаторы", number: count, date: new Date(2026, 11, 21),
            name: "Заказчик", phone: "+7 495 000-00-00", email: "client@example.org",
            signature: "KALVOR_V1", datestr: "21.12.2026", currency: Utils.currencyToStr(0),
            spec: spec, total: Utils.splitDigits(total, 1)
        };
    }
}
)";

} // namespace

// Exit codes: 2 for missing arguments, 1 for a generator that does not load, a radiator without a
// catalogue row or a file that cannot be written, 0 otherwise. The projects are written one after
// another, so those finished before a failure stay on disk.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_generate <folder> <rows>...\n");
        return 2;
    }
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(generatorScene, QUrl(QStringLiteral("qrc:///bench/generator.qml")));
    // create() gives null when the scene or one of its imports has an error, and the component
    // then holds the text. Declared after the engine, the object is also destroyed before it.
    QScopedPointer<QObject> generator(component.create());
    if (!generator) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    for (int i = 2; i < argc; ++i) {
        // The count of all rows, accessories included: for 2000 the indices 3, 7 and so on up to
        // 1999 are accessories, which makes 500 of them and 1500 radiators. With 0 the loop in
        // record() does not run, and the project has an empty list and a total of 0.
        const int rows = QString::fromLocal8Bit(argv[i]).toInt();
        QVariant record;
        // A QML function with untyped parameters is seen from C++ as taking and returning
        // QVariant, so both macros must name QVariant; with int the call would not find the
        // method.
        QMetaObject::invokeMethod(generator.data(), "record", Q_RETURN_ARG(QVariant, record),
                                  Q_ARG(QVariant, rows));
        // A JavaScript object comes back wrapped in a QJSValue. It is turned into plain maps and
        // lists here, before the project writer gets it.
        if (record.userType() == qMetaTypeId<QJSValue>())
            record = record.value<QJSValue>().toVariant();
        // record() returns an object on success and a plain string when a radiator has no
        // catalogue row; the string is the message to print.
        if (record.type() == QVariant::String) {
            std::fprintf(stderr, "%s\n", qPrintable(record.toString()));
            return 1;
        }
        // bench_scene finds projects by this name and reads the row count out of it: 2000 rows
        // give project-2000.epr. Both programs must keep the same pattern.
        const QString path = QStringLiteral("%1/project-%2.epr").arg(folder).arg(rows);
        if (!ProjectFile::save(path, record)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %d rows\n", qPrintable(path), rows);
    }
    return 0;
}
