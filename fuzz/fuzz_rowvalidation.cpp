// The row validation of opening, as the scene's script module runs it on what the project file
// reader gives the scene, against a reading of its own of the loading rule: a row is loaded
// only when the parameter panel or the accessories panel could have produced it. A verdict
// that differs aborts.
#include "fuzzsupport.h"
#include "projectfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>

namespace {
// What the rule needs to know of the script's lists, read from the script itself so that the
// limits follow when the lists change. The counts serve as bounds for indexes: a list of n entries
// allows 0 to n - 1.
struct Catalogue
{
    // Keyed by double because JSON numbers are read as doubles: an id of 1.5 is then looked up as
    // it is and not cut down to 1.
    QHash<double, int> typeCounts; // model id -> number of its types
    int colorTypes = 0;
    int stdColors = 0;
    QSet<QString> articles;
};

const double maxAmount = 1000000; // what the amount boxes hold
const double minSections = 3;
const double maxSections = 26;
// A count, not the highest position: the check below allows 0 to 209.
const double ralPositions = 210;

// Returns the one script object, built on the first call and kept for the process. When given a
// catalogue it also fills it from the script's lists; without one it only hands out the object.
QObject *scene(Catalogue *catalogue = nullptr)
{
    static QQmlEngine *engine = nullptr;
    static QObject *object = nullptr;
    if (!engine) {
        engine = new QQmlEngine;
        QQmlComponent component(engine);
        // verdicts() returns one boolean for each row, in the order of the rows, so that the
        // caller can compare by index. loadedRow gets the number of rows accepted so far, which
        // falls behind the index once a row is refused.
        component.setData(
            "import QtQml 2.2\n"
            "import \"qrc:///js/common.js\" as Common\n"
            "import \"qrc:///js/addons.js\" as AddonsCatalogue\n"
            "QtObject {\n"
            "    function verdicts(record) {\n"
            "        if (!Array.isArray(record.spec)) return null;\n"
            "        var out = [], n = 0;\n"
            "        for (var i = 0; i < record.spec.length; ++i) {\n"
            "            var ok = Common.loadedRow(record.spec[i], n) !== null;\n"
            "            if (ok) ++n;\n"
            "            out.push(ok);\n"
            "        }\n"
            "        return out;\n"
            "    }\n"
            "    function catalogue() {\n"
            "        var models = [];\n"
            "        for (var i = 0; i < Common.MODELS.length; ++i)\n"
            "            models.push([Common.MODELS[i].id, Common.MODELS[i].types.length]);\n"
            "        var arts = [];\n"
            "        for (var j = 0; j < AddonsCatalogue.ADDONS.length; ++j)\n"
            "            arts.push(AddonsCatalogue.ADDONS[j].art);\n"
            "        return { models: models, colorTypes: Common.COLORTYPES.length,\n"
            "                 stdColors: Common.STDCOLORS.length, articles: arts };\n"
            "    }\n"
            "}\n",
            QUrl(QStringLiteral("qrc:///fuzz/rowvalidation.qml")));
        object = component.create();
        if (!object)
            qFatal("row validation: %s", qPrintable(component.errorString()));
    }
    if (catalogue) {
        QVariant v;
        QMetaObject::invokeMethod(object, "catalogue", Q_RETURN_ARG(QVariant, v));
        const QVariantMap m = v.toMap();
        // Each model arrives as a pair of its id and its number of types.
        for (const QVariant &model : m.value(QStringLiteral("models")).toList())
            catalogue->typeCounts.insert(model.toList().value(0).toDouble(),
                                         model.toList().value(1).toInt());
        catalogue->colorTypes = m.value(QStringLiteral("colorTypes")).toInt();
        catalogue->stdColors = m.value(QStringLiteral("stdColors")).toInt();
        for (const QVariant &art : m.value(QStringLiteral("articles")).toList())
            catalogue->articles.insert(art.toString());
        // A failed call would also leave these empty, and the rule would then refuse rows for want
        // of a catalogue and blame the scene for the difference.
        if (catalogue->typeCounts.isEmpty() || catalogue->articles.isEmpty())
            qFatal("row validation: no catalogue");
    }
    return object;
}

// Reads the catalogue once and returns the same one afterwards, so loadable() can ask for it at
// every row without calling the script again.
const Catalogue &catalogue()
{
    static Catalogue c;
    static bool read = false;
    if (!read) {
        scene(&c);
        read = true;
    }
    return c;
}

// A whole number from min to max, stored as a number (a text is not one).
bool wholeIn(const QJsonValue &v, double min, double max)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // A whole number written with a fraction part, such as 12.0, passes; 12.5 does not, as its
    // floor is 12.
    return std::floor(d) == d && d >= min && d <= max;
}

