/*
 * Reads a radiator catalogue out of two script files by running them in a QML engine instead of
 * parsing them. load() builds a small probe object that imports both scripts, copies its lists
 * into C++ structures and keeps the object in m_root. The power, weight and feet calls then go
 * through that object, so their figures come from the scripts' own functions, and load() has to
 * succeed before them. The path functions need no engine: they build relative file names from the
 * copied data.
 */
#include "catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>

namespace {

// The place markers take the URLs of the two scripts. The functions look the model up by its id
// and pass the section count as a string, so the C++ side hands over plain numbers only.
const char probeSource[] = R"(import QtQml 2.2
import "%1" as Common
import "%2" as Descripts
QtObject {
    property var models: Common.MODELS
    property var treatments: Common.COLORTYPES
    property var colours: Common.STDCOLORS
    property var descriptions: Descripts.DESCRIPTS
    property real patina: Common.PATINA_PRICE
    property int minSections: Common.MIN_SECTIONS
    property int maxSections: Common.MAX_SECTIONS
    function power(id, type, sections, tempIn, tempOut, tempAir) {
        return Common.calcPower(Common.getElementById(id), { modelType: type,
            sectionCount: String(sections), tempIn: tempIn, tempOut: tempOut, tempAir: tempAir });
    }
    function weight(id, type, sections) {
        return Common.netWeight(Common.getElementById(id),
            { modelType: type, sectionCount: String(sections) });
    }
    function feet(sections) { return Common.footsCount(sections); }
}
)";

} // namespace

Catalogue::Catalogue(QObject *parent) : QObject(parent), m_engine(new QQmlEngine(this)) {}

Catalogue::~Catalogue()
{
    // create() leaves the object to its caller. It goes here, before the engine, which as a child
    // is deleted later by the QObject destructor.
    delete m_root;
}

bool Catalogue::load(const QString &scriptFolder)
{
    const QString script = QDir(scriptFolder).absoluteFilePath(QStringLiteral("common.js"));
    // Only common.js is checked here; a missing descripts.js shows up below, as a component error.
    if (!QFileInfo::exists(script)) {
        m_error = QStringLiteral("no catalogue at %1").arg(script);
        return false;
    }
    QQmlComponent component(m_engine);
    const QString descripts = QDir(scriptFolder).absoluteFilePath(QStringLiteral("descripts.js"));
    // Both URLs go in with one arg() call, so a percent sequence in the first is not taken for the
    // second marker.
    const QString source =
        QString::fromLatin1(probeSource)
            .arg(QUrl::fromLocalFile(script).toString(), QUrl::fromLocalFile(descripts).toString());
    component.setData(source.toUtf8(),
                      QUrl::fromLocalFile(QDir(scriptFolder).absoluteFilePath("probe.qml")));
    m_root = component.create();
    if (!m_root) {
        m_error = component.errorString();
        return false;
    }

    // A var property arrives as a QJSValue; toVariant() turns its arrays into lists and its
    // objects into maps. A missing key then reads as 0 or an empty string.
    const QVariantList models = m_root->property("models").value<QJSValue>().toVariant().toList();
    for (const QVariant &m : models) {
        const QVariantMap map = m.toMap();
        RadiatorModel model;
        model.id = map.value("id").toInt();
        model.text = map.value("text").toString();
        int index = 0;
        for (const QVariant &t : map.value("types").toList()) {
            const QVariantMap tm = t.toMap();
            RadiatorType type;
            // The position within the model, from 0, which power() and netWeight() hand back to
            // the script as modelType: the third type gets 2.
            type.index = index++;
            type.caption = tm.value("caption").toString();
            type.h = tm.value("h").toInt();
            type.d = tm.value("d").toInt();
            type.w = tm.value("w").toInt();
            type.s = tm.value("s").toInt();
            type.m0 = tm.value("m0").toDouble();
            type.m1 = tm.value("m1").toDouble();
            type.n = tm.value("n").toDouble();
            type.qn = tm.value("qn").toInt();
            type.price = tm.value("price").toDouble();
            type.sample = tm.value("sample").toString();
            model.types.append(type);
        }
        m_models.append(model);
    }
    const QVariantList treatments =
        m_root->property("treatments").value<QJSValue>().toVariant().toList();
    for (const QVariant &t : treatments) {
        const QVariantMap map = t.toMap();
        m_treatments.append({map.value("text").toString(), map.value("price").toDouble()});
    }
    const QVariantList colours = m_root->property("colours").value<QJSValue>().toVariant().toList();
    for (const QVariant &c : colours)
        m_colours.append(c.toMap().value("text").toString());
    const QVariantList descriptions =
        m_root->property("descriptions").value<QJSValue>().toVariant().toList();
    for (const QVariant &d : descriptions) {
        const QVariantMap map = d.toMap();
        // The first description of an id wins; a later duplicate would otherwise replace it.
        if (!m_descriptions.contains(map.value("id").toInt()))
            m_descriptions.insert(map.value("id").toInt(), map.value("text").toString());
    }
    m_patina = m_root->property("patina").toDouble();
    m_minSections = m_root->property("minSections").toInt();
    m_maxSections = m_root->property("maxSections").toInt();

    // Colours and descriptions may be empty, models and treatments may not.
    if (m_models.isEmpty() || m_treatments.isEmpty()) {
        m_error = QStringLiteral("the catalogue in %1 is empty").arg(script);
        return false;
    }
    return true;
}

int Catalogue::power(const RadiatorModel &model, const RadiatorType &type, int sections, int tempIn,
                     int tempOut, int tempAir) const
{
    // Functions declared in QML take and return QVariant, so each argument is wrapped as one. A
    // result that does not convert to an integer becomes 0.
    QVariant result;
    QMetaObject::invokeMethod(m_root, "power", Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, model.id), Q_ARG(QVariant, type.index),
                              Q_ARG(QVariant, sections), Q_ARG(QVariant, tempIn),
                              Q_ARG(QVariant, tempOut), Q_ARG(QVariant, tempAir));
    return result.toInt();
}

QString Catalogue::netWeight(const RadiatorModel &model, const RadiatorType &type,
                             int sections) const
{
    QVariant result;
    QMetaObject::invokeMethod(m_root, "weight", Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, model.id), Q_ARG(QVariant, type.index),
                              Q_ARG(QVariant, sections));
    // Stays text, so a string from the script keeps its own number format.
    return result.toString();
}

int Catalogue::feetSections(int sections) const
{
    QVariant result;
    QMetaObject::invokeMethod(m_root, "feet", Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, sections));
    return result.toInt();
}

QString Catalogue::picturePath(const RadiatorType &type)
{
    return QStringLiteral("samples/") + type.sample + QStringLiteral(".png");
}

QString Catalogue::datasheetPath(const RadiatorType &type)
{
    return QStringLiteral("passports/") + type.sample + QStringLiteral(".pdf");
}

QString Catalogue::drawingPath(const RadiatorModel &model)
{
    // One drawing serves all types of a model. Only the case changes: "Abc 2" gives "drawings/abc
    // 2.pdf".
    return QStringLiteral("drawings/") + model.text.toLower() + QStringLiteral(".pdf");
}

QStringList Catalogue::documentPaths() const
{
    QStringList paths;
    for (const RadiatorModel &model : m_models) {
        for (const RadiatorType &type : model.types)
            paths << picturePath(type) << datasheetPath(type);
        paths << drawingPath(model);
    }
    // Types may share a sample. Two types with sample "a" in model "M" give five entries, of which
    // three remain: drawings/m.pdf, passports/a.pdf and samples/a.png, in that order whatever the
    // catalogue's own.
    paths.removeDuplicates();
    paths.sort();
    return paths;
}