// A section count as the sections list offers it: a number, or the digits of one as the list
// writes them (older files).
bool sectionCount(const QJsonValue &v)
{
    if (wholeIn(v, minSections, maxSections))
        return true;
    if (!v.isString())
        return false;
    const QString text = v.toString();
    // Compared as text and not converted, so only the plain digits match: "7" is accepted, while
    // "07", " 7" and "7.0" are not.
    for (int n = int(minSections); n <= int(maxSections); ++n) {
        if (text == QString::number(n))
            return true;
    }
    return false;
}

// The rule itself, written apart from the script so that the two can be held against each other.
// The checks common to both kinds of row come first, then the row is judged as an accessory or as
// a radiator.
bool loadable(const QJsonValue &value)
{
    if (!value.isObject())
        return false;
    const QJsonObject row = value.toObject();
    const Catalogue &c = catalogue();
    // A missing isAddons, or 0 or "true" in its place, refuses the row, since the kind of row
    // could then not be told.
    if (!row.value(QLatin1String("isAddons")).isBool() ||
        !wholeIn(row.value(QLatin1String("amount")), 1, maxAmount))
        return false;
    // An accessory needs only a known article besides its amount; radiator fields it may also
    // carry are not looked at.
    if (row.value(QLatin1String("isAddons")).toBool()) {
        const QJsonValue art = row.value(QLatin1String("articul"));
        return art.isString() && c.articles.contains(art.toString());
    }
    const QJsonValue id = row.value(QLatin1String("id"));
    // An unknown id must be refused here, because value() below would give 0 types for it just as
    // for a model without any.
    if (!id.isDouble() || !c.typeCounts.contains(id.toDouble()))
        return false;
    const int types = c.typeCounts.value(id.toDouble());
    auto whole = [&row](const char *key, double min, double max) {
        return wholeIn(row.value(QLatin1String(key)), min, max);
    };
    // The counts become highest indexes here: a model with 3 types allows modelType 0 to 2.
    if (!whole("modelType", 0, types - 1) ||
        !sectionCount(row.value(QLatin1String("sectionCount"))) ||
        !whole("colorType", 0, c.colorTypes - 1) || !whole("stdColor", 0, c.stdColors - 1) ||
        !whole("ralColor", 0, ralPositions - 1) || !row.value(QLatin1String("patina")).isBool() ||
        !whole("connectionType", 0, 1) || !whole("tempIn", 41, 110) || !whole("tempOut", 40, 109) ||
        !whole("tempAir", 10, 50))
        return false;
    // The separate ranges overlap, so they don't settle the order: 60 in, 70 out and 20 air pass
    // them all and are refused only here. Equal temperatures are refused too.
    const double in = row.value(QLatin1String("tempIn")).toDouble();
    const double out = row.value(QLatin1String("tempOut")).toDouble();
    const double air = row.value(QLatin1String("tempAir")).toDouble();
    return in > out && out > air;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzApplication(argc, argv);
    // Builds the script object and reads its lists before the first input, so a broken module
    // stops the run at once.
    catalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = inputAsProjectFile(data, size);
    if (path.isEmpty())
        return 0;

    // What the scene is given: the reader's record as it is handed to the script.
    const QVariant record = ProjectFile::load(path);
    // Anything but a JSON object is not a record, and there is nothing to compare.
    if (record.userType() != QMetaType::QJsonObject)
        return 0;
    QVariant verdicts;
    QMetaObject::invokeMethod(scene(), "verdicts", Q_RETURN_ARG(QVariant, verdicts),
                              Q_ARG(QVariant, record));
    // The rule reads the rows from the same record that the script was given, so both sides judge
    // the same data.
    const QJsonValue spec = record.toJsonObject().value(QLatin1String("spec"));
    if (!spec.isArray())
        return 0;
    const QJsonArray rows = spec.toArray();
    const QVariantList scripted = verdicts.toList();
    // Must come before the loop, which indexes both lists alike. It also catches a failed call
    // when there are rows, as the verdicts are then an empty list.
    if (scripted.size() != rows.size())
        qFatal("row validation: %d verdicts for %d rows", int(scripted.size()), int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const bool expected = loadable(rows.at(i));
        // A difference in either direction ends the run: a row loaded against the rule as well as
        // one wrongly left out. Rows are numbered from 1 in the message, and one that is not an
        // object is printed as {}.
        if (scripted.at(i).toBool() != expected)
            qFatal("row validation: row %d %s by the scene, %s by the rule: %s", i + 1,
                   scripted.at(i).toBool() ? "loaded" : "left out",
                   expected ? "loadable" : "not loadable",
                   QJsonDocument(rows.at(i).toObject()).toJson(QJsonDocument::Compact).constData());
    }
    return 0;
}
